/*
 * Builds an N x N board of MemoryNode cells in one sprite batch and keeps them in a retained array
 * in row-major order, so index = row * N + column. BoardLayout supplies the geometry, and
 * CellDragTracker decides which touched cells count. A touch goes from handleTouch to
 * cellForLocation to touchCell, which may recolour a cell and then toggles it. setupTarget fills
 * pattern and answer from the level, either by showing the level's digit string or by lighting
 * random cells and running the challenges through TargetPattern. getGridString reads the board
 * back as one digit per cell, 0 for dark, and checkAnswer and showMistakes compare that string
 * with answer.
 */
#include "MemoryGrid.h"

#include "CCArray.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCSpriteBatchNode.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "ChallengeDefinition.h"
#include "ColorModeDefinition.h"
#include "GameMode.h"
#include "LevelDefinition.h"
#include "MemoryNode.h"
#include "PatternModeDefinition.h"
#include "PlayContext.h"
#include "TargetPattern.h"

using namespace engine;

namespace {
// Additive blending for the glow along the board's top edge.
constexpr unsigned int kBlendSrcAlpha = 0x0302;
constexpr unsigned int kBlendOne = 1;
}  // namespace

// On a failed init the object is deleted rather than autoreleased, so callers get null and never a
// half-built board.
MemoryGrid* MemoryGrid::create(int gridSize) {
    auto* grid = new MemoryGrid();
    if (!grid->init(gridSize)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

// The array was retained in createNodes, so it is released here. The node tree owns the batch and
// the cells.
MemoryGrid::~MemoryGrid() {
    if (nodes) nodes->release();
}

bool MemoryGrid::init(int gridSize) {
    if (!CCLayer::init()) return false;
    CCDirector* director = CCDirector::sharedDirector();
    // The layout must exist before createNodes, because cellCount, cellOrigin and the cell size
    // all read it.
    layout = BoardLayout(gridSize, director->getWinSize(), director->getIPadScaleFactor());
    if (!createNodes()) return false;
    // end() is also what touch end and cancel call, so the board starts as if no drag were in
    // progress.
    tracker.end();
    return true;
}

bool MemoryGrid::createNodes() {
    nodes = CCArray::createWithCapacity(static_cast<unsigned int>(cellCount()));
    // The array comes back autoreleased. Without this retain it would be freed while the board
    // still indexes into it.
    nodes->retain();
    // One batch draws every cell, and the lights and marks on them, from the game sheet.
    batch = CCSpriteBatchNode::create("VX_GameSheet.png", kBatchCapacity);
    // Returning false makes create delete the board, and the destructor releases the array already
    // retained above.
    if (!batch) {
        CCLog("MemoryGrid: cannot load VX_GameSheet.png");
        return false;
    }
    addChild(batch, 0);

    const int n = layout.getGridSize();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // Checker alternates on (row + column) parity. The starting colour is row + 1, which
            // the node clamps to 1..8, so row 9 starts at colour 8.
            MemoryNode* node = MemoryNode::create((row + column) % 2 == 0, row + 1);
            if (!node) return false;
            // The node is placed by its top-left corner at the cell origin.
            node->setAnchorPoint(CCPoint(0, 1));
            node->setPosition(layout.cellOrigin(column, row));
            // This fits the square's width to the cell. For example, a 56-point cell and a
            // 112-wide frame give a scale of 0.5.
            node->setScale(layout.getCellSize() / node->getContentSize().width);
            batch->addChild(node);
            // Appending in row-major order is what makes nodeAt(row * n + column) find the cell.
            nodes->addObject(node);
        }
    }

    CCDirector* director = CCDirector::sharedDirector();
    // The glow is optional. If its frame is missing it is skipped. Otherwise it sits behind the
    // board, centred across the window and one iPad factor above the grid's top.
    if (CCSprite* glow = CCSprite::createWithSpriteFrameName("line_light_001.png")) {
        addChild(glow, -1);
        glow->setPosition(
            CCPoint(director->getWinSize().width / 2, layout.getGridTop() + director->getIPadScaleFactor()));
        glow->setBlendFunc(ccBlendFunc{kBlendSrcAlpha, kBlendOne});
    }
    return true;
}

