#pragma once
// The board of the level in play: N x N cells in one sprite batch, the board's geometry, touch to
// cell mapping with drag toggling, the target (random or a level's pattern), the answer after the
// level's challenges, the check and the marks of a wrong check.
#include "BoardLayout.h"
#include "CCLayer.h"

#include <string>
#include <vector>

namespace engine {
class CCArray;
class CCSpriteBatchNode;
class CCTouch;
}  // namespace engine
class ChallengeObject;
class LevelDefinition;
class MemoryNode;

class MemoryGrid : public engine::CCLayer {
public:
    static constexpr unsigned int kBatchCapacity = 29;

    // Null when a cell cannot be built.
    static MemoryGrid* create(int gridSize);
    using engine::CCLayer::init;
    virtual bool init(int gridSize);
    ~MemoryGrid() override;

    virtual float getCellSize() { return layout.getCellSize(); }
    virtual float getGridLeft() { return layout.getGridLeft(); }
    virtual float getGridTop() { return layout.getGridTop(); }
    virtual int getGridSize() { return layout.getGridSize(); }
    virtual std::string getPattern() { return pattern; }
    virtual std::string getAnswer() { return answer; }
    virtual void setAnswer(const std::string& value) { answer = value; }

    void draw() override {}
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // (column, row); null outside the board.
    MemoryNode* nodeForCell(const engine::CCPoint& cell);
    // The cell under a point in grid space; (-1, -1) off the board.
    engine::CCPoint cellForLocation(const engine::CCPoint& point);
    void handleTouch(engine::CCTouch* touch);
    void touchCell(const engine::CCPoint& cell);
    engine::CCPoint getLastCell() { return tracker.getLastCell(); }
    void hideAllLights();
    // A new autoreleased array of one row's nodes, left to right.
    engine::CCArray* getNodesInRow(int row);
    engine::CCArray* getNodes() { return nodes; }

    // The target set-up the play layer runs when the countdown ends.
    void setupTarget(LevelDefinition* level);
    void showPattern(const std::string& digits, bool setColors);
    void applyPatternColors(const std::string& digits);
    void createRandomTarget(int litCount);
    bool isAllowedSelection(const std::vector<int>& selection);
    std::string getGridString();
    bool checkAnswer();
    // An empty expected string checks against the answer.
    void showMistakes(const std::string& expected, float duration);
    std::string getRowString();
    void showRowColors(engine::CCArray* challenges);
    std::string applyChallenges(const std::string& digits, engine::CCArray* challenges, bool skipType3);
    std::string applyChallenge(const std::string& digits, ChallengeObject* challenge);

protected:
    MemoryGrid() = default;
    bool createNodes();

private:
    MemoryNode* nodeAt(int index);
    int cellCount() const { return layout.getGridSize() * layout.getGridSize(); }

    engine::CCArray* nodes = nullptr;
    engine::CCSpriteBatchNode* batch = nullptr;
    BoardLayout layout;
    CellDragTracker tracker;
    std::string pattern;
    std::string answer;
};
