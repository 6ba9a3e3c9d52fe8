/*
 * Produces and transforms level targets as plain data. drawRandomTarget picks distinct cell
 * indices by repeated random draws without replacement, redraws three-cell targets that
 * isAllowedSelection rejects, and pairs each cell with a pop-in delay. applyChallenges puts a
 * level's challenges in their run order and passes the string through applyChallenge one challenge
 * at a time, each calling a PatternTransforms function. markFor and digitAt then read the board
 * cell by cell at a check.
 */
#include "TargetPattern.h"

#include "CCArray.h"
#include "CCLog.h"
#include "ChallengeObject.h"
#include "PatternTransforms.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace {

bool isRowShift(int type) { return type == kChallengeShiftUp || type == kChallengeShiftDown; }

// One pass of the draw: moves count candidates to the end of chosen.
void drawCells(std::vector<int>& candidates, std::vector<int>& chosen, int count) {
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        const double r = TargetPattern::randomUnit();
        // Rounding gives the first and last candidates half the weight of the others.
        const auto k = static_cast<std::size_t>(std::lround(r * static_cast<double>(candidates.size() - 1)));
        // With four candidates, r below 1/6 picks the first, 1/6 to 1/2 the second, 1/2 to 5/6 the
        // third and the rest the last; a single candidate is always index 0.
        chosen.push_back(candidates[k]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

}  // namespace

double TargetPattern::randomUnit() { return static_cast<double>(platform::random()) / 2147483648.0; }

RandomTarget TargetPattern::drawRandomTarget(int gridSize, int litCount) {
    // A board size of zero or less gives no cells, so the draw returns an empty target.
    const int cellCount = gridSize > 0 ? gridSize * gridSize : 0;
    const int count = std::clamp(litCount, 0, cellCount);
    std::vector<int> candidates(static_cast<std::size_t>(cellCount));
    for (int i = 0; i < cellCount; ++i) candidates[static_cast<std::size_t>(i)] = i;

    RandomTarget target;
    target.cells.reserve(static_cast<std::size_t>(count));
    drawCells(candidates, target.cells, count);
    // The drawn cells go back to the end of the candidate list before the redraw, so every cell
    // stays available; only three-cell targets are checked.
    while (count == 3 && !isAllowedSelection(target.cells)) {
        candidates.insert(candidates.end(), target.cells.begin(), target.cells.end());
        target.cells.clear();
        drawCells(candidates, target.cells, count);
    }

    target.delays.reserve(target.cells.size());
    // Each delay is below a tenth of a second.
    for (std::size_t i = 0; i < target.cells.size(); ++i)
        target.delays.push_back(static_cast<float>(randomUnit() * 0.1));
    return target;
}

bool TargetPattern::isAllowedSelection(const std::vector<int>& selection) {
    std::vector<int> sorted = selection;
    std::sort(sorted.begin(), sorted.end());
    std::string joined;
    // Indices are joined with no separator after sorting, so {2, 0, 1} becomes "012" and matches
    // the top row.
    for (int index : sorted) joined += std::to_string(index);
    engine::CCLog("Selected: %s", joined.c_str());

    static const char* const kLines[] = {"012", "345", "678", "036", "147", "258"};
    return std::none_of(std::begin(kLines), std::end(kLines), [&](const char* line) { return joined == line; });
}

std::string TargetPattern::rowString(int gridSize) {
    std::string s;
    // The digit wraps with % 10, so a tenth row would read '0'.
    for (int row = 0; row < gridSize; ++row)
        s.append(static_cast<std::size_t>(gridSize), static_cast<char>('0' + (row + 1) % 10));
    return s;
}

std::string TargetPattern::applyChallenges(const std::string& s, int gridSize, engine::CCArray* challenges,
                                           bool skipType3) {
    if (!challenges) return s;
    std::vector<ChallengeObject*> ordered;
    ordered.reserve(challenges->count());
    for (unsigned int i = 0; i < challenges->count(); ++i) {
        // Entries that are not ChallengeObject are dropped.
        if (auto* challenge = dynamic_cast<ChallengeObject*>(challenges->objectAtIndex(i)))
            ordered.push_back(challenge);
    }
    // Only row-shift types compare as later, and stable_sort keeps every other relative order, so
    // e.g. [up, flip, swap] runs as [flip, swap, up].
    std::stable_sort(ordered.begin(), ordered.end(), [](ChallengeObject* a, ChallengeObject* b) {
        return !isRowShift(a->getChallengeType()) && isRowShift(b->getChallengeType());
    });

    std::string result = s;
    for (ChallengeObject* challenge : ordered) {
        if (skipType3 && challenge->getChallengeType() == kChallengeInvertRow) continue;
        result = applyChallenge(result, gridSize, challenge);
    }
    return result;
}

std::string TargetPattern::applyChallenge(const std::string& s, int n, ChallengeObject* c) {
    if (!c) return s;
    switch (c->getChallengeType()) {
        case kChallengeFlipHorizontal: return flipPatternHorizontal(s, n);
        case kChallengeFlipVertical: return flipPatternVertical(s, n);
        case kChallengeInvertRow: return invertPatternRow(s, n, c->getRow());
        case kChallengeSwapRows: return swapPatternRows(s, n, c->getFirstRow(), c->getSecondRow());
        case kChallengeShiftLeft: return shiftPatternLeft(s, n);
        case kChallengeShiftRight: return shiftPatternRight(s, n);
        case kChallengeShiftUp: return shiftPatternUp(s, n);
        case kChallengeShiftDown: return shiftPatternDown(s, n);
        case kChallengeShiftRowLeft: return shiftPatternRowLeft(s, n, c->getRow());
        case kChallengeShiftRowRight: return shiftPatternRowRight(s, n, c->getRow());
        default: return s;
    }
}

CellMark TargetPattern::markFor(int g, int e, bool colorMode) {
    // E.g. board 3 against expected 5 gives CorrectColor; board 3 against 0 gives Wrong; board 0
    // against 5 gives Missing, or CorrectColor in colour mode.
    if (g == e) return CellMark::None;
    if (g != 0 && e != 0) return CellMark::CorrectColor;
    if (e == 0) return CellMark::Wrong;
    return colorMode ? CellMark::CorrectColor : CellMark::Missing;
}

int TargetPattern::digitAt(const std::string& s, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return 0;
    const char c = s[static_cast<std::size_t>(i)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}
