/*
 * Keeps the player's progress in a lazily created singleton. scoreKeeper maps string keys to best
 * times and highest reached levels, and valueKeeper holds tutorial flags. Completing a level
 * raises the highest level, may store a new best time, and reports completion and star
 * achievements derived from per-area level counts. encodeDataTo and dataLoaded write and read the
 * same plist keys, while firstLoad sets fresh-game values; the last two swap the dictionaries
 * through replaceKeepers and push the volumes to the audio systems. It also shows the two-page
 * help tutorial and starts background music.
 */
#include "GameManager.h"

#include <cstdio>

#include "AchievementManager.h"
#include "AppServices.h"
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCScene.h"
#include "CCString.h"
#include "GameKitHelper.h"
#include "GameMode.h"
#include "GameSoundManager.h"
#include "LevelDefinition.h"
#include "MoreGamesManager.h"
#include "PlistDictionary.h"
#include "TimeText.h"
#include "TutorialPopup.h"
#include "audio/SimpleAudioEngine.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

namespace {

// Set by sharedState on first use and cleared by purgeSharedState and by the destructor.
GameManager* gSharedState = nullptr;

// The floor that getHighestLevel reports, one below 1001, the first level id of an area.
const int kFirstHighestLevel = 1000;
const int kPercentDone = 100;

// Level 2005 in mode 2 gives "2005_02".
std::string bestTimeKey(int level, int mode) {
    char key[48];
    std::snprintf(key, sizeof key, "%i_%02d", level, mode);
    return key;
}

std::string highestLevelKey(int mode) {
    char key[32];
    std::snprintf(key, sizeof key, "highest_%02d", mode);
    return key;
}

std::string tutorialKey(int index) {
    char key[32];
    std::snprintf(key, sizeof key, "tut_%02d", index);
    return key;
}

// ("area", 3) gives "vexmora.ach.area.03".
std::string achievementId(const char* group, int number) {
    char id[64];
    std::snprintf(id, sizeof id, "vexmora.ach.%s.%02d", group, number);
    return id;
}

// Null for five-colour and unknown modes, so those modes have no completion achievements.
const char* completionGroup(int mode) {
    switch (mode) {
        case kGameModeArea: return "area";
        case kGameModeChallenge: return "ch";
        case kGameModeTwoColors: return "color2";
        case kGameModeThreeColors: return "color3";
        case kGameModeFourColors: return "color4";
        case kGameModePattern: return "pat";
        default: return nullptr;
    }
}

const char* starGroup(int mode) {
    switch (mode) {
        case kGameModeArea: return "areastar";
        case kGameModeChallenge: return "chstar";
        case kGameModeTwoColors: return "color2Star";
        case kGameModeThreeColors: return "color3Star";
        case kGameModeFourColors: return "color4Star";
        case kGameModePattern: return "patStar";
        default: return nullptr;
    }
}

audio::SimpleAudioEngine* audioFacade() { return audio::SimpleAudioEngine::sharedEngine(); }

}  // namespace

// The object is not autoreleased; purgeSharedState drops its single reference.
GameManager* GameManager::sharedState() {
    if (!gSharedState) gSharedState = new GameManager();
    return gSharedState;
}

void GameManager::purgeSharedState() {
    if (gSharedState) gSharedState->release();
    gSharedState = nullptr;
}

GameManager::GameManager() {
    GameKitHelper::setSwitchCheck([] { return GameManager::sharedState()->getGameCenterEnabled(); });
    fileName = kSaveFileName;
    // Empty until loaded, so lookups before the load read as a fresh game.
    replaceKeepers(new CCDictionary(), new CCDictionary());
    // replaceKeepers retained each new dictionary, so these releases leave the manager as sole
    // owner.
    scoreKeeper->release();
    valueKeeper->release();
}

// Passing nulls to replaceKeepers releases both dictionaries.
GameManager::~GameManager() {
    replaceKeepers(nullptr, nullptr);
    if (gSharedState == this) gSharedState = nullptr;
}