MemoryNode* MemoryGrid::nodeAt(int index) {
    // Returns null before the array exists or for any index outside it.
    if (!nodes || index < 0 || static_cast<unsigned int>(index) >= nodes->count()) return nullptr;
    return static_cast<MemoryNode*>(nodes->objectAtIndex(static_cast<unsigned int>(index)));
}

MemoryNode* MemoryGrid::nodeForCell(const CCPoint& cell) {
    const int n = layout.getGridSize();
    // Coordinates are truncated. On a 5 x 5 board, (2.7, 1.0) gives index 1 * 5 + 2 = 7, and (-1,
    // -1) from off the board gives null.
    if (cell.x < 0 || cell.y < 0 || cell.x >= static_cast<float>(n) || cell.y >= static_cast<float>(n)) return nullptr;
    return nodeAt(static_cast<int>(cell.y) * n + static_cast<int>(cell.x));
}

CCPoint MemoryGrid::cellForLocation(const CCPoint& point) { return layout.cellForLocation(point); }

// Returning true claims the touch, so the moved and ended events come to this layer.
bool MemoryGrid::ccTouchBegan(CCTouch* touch, CCEvent*) {
    handleTouch(touch);
    return true;
}

void MemoryGrid::ccTouchMoved(CCTouch* touch, CCEvent*) { handleTouch(touch); }

void MemoryGrid::ccTouchEnded(CCTouch*, CCEvent*) { tracker.end(); }

void MemoryGrid::ccTouchCancelled(CCTouch*, CCEvent*) { tracker.end(); }

void MemoryGrid::registerWithTouchDispatcher() {
    // Priority 0, and the touches this layer claims are swallowed.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void MemoryGrid::handleTouch(CCTouch* touch) {
    CCDirector* director = CCDirector::sharedDirector();
    const CCPoint world = convertToWorldSpace(director->convertToGL(touch->getLocationInView()));
    // The board is laid out for the design screen; this build is the phone platform, where the
    // touch is read back through the screen's scale.
    const float keptScale = getScale();
    setScale(director->getScreenScaleFactor());
    const CCPoint local = convertToNodeSpace(world);
    setScale(keptScale);
    touchCell(cellForLocation(local));
}

void MemoryGrid::touchCell(const CCPoint& cell) {
    // The tracker decides whether this cell counts for the current drag. A refusal stops here and
    // the cell keeps its state.
    if (!tracker.enter(cell)) return;
    MemoryNode* node = nodeForCell(cell);
    if (!node) return;
    // Only a dark cell takes the picked colour, so a lit cell that is switched off keeps its
    // colour.
    if (!node->isLit() && PlayContext::recolorsOnTouch()) node->changeColor(PlayContext::selectedColor());
    node->toggleLight();
}

// turnOff also cancels any delayed turn-on still pending.
void MemoryGrid::hideAllLights() {
    for (int i = 0; i < cellCount(); ++i)
        if (MemoryNode* node = nodeAt(i)) node->turnOff();
}

// A row outside the board gives an empty array, because nodeForCell returns null for each of its
// cells.
CCArray* MemoryGrid::getNodesInRow(int row) {
    const int n = layout.getGridSize();
    CCArray* result = CCArray::createWithCapacity(static_cast<unsigned int>(n));
    for (int column = 0; column < n; ++column)
        if (MemoryNode* node = nodeForCell(CCPoint(static_cast<float>(column), static_cast<float>(row))))
            result->addObject(node);
    return result;
}

// A null level changes nothing. If a dynamic_cast fails, pattern and answer keep their earlier
// values.
void MemoryGrid::setupTarget(LevelDefinition* level) {
    if (!level) return;
    if (level->isColorMode()) {
        if (auto* colour = dynamic_cast<ColorModeDefinition*>(level)) {
            const std::string p = colour->getPattern();
            showPattern(p, true);
            answer = p;
        }
        return;
    }
    if (level->getLevelType() == kGameModePattern) {
        if (auto* patternLevel = dynamic_cast<PatternModeDefinition*>(level)) {
            const std::string p = patternLevel->getPattern();
            showPattern(p, true);
            answer = p;
        }
        return;
    }
    // Non-pattern levels get a random target, whose board string becomes both pattern and answer.
    // Challenge levels then replace the answer with the pattern after the challenges.
    createRandomTarget(level->getLitCount());
    if (level->getLevelType() == kGameModeChallenge)
        if (auto* challengeLevel = dynamic_cast<ChallengeDefinition*>(level))
            answer = applyChallenges(pattern, challengeLevel->getChallenges(), false);
}

