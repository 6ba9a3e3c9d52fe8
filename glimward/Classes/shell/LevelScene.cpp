/*
 * Builds the world map: a scroll view holding the map picture, a menu of level buttons and a batch
 * node of path dots, all inside the scroll view so they scroll together. init starts the map music
 * when nothing plays, fits the map to the window, reads level positions from the definitions
 * plist, shows the levels, and adds test and back buttons. A level or test button records the
 * level in GameManager and hands loading to AppDelegate, while the back button saves and fades to
 * the title menu. leaving_ lets only the first of these presses act.
 */
#include "LevelScene.h"

#include <algorithm>
#include <cstdio>

#include "AppDelegate.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "director/CCDirector.h"
#include "support/CCFileUtils.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemLabel.h"
#include "menus/CCMenuItemSprite.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "transitions/CCTransition.h"
#include "GameManager.h"
#include "GameSettings.h"
#include "GameSoundManager.h"
#include "LagrangeDescriptor.h"
#include "LevelValues.h"
#include "MenuScene.h"
#include "RVScrollView.h"
#include "ShellMenus.h"
#include "ShellSounds.h"
#include "audio/SimpleAudioEngine.h"
#include "base/ccCreate.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

namespace {
const char* const kMapMusic = "loop_17.ogg";
const char* const kDefinitionsFile = "mapDefinitions.plist";
constexpr float kTestButtonY = 60;
constexpr float kTestButtonSpread = 150;
constexpr float kTestButtonScale = 1.5f;
constexpr float kDotDelayStep = 0.2f;
constexpr float kDotFadeSeconds = 0.2f;
constexpr float kDotPopScale = 2.0f;
constexpr float kDotPopSeconds = 0.1f;

std::string levelKey(int level) {
    char key[16];
    // Zero-padded to three digits, so level 7 becomes "007", the form used as keys under "Levels".
    std::snprintf(key, sizeof key, "%03d", level);
    return key;
}

}  // namespace

// ---- rules ----

int LevelScene::levelsShown(int requested, int entries) {
    // Examples: requested 6 with 4 entries gives 4; requested 6 with 9 entries is capped at 5; a
    // negative request gives 0.
    return std::max(0, std::min({requested, entries, kMostLevelsShown}));
}

std::string LevelScene::buttonFrame(int level) {
    // Level 1 gives "LevelBtn1_001.png", while level 7 is clamped to "LevelBtn3_001.png".
    return "LevelBtn" + std::to_string(std::min(level, 3)) + "_001.png";
}

bool LevelScene::showsDeveloperButtons(bool developerFeatures, const std::string& slotName) {
    // A slot with an empty name counts as a developer's.
    return developerFeatures && (slotName.empty() || slotName.find(kDeveloperName) != std::string::npos);
}

std::string LevelScene::levelNameForTag(int tag) {
    // Tags 100 to 102 load "URL"; any other tag, such as 3, gives "Level003.plist".
    if (tag >= kTagTestLevelR && tag <= kTagTestLevelB) return "URL";
    char name[32];
    std::snprintf(name, sizeof name, "Level%03d.plist", tag);
    return name;
}

// ---- the scene ----