// Retains the new dictionaries before releasing the old ones, so passing the dictionaries already
// held does not free them; null is accepted on either side.
void GameManager::replaceKeepers(CCDictionary* scores, CCDictionary* values) {
    if (scores) scores->retain();
    if (values) values->retain();
    if (scoreKeeper) scoreKeeper->release();
    if (valueKeeper) valueKeeper->release();
    scoreKeeper = scores;
    valueKeeper = values;
}

// Levels per area for each mode, indexed by area − 1; five-colour mode gets the empty list, so it
// has no areas for progress or achievements here.
const std::vector<int>& GameManager::areaSizesForMode(int mode) {
    static const std::vector<int> area = {9, 12, 16, 25, 30};
    static const std::vector<int> challenge = {9, 12, 12, 9, 12, 12, 9, 12, 12, 12, 12, 12};
    static const std::vector<int> color = {9, 12, 16, 25};
    static const std::vector<int> pattern = {9, 12, 16};
    static const std::vector<int> none;
    switch (mode) {
        case kGameModeArea: return area;
        case kGameModeChallenge: return challenge;
        case kGameModeTwoColors:
        case kGameModeThreeColors:
        case kGameModeFourColors: return color;
        case kGameModePattern: return pattern;
        default: return none;
    }
}

std::string GameManager::completionAchievementForArea(int mode, int area) {
    const char* group = completionGroup(mode);
    int areas = static_cast<int>(areaSizesForMode(mode).size());
    // Empty when the mode has no group or the area lies outside 1..area count.
    return group && area >= 1 && area <= areas ? achievementId(group, area) : std::string();
}

std::string GameManager::starAchievementForArea(int mode, int area) {
    const char* group = starGroup(mode);
    int areas = static_cast<int>(areaSizesForMode(mode).size());
    return group && area >= 1 && area <= areas ? achievementId(group, area) : std::string();
}

void GameManager::setup() { load(); }

// completedLevel and getStarsForLevel read a result of 0 as no recorded time.
float GameManager::getBestTime(int level, int mode) {
    return timeFromText(scoreKeeper->valueForKey(bestTimeKey(level, mode))->getCString());
}

void GameManager::completedLevel(int level, float time, int mode) {
    // The highest level advances on every completion, even one slower than the best.
    updateHighestLevel(level, mode);
    float best = getBestTime(level, mode);
    // Only a first time or a strictly faster one is stored; equal times are not rewritten, and
    // star achievements are checked only after a store.
    if (best != 0.0f && !(time < best)) return;
    scoreKeeper->setObject(CCString::create(timeText(time)), bestTimeKey(level, mode));
    checkStarAchievements(mode);
}

int GameManager::getHighestLevel(int mode) {
    int highest = scoreKeeper->valueForKey(highestLevelKey(mode))->intValue();
    // Missing or low stored values read as 1000.
    return highest <= kFirstHighestLevel ? kFirstHighestLevel : highest;
}

void GameManager::setHighestLevel(int value, int mode) {
    scoreKeeper->setObject(CCString::createWithFormat("%i", value), highestLevelKey(mode));
}

void GameManager::updateHighestLevel(int level, int mode) {
    if (getHighestLevel(mode) >= level) return;
    int next = getNextLevel(level, mode);
    // Stores one below the next level: finishing Area 1005 stores 1005, finishing 1009 (the last
    // of area 1) stores 2000, and the last level of the last area stores itself.
    setHighestLevel(next == -1 ? level : next - 1, mode);

    const std::vector<int>& sizes = areaSizesForMode(mode);
    int area = level / 1000;
    // Finishing an area's final level, e.g. 2012 in Area mode, reports that area's completion
    // achievement.
    if (area >= 1 && area <= static_cast<int>(sizes.size()) && level % 1000 == sizes[area - 1]) {
        std::string id = completionAchievementForArea(mode, area);
        if (!id.empty()) AchievementManager::sharedState()->reportAchievementWithID(id, kPercentDone);
    }
}

