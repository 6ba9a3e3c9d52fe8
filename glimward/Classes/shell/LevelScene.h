#pragma once
// The world map: a scrollable map picture with one button per level, placed as
// "mapDefinitions.plist" says, and a dotted path from each level to the next. A level button
// starts the loading scene for its level; the back button saves and returns to the title menu.
// With the developerFeatures setting on, a developer's slot (or none) also gets the three test
// buttons "R", "N" and "B" that load a level from an address.
#include <string>
#include <vector>

#include "nodes/CCLayer.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCMenu;
class CCScene;
class CCSpriteBatchNode;
class RVScrollView;

class LevelScene : public CCLayer {
public:
    static constexpr int kMostLevelsShown = 5;
    static constexpr float kPathDotSpacing = 10;
    static constexpr int kTagTestLevelR = 100, kTagTestLevelN = 101, kTagTestLevelB = 102;
    static constexpr const char* kDeveloperName = "Tavik";
    static constexpr float kLeaveFadeSeconds = 0.5f;
    static constexpr const char* kMapPicture = "MV_Map_World.pvr.ccz";

    // ---- the map's rules ----
    // How many levels the map shows when asked for `requested` with `entries` definitions.
    static int levelsShown(int requested, int entries);
    // Levels 1 and 2 have their own button pictures; every later level uses the third.
    static std::string buttonFrame(int level);
    // The test buttons: only with the setting, and then for a slot with no name or whose name
    // contains the developer name.
    static bool showsDeveloperButtons(bool developerFeatures, const std::string& slotName);
    // The level name a button loads: its tag's level file, or "URL" for a test button.
    static std::string levelNameForTag(int tag);

    static CCScene* scene();
    static LevelScene* node();
    bool init() override;
    ~LevelScene() override;
    void onEnter() override;
    void onExit() override;

    void showLevels(int count);
    void addMenuItemWithTexture(const std::string& frame, int tag, CGPoint position, float scale);
    void addPathFromArray(const std::vector<CGPoint>& points, bool fade);
    void onPlay(NSObject* sender);
    void onBack(NSObject* sender);

    CCMenu* menu() const { return menu_; }
    CCSpriteBatchNode* batchNode() const { return batchNode_; }
    RVScrollView* scrollView() const { return scrollView_; }
    int highestLevelCompleted() const { return highestLevelCompleted_; }

private:
    void fitMapToWindow(CGSize mapSize);
    void addDeveloperButtons();
    void addBackButton();

    RVScrollView* scrollView_ = nullptr;
    CCMenu* menu_ = nullptr;
    CCSpriteBatchNode* batchNode_ = nullptr;
    platform::PlistValue MAPDefinitions_;
    int highestLevelCompleted_ = 0;
    bool leaving_ = false;
};

}  // namespace glimward