// A digit other than 0 lights the cell and 0 darkens it, and a cell already in the right state is
// left alone so it does not replay its animation. For example, digit 3 at index 1 lights cell 1
// and, with setColors, turns it colour 3. With setColors, a digit of 0 clamps to colour 1.
void MemoryGrid::showPattern(const std::string& digits, bool setColors) {
    for (int i = 0; i < cellCount(); ++i) {
        MemoryNode* node = nodeAt(i);
        const int d = TargetPattern::digitAt(digits, i);
        if (setColors) node->changeColor(d);
        if (d != 0 && !node->isLit())
            node->turnOn();
        else if (d == 0 && node->isLit())
            node->turnOff();
    }
}

void MemoryGrid::applyPatternColors(const std::string& digits) {
    // Changes colours only. Lit and dark states stay as they are.
    for (int i = 0; i < cellCount(); ++i) nodeAt(i)->changeColor(TargetPattern::digitAt(digits, i));
}

void MemoryGrid::createRandomTarget(int litCount) {
    // The count is only logged. It is still passed on unchanged.
    if (litCount > cellCount())
        CCLog("MemoryGrid: %i lit cells asked of a %i-cell board; lighting them all", litCount, cellCount());
    const RandomTarget target = TargetPattern::drawRandomTarget(layout.getGridSize(), litCount);
    // Each drawn cell pops in after its own delay, but it counts as lit at once.
    for (std::size_t i = 0; i < target.cells.size(); ++i) nodeAt(target.cells[i])->turnOnDelayed(target.delays[i]);
    // Because of that, the string read here already includes every drawn cell, even though none is
    // visible yet.
    pattern = getGridString();
    answer = pattern;
}

bool MemoryGrid::isAllowedSelection(const std::vector<int>& selection) {
    return TargetPattern::isAllowedSelection(selection);
}

std::string MemoryGrid::getGridString() {
    std::string s;
    s.reserve(static_cast<std::size_t>(cellCount()));
    for (int i = 0; i < cellCount(); ++i) {
        MemoryNode* node = nodeAt(i);
        // Colour IDs are clamped to 1..8, so each cell adds one character. A 2 x 2 board with
        // colour 3 at index 0 and colour 1 at index 3 reads "3001".
        s += node->isLit() ? std::to_string(node->getColorID()) : "0";
    }
    return s;
}

// This is an exact string match, so colours count as well as which cells are lit.
bool MemoryGrid::checkAnswer() { return getGridString() == answer; }

void MemoryGrid::showMistakes(const std::string& expected, float duration) {
    const std::string& want = expected.empty() ? answer : expected;
    LevelDefinition* level = PlayContext::levelInPlay();
    const bool colorMode = level && level->isColorMode();
    const std::string board = getGridString();
    for (int i = 0; i < cellCount(); ++i) {
        const int e = TargetPattern::digitAt(want, i);
        MemoryNode* node = nodeAt(i);
        // markFor picks each cell's mark from the board's digit, the expected digit and whether a
        // colour mode is in play.
        switch (TargetPattern::markFor(TargetPattern::digitAt(board, i), e, colorMode)) {
            case CellMark::None: break;
            case CellMark::CorrectColor: node->showCorrectColor(e, duration); break;
            case CellMark::Wrong: node->showWrongMark(duration); break;
            case CellMark::Missing: node->showMissingMark(duration); break;
        }
    }
}

std::string MemoryGrid::getRowString() { return TargetPattern::rowString(layout.getGridSize()); }

void MemoryGrid::showRowColors(CCArray* challenges) {
    // The row string goes through the challenges with type 3 skipped, and the result is applied as
    // colours only.
    applyPatternColors(applyChallenges(getRowString(), challenges, true));
}

std::string MemoryGrid::applyChallenges(const std::string& digits, CCArray* challenges, bool skipType3) {
    // Both wrappers pass the board size so TargetPattern can work on the flat string as rows and
    // columns.
    return TargetPattern::applyChallenges(digits, layout.getGridSize(), challenges, skipType3);
}

std::string MemoryGrid::applyChallenge(const std::string& digits, ChallengeObject* challenge) {
    return TargetPattern::applyChallenge(digits, layout.getGridSize(), challenge);
}