CCScene* LevelScene::scene() {
    CCScene* scene = CCScene::node();
    LevelScene* layer = node();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

LevelScene* LevelScene::node() {
    auto* layer = new LevelScene();
    return ccAutoreleased(layer, layer->init());
}

bool LevelScene::init() {
    if (!CCLayer::init()) return false;
    // Without a sound engine the map stays silent.
    if (audio::SimpleAudioEngine* engine = readySoundEngine()) {
        // Music that is already playing is left running rather than restarted.
        if (!engine->isBackgroundMusicPlaying()) {
            // Started from silence: the fade-in rises from the volume it finds, which would be full.
            engine->setBackgroundMusicVolume(0);
            engine->playBackgroundMusic(kMapMusic);
            GameSoundManager::sharedManager()->fadeInMusic(false);
        }
    }
    // Starts with a zero view size; fitMapToWindow sets the real sizes once the map's size is
    // known.
    scrollView_ = RVScrollView::viewWithViewSize(CGSize{0, 0});
    if (!scrollView_) return false;
    CGSize mapSize{0, 0};
    // If the map picture fails to load, mapSize stays zero and the zoom stays 1.
    if (CCSprite* map = CCSprite::spriteWithFile(kMapPicture)) {
        map->setAnchorPoint(CGPoint{0, 0});
        mapSize = map->contentSize();
        scrollView_->addChild(map);
    }
    fitMapToWindow(mapSize);
    addChild(scrollView_);

    menu_ = CCMenu::menuWithItems({});
    menu_->setAnchorPoint(CGPoint{0, 0});
    // The menu sits at the content origin, so level positions from the plist are map coordinates.
    menu_->setPosition(CGPoint{0, 0});
    scrollView_->addChild(menu_, 2);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("UISheet.plist");
    // The dots' sheet texture as the frame cache loaded it (the -hd one on a retina screen).
    CCSpriteFrame* dot = frames->spriteFrameByName("mapDot_001.png");
    // A batch node can only hold sprites that share its texture, so the texture comes from the dot
    // frame itself. Without that frame there is no batch node, and addPathFromArray draws nothing.
    batchNode_ = dot ? CCSpriteBatchNode::batchNodeWithTexture(dot->texture()) : nullptr;
    if (batchNode_) scrollView_->addChild(batchNode_, 1);
    frames->addSpriteFramesWithFile("MenuSheet.plist");

    const std::string path = CCFileUtils::fullPathFromRelativePath(kDefinitionsFile);
    if (!platform::Plist::readFile(path, MAPDefinitions_) || !MAPDefinitions_.isDict()) {
        platform::logLine("LevelScene: " + std::string(kDefinitionsFile) + " is missing or unreadable; no levels shown");
        // An empty dictionary means get("Levels") below finds no dictionary, so no levels are
        // shown.
        MAPDefinitions_ = platform::PlistValue::dict();
    }
    highestLevelCompleted_ = kMostLevelsShown;
    // Asks for one more than kMostLevelsShown, and levelsShown caps the count, so up to five
    // levels appear however far the slot has progressed.
    showLevels(highestLevelCompleted_ + 1);
    addDeveloperButtons();
    addBackButton();
    return true;
}

LevelScene::~LevelScene() { removeAllChildrenWithCleanup(true); }

void LevelScene::onEnter() {
    CCLayer::onEnter();
    AppDelegate::get()->backKeys().push(this, [this] { onBack(nullptr); });
}

void LevelScene::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayer::onExit();
}

// A window larger than the map zooms the map in until it covers the window.
void LevelScene::fitMapToWindow(CGSize mapSize) {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    float zoom = 1;
    if (mapSize.width > 0 && mapSize.height > 0)
        zoom = std::max({1.0f, win.width / mapSize.width, win.height / mapSize.height});
    scrollView_->setMaxZoomScale(zoom);
    // Equal minimum and maximum pin the zoom, so pinching cannot change it.
    scrollView_->setMinZoomScale(zoom);
    // The scroll view turns these for the landscape window: height first.
    scrollView_->setContentSize(CGSize{mapSize.height * zoom, mapSize.width * zoom});
    scrollView_->setViewSize(CGSize{win.height, win.width});
    scrollView_->setZoomScale(zoom);
    // The view starts at the content origin.
    scrollView_->setContentOffset(CGPoint{0, 0});
}

void LevelScene::addDeveloperButtons() {
    GameManager* game = GameManager::sharedState();
    if (!showsDeveloperButtons(GameSettings::shared().getBool("developerFeatures", false), game->currentSaveGameName()))
        return;
    const float centre = CCDirector::sharedDirector()->winSize().width / 2;
    const char* const names[] = {"R", "N", "B"};
    for (int i = 0; i < 3; ++i) {
        CCMenuItemFont* item = CCMenuItemFont::itemFromString(names[i], this, &LevelScene::onPlay);
        if (!item) continue;
        // Tags 100 to 102 let onPlay and levelNameForTag tell the test buttons apart from levels.
        item->setTag(kTagTestLevelR + i);
        // Three buttons at centre - 150, centre and centre + 150, 60 points up in menu
        // coordinates, so they scroll with the map.
        item->setPosition(CGPoint{centre + (i - 1) * kTestButtonSpread, kTestButtonY});
        item->setScale(kTestButtonScale);
        menu_->addChild(item);
    }
}

void LevelScene::addBackButton() {
    // Added to the layer rather than the scroll view, so the button stays fixed in its corner.
    if (CCMenu* back = cornerButton("back_btn.png", this, &LevelScene::onBack, false)) addChild(back, 10);
}