int GameManager::getNextLevel(int level, int mode) {
    const std::vector<int>& sizes = areaSizesForMode(mode);
    int area = level / 1000;
    int areas = static_cast<int>(sizes.size());
    // 1005 gives 1006, 1009 in Area mode gives 2001 and 5030 gives -1; ids outside the mode's
    // areas simply add 1.
    if (area < 1 || area > areas || level % 1000 != sizes[area - 1]) return level + 1;
    return area < areas ? (area + 1) * 1000 + 1 : -1;
}

int GameManager::getStarsForLevel(int level, int mode) {
    float best = getBestTime(level, mode);
    if (best == 0.0f) return 0;
    // Builds an autoreleased definition on each call just to read its allowance.
    float allowance = LevelDefinition::definitionForLevel(level, mode)->getTime();
    // Each threshold met adds a star: with a 30 second allowance, a best of 14 passes 22.5 and 15
    // but not 7.5, giving 2.
    return (best <= 0.75f * allowance) + (best <= 0.5f * allowance) + (best <= 0.25f * allowance);
}

int GameManager::getStarsForLevelRange(int first, int last, int mode) {
    int stars = 0;
    for (int level = first; level <= last; ++level) stars += getStarsForLevel(level, mode);
    return stars;
}

// Three stars per level, whatever the mode.
int GameManager::getMaxStarsForLevelRange(int first, int last) { return (last - first + 1) * 3; }

void GameManager::checkStarAchievements(int mode) {
    AchievementManager* achievements = AchievementManager::sharedState();
    const std::vector<int>& sizes = areaSizesForMode(mode);
    // An area's star achievement is reported once every level in it has 3 stars; already earned
    // ones are skipped, so their ranges are not rescored.
    for (int area = 1; area <= static_cast<int>(sizes.size()); ++area) {
        std::string id = starAchievementForArea(mode, area);
        if (id.empty() || achievements->isAchievementEarned(id)) continue;
        int size = sizes[area - 1];
        int first = area * 1000 + 1;
        if (getStarsForLevelRange(first, first + size - 1, mode) == getMaxStarsForLevelRange(first, first + size - 1))
            achievements->reportAchievementWithID(id, kPercentDone);
    }
    // Only Area mode has the overall award, which is given once every Area star achievement is
    // earned.
    if (mode != kGameModeArea) return;
    CCArray* areaStars = CCArray::create();
    for (int area = 1; area <= static_cast<int>(sizes.size()); ++area)
        areaStars->addObject(CCString::create(starAchievementForArea(mode, area)));
    if (achievements->areAchievementsEarned(areaStars))
        achievements->reportAchievementWithID("vexmora.ach.allstar", kPercentDone);
}

bool GameManager::shouldShowTutorial(int index) {
    std::string key = tutorialKey(index);
    // True only on the first ask, because the flag is set before returning; later calls return
    // false until resetTutorials.
    if (valueKeeper->valueForKey(key)->boolValue()) return false;
    valueKeeper->setObject(CCString::create("1"), key);
    return true;
}

void GameManager::resetTutorials() {
    // Index 10 is the last challenge type's tutorial: without it that one would never show again.
    for (int index = 0; index <= 10; ++index) valueKeeper->setObject(CCString::create("0"), tutorialKey(index));
    showedFirstTutorial = false;
    showedColorTutorial = false;
}

bool GameManager::showHelpTutorial() {
    const bool firstPage = helpTutorialStep == 0;
    TutorialPopup* popup = TutorialPopup::layerWithFile(firstPage ? "tutorial_VX_01.png" : "tutorial_VX_02.png");
    // The step flips before the popup is checked, so a missing image still moves to the other page
    // next time.
    helpTutorialStep = firstPage ? 1 : 0;
    if (!popup) return firstPage;
    // Only the first page registers the close callback, which shows the second page; closing the
    // second page ends the sequence.
    if (firstPage) popup->registerForCallback(callfuncO_selector(GameManager::onHelpTutorialClosed), this);
    if (AppServices* app = AppServices::get()) popup->setTargetScene(app->getScenePointer());
    popup->show();
    return firstPage;
}

