/*
 * Builds the tutorial's demo board inside an inner layer, draws an orange frame around it on every
 * draw, and animates the demo when a challenge type is played. Whole-board shifts move the grid
 * sprite, row shifts move the nodes of one row, and an inverted row swaps in a fixed pattern.
 */
#include "TutorialGrid.h"

#include "CCActionEase.h"
#include "CCActionInterval.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCDrawingPrimitives.h"
#include "ccGLStateCache.h"
#include "ChallengeObject.h"
#include "GridSprite.h"
#include "MemoryGrid.h"

using namespace engine;

TutorialGrid* TutorialGrid::create() {
    TutorialGrid* layer = new TutorialGrid();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TutorialGrid::init() {
    // A fully transparent colour layer, so only the frame and the board show.
    if (!CCLayerColor::initWithColor(ccColor4B{0, 0, 0, 0})) return false;
    innerLayer = CCLayer::create();
    gridSprite = GridSprite::create();
    if (!innerLayer || !gridSprite) return false;
    addChild(innerLayer, -1);
    innerLayer->addChild(gridSprite, 4);
    return true;
}

void TutorialGrid::draw() {
    // The frame lines are drawn in the layer's own space around its origin, h being half the side
    // of the board's window.
    const float h = GridSprite::windowSide() / 2;
    const float i = CCDirector::sharedDirector()->getIPadScaleFactor();  // the frame's inset
    ccDrawColor4B(255, 179, 112, 255);
    ccLineWidth(2);
    ccDrawLine(CCPoint(-h + i, -h + i), CCPoint(h, -h + i));
    ccDrawLine(CCPoint(-h + i, -h + i), CCPoint(-h + i, h));
    ccDrawLine(CCPoint(h - i, -h + i), CCPoint(h - i, h));
    ccDrawLine(CCPoint(-h + i, h - i), CCPoint(h, h - i));
}

void TutorialGrid::playChallenge(int type) {
    MemoryGrid* grid = gridSprite->getGrid();
    // One step is a cell's size plus 3 points scaled for the device; right shifts, and types that
    // match no case, keep the default step to the right.
    const float p = grid->getCellSize() + 3 * CCDirector::sharedDirector()->getIPadScaleFactor();
    CCPoint delta(p, 0);
    switch (type) {
        case kChallengeShiftLeft:
        case kChallengeShiftRowLeft: delta = CCPoint(-p, 0); break;
        case kChallengeShiftUp: delta = CCPoint(0, p); break;
        case kChallengeShiftDown: delta = CCPoint(0, -p); break;
        default: break;
    }
    // A new eased move is made on each call, since one running action can drive only one node.
    auto move = [&]() { return CCEaseInOut::create(CCMoveBy::create(2.0f, delta), 2.0f); };
    switch (type) {
        case kChallengeInvertRow: grid->showPattern("0001001001110111001001001", false); break;
        case kChallengeShiftLeft:
        case kChallengeShiftRight:
        case kChallengeShiftUp:
        case kChallengeShiftDown: gridSprite->runAction(move()); break;
        case kChallengeShiftRowLeft:
        case kChallengeShiftRowRight: {
            // Row 1 moves for a left row shift and row 3 for a right one.
            CCArray* row = grid->getNodesInRow(type == kChallengeShiftRowLeft ? 1 : 3);
            for (unsigned int i = 0; i < row->count(); ++i)
                static_cast<CCNode*>(row->objectAtIndex(i))->runAction(move());
            break;
        }
        default: break;
    }
}