void LevelScene::showLevels(int count) {
    const platform::PlistValue& levels = MAPDefinitions_.get("Levels");
    // With no "Levels" dictionary the entry count is 0 and nothing is shown.
    const int shown = levelsShown(count, levels.isDict() ? static_cast<int>(levels.size()) : 0);
    for (int i = 1; i <= shown; ++i) {
        const platform::PlistValue& entry = levels.get(levelKey(i));
        const CGPoint start = levelPoint(entry, "Start");
        addMenuItemWithTexture(buttonFrame(i), i, start, 1.0f);
        // The last shown level gets no path leading on from it.
        if (i >= shown) continue;
        _ccBezierConfig config;
        config.endPosition = levelPoint(levels.get(levelKey(i + 1)), "Start");
        config.controlPoint_1 = levelPoint(entry, "point1");
        // The path runs to the next level's start, bent by this entry's two control points.
        config.controlPoint_2 = levelPoint(entry, "point2");
        // The descriptor gets the curve, the dot spacing and the start point, and its point
        // container supplies the dot positions.
        if (LagrangeDescriptor* path = LagrangeDescriptor::createLagrangeDescriptor(config, kPathDotSpacing, start))
            addPathFromArray(path->pointContainer(), false);
    }
}

void LevelScene::addMenuItemWithTexture(const std::string& frame, int tag, CGPoint position, float scale) {
    CCSprite* picture = CCSprite::spriteWithSpriteFrameName(frame);
    CCMenuItemSprite* item = picture ? CCMenuItemSprite::itemFromNormalSprite(picture, nullptr, this, &LevelScene::onPlay)
                                     : nullptr;
    if (!item) return;
    item->setTag(tag);
    item->setPosition(position);
    item->setScale(scale);
    menu_->addChild(item);
}

void LevelScene::addPathFromArray(const std::vector<CGPoint>& points, bool fade) {
    // Fewer than two points draw nothing; the loop starts at index 1, so the first point gets no
    // dot.
    if (points.size() < 2 || !batchNode_) return;
    for (std::size_t i = 1; i < points.size(); ++i) {
        CCSprite* dot = CCSprite::spriteWithSpriteFrameName("mapDot_001.png");
        if (!dot) return;
        dot->setPosition(points[i]);
        batchNode_->addChild(dot);
        // Without fade the dots appear at once, which is how showLevels always calls this.
        if (!fade) continue;
        dot->setOpacity(0);
        CCFiniteTimeAction* pop = CCSequence::actions(CCScaleTo::actionWithDuration(kDotPopSeconds, kDotPopScale),
                                                      CCScaleTo::actionWithDuration(kDotPopSeconds, 1.0f));
        CCFiniteTimeAction* appear =
            CCSpawn::actions(CCActionTween::actionWithDuration(kDotFadeSeconds, "opacity", 0, 255), pop);
        // Faded dots appear 0.2 s apart by index, each fading in over 0.2 s while swelling to
        // double size for 0.1 s and shrinking back.
        dot->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(i * kDotDelayStep), appear));
    }
}

void LevelScene::onPlay(NSObject* sender) {
    if (leaving_) return;
    // Only the first press acts; the loading scene takes over from here.
    leaving_ = true;
    if (audio::SimpleAudioEngine* engine = readySoundEngine()) engine->stopBackgroundMusic();
    // The tag is a level number or one of the test tags.
    const int tag = static_cast<CCNode*>(sender)->tag();
    GameManager* game = GameManager::sharedState();
    game->setCurrentLevel(tag);
    // Test buttons also set the address their level is loaded from.
    if (tag == kTagTestLevelR) game->setCurrentURL(game->levelURLR());
    if (tag == kTagTestLevelN) game->setCurrentURL(game->levelURLN());
    if (tag == kTagTestLevelB) game->setCurrentURL(game->levelURLB());
    AppDelegate* app = AppDelegate::get();
    app->setReadyToLoad(true);
    app->runLoadingScene(levelNameForTag(tag));
}

void LevelScene::onBack(NSObject* sender) {
    // A second press during the fade would start a second one.
    if (leaving_) return;
    leaving_ = true;
    // Progress is saved before the fade to the title menu.
    GameManager::sharedState()->saveCurrentState();
    if (CCScene* fade = CCTransitionFade::transitionWithDuration(kLeaveFadeSeconds, MenuScene::scene()))
        CCDirector::sharedDirector()->replaceScene(fade);
}

}  // namespace glimward