void GameManager::onHelpTutorialClosed(CCObject*) { showHelpTutorial(); }

void GameManager::playBackgroundMusic(const char* file) {
    // Rewinds before playing so that a track restarts from its beginning; the volume comes from
    // the sound manager.
    audioFacade()->rewindBackgroundMusic();
    audioFacade()->setBackgroundMusicVolume(GameSoundManager::sharedManager()->BGMusicVolume());
    audioFacade()->playBackgroundMusic(file, true);
}

// Keys must match those read in dataLoaded; the volumes are taken from the sound systems, not from
// the BGMusicVolume and effectsVolume fields.
void GameManager::encodeDataTo(PlistDictionary* document) {
    document->setDictForKey("scoreKeeper", scoreKeeper);
    document->setDictForKey("valueKeeper", valueKeeper);
    document->setDictForKey("reportedAchievements", AchievementManager::sharedState()->getReportedAchievements());
    document->setBoolForKey("gameCenterEnabled", gameCenterEnabled);
    document->setBoolForKey("firstSetup", firstSetup);
    document->setBoolForKey("showedFirstTutorial", showedFirstTutorial);
    document->setBoolForKey("showedColorTutorial", showedColorTutorial);
    document->setFloatForKey("BGMusicVolume", GameSoundManager::sharedManager()->BGMusicVolume());
    document->setFloatForKey("effectsVolume", audioFacade()->effectsVolume());
    document->setBoolForKey("colorBlindMode", colorBlindMode);
    document->setBoolForKey("didRateGame", didRateGame);
    MoreGamesManager::sharedState()->saveToDictionary(document);
}

void GameManager::dataLoaded(PlistDictionary* document) {
    // replaceKeepers retains the loaded dictionaries and releases the old ones.
    replaceKeepers(document->getDictForKey("scoreKeeper"), document->getDictForKey("valueKeeper"));
    AchievementManager::sharedState()->setReportedAchievements(document->getDictForKey("reportedAchievements"));
    gameCenterEnabled = document->getBoolForKey("gameCenterEnabled");
    firstSetup = document->getBoolForKey("firstSetup");
    showedFirstTutorial = document->getBoolForKey("showedFirstTutorial");
    showedColorTutorial = document->getBoolForKey("showedColorTutorial");
    colorBlindMode = document->getBoolForKey("colorBlindMode");
    didRateGame = document->getBoolForKey("didRateGame");
    BGMusicVolume = document->getFloatForKey("BGMusicVolume");
    effectsVolume = document->getFloatForKey("effectsVolume");
    // Must come after both volume reads so that the loaded values reach the audio systems.
    applyVolumes();
    // Older saves stopped challenge players at 9012; this opens challenge area 10.
    if (getHighestLevel(2) == 9012) setHighestLevel(10000, 2);
    MoreGamesManager::sharedState()->loadFromDictionary(document);
}

void GameManager::firstLoad() {
    // The retain in replaceKeepers keeps these autoreleased dictionaries alive.
    replaceKeepers(CCDictionary::create(), CCDictionary::create());
    gameCenterEnabled = false;
    firstSetup = true;
    showedFirstTutorial = false;
    showedColorTutorial = false;
    colorBlindMode = false;
    didRateGame = false;
    BGMusicVolume = 0.5f;
    effectsVolume = 0.8f;
    applyVolumes();
}

// Pushes the stored volume fields to the sound manager and the effects engine.
void GameManager::applyVolumes() {
    GameSoundManager::sharedManager()->setBGMusicVolume(BGMusicVolume);
    audioFacade()->setEffectsVolume(effectsVolume);
}
