// The bundle holds everything the game asks for: every level goes through the real loader, every
// screen a player reaches is opened, every enemy kind and every shop ware is built, and each file,
// sheet frame, texture, font and sound the engine looks up and does not find is listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "platform/CCTouchDispatcher.h"
#include "audio/AudioHooks.h"
#include "textures/CCTexture2D.h"
#include "CampaignBundleTest.h"
#include "CampaignLevels.h"
#include "CreateSaveScene.h"
#include "DirectorGL.h"
#include "EndLevelLayer.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "ItemSelectLayer.h"
#include "LevelScene.h"
#include "LoadingScene.h"
#include "MenuScene.h"
#include "NPC.h"
#include "NPCManager.h"
#include "base/NSAutoreleasePool.h"
#include "OptionsLayer.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "SaveSelectScene.h"
#include "SaveTestHome.h"
#include "ShopLayer.h"
#include "TriggerDialog.h"
#include "TriggerShop.h"
#include "TriggerTutorial.h"
#include "platform/LogCapture.h"
#include "platform/ResourceMisses.h"

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

// Every miss the engine reports while it lives, once per name, in the order first asked for.
class MissRecorder {
public:
    // The previous listener is kept and restored in the destructor, so the recorder hears misses
    // only while it is in scope.
    MissRecorder() {
        old_ = platform::setResourceMissListener(
            [this](platform::ResourceKind kind, const std::string& name) { record(kind, name); });
    }
    ~MissRecorder() { platform::setResourceMissListener(old_); }

    // "frame Foo.png (while Level002.plist)"
    std::vector<std::string> misses() const {
        // A copy is returned under the same mutex that record takes, so a miss recorded at the
        // same time cannot tear the list.
        std::lock_guard<std::mutex> lock(mutex_);
        return misses_;
    }
    // The stage names the step in progress and is attached only to a miss's first report.
    void setStage(const std::string& stage) {
        std::lock_guard<std::mutex> lock(mutex_);
        stage_ = stage;
    }

private:
    // A name under the bundle is reduced to its relative form, for example
    // "<bundle>/Level002.plist" to "Level002.plist". Other absolute paths are dropped, and
    // relative names are kept as given.
    void record(platform::ResourceKind kind, std::string name) {
        const std::string bundle = campaignBundle() + "/";
        if (name.rfind(bundle, 0) == 0) {
            name.erase(0, bundle.size());
        } else if (!name.empty() && name[0] == '/') {
            return;  // a save file or another file outside the bundle
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // The key leaves out the stage, so the same kind and name missed in two stages is listed
        // once, under the first stage.
        const std::string key = std::string(platform::resourceKindName(kind)) + " " + name;
        if (seen_.insert(key).second) misses_.push_back(key + " (while " + stage_ + ")");
    }

    mutable std::mutex mutex_;
    std::set<std::string> seen_;
    std::vector<std::string> misses_;
    std::string stage_ = "starting";
    platform::ResourceMissListener old_;
};

template <class T>
std::vector<T*> objectsOfKind(PlayLayer* layer) {
    std::vector<T*> found;
    std::set<NSObject*> seen;
    for (const std::vector<CCArray*>* lists : {&layer->sections(), &layer->inactiveBlocks()})
        for (CCArray* list : *lists)
            for (NSObject* object : *list)
                if (auto* t = dynamic_cast<T*>(object); t && seen.insert(object).second) found.push_back(t);
    return found;
}

class BundleCheckTest : public CampaignBundleTest {
protected:
    void show(CCScene* scene, int count = 3) {
        ASSERT_TRUE(scene);
        // Replacing the scene and drawing `count` frames lets it make its lookups while the
        // recorder listens.
        director_->replaceScene(scene);
        frames(count);
    }
    // The level through the loader thread, then started and shown as the loading screen leaves it.
    PlayScene* playLevel(const std::string& file) {
        // Each scene is retained and kept until the check ends, even when its outcome is not
        // kLoaded, so later scene changes do not free it mid-check. The loader is waited for and
        // one frame drawn before the outcome is read, and initLevel runs before the scene is
        // shown.
        PlayScene* scene = PlayScene::sceneWithLevel(file);
        if (!scene) return nullptr;
        scene->retain();
        kept_.push_back(scene);
        scene->playLayer()->waitForLoader();
        frames(1);
        if (scene->playLayer()->loadOutcome() != PlayLayer::LoadOutcome::kLoaded) return nullptr;
        scene->initLevel();
        director_->replaceScene(scene);
        frames(3);
        return scene;
    }
    // The screens a level opens: pause (with its item tab), options, item selection, and every
    // tutorial, shop and dialog its triggers hold.
    void openLevelScreens(PlayScene* scene) {
        PlayLayer* layer = scene->playLayer();
        // The HUD's own screens first: a shop or tutorial takes every touch while it is open.
        scene->pauseGame();
        frames(1);
        // Options and item selection go above the pause menu, at z 2000 and 2001.
        scene->addChild(OptionsLayer::node(), 2000);
        scene->addChild(ItemSelectLayer::node(), 2001);
        frames(2);
        // Each tutorial, shop and dialog the layer's triggers hold is opened in turn and drawn for
        // one frame.
        for (TriggerTutorial* tutorial : objectsOfKind<TriggerTutorial>(layer)) {
            layer->showTutorial(tutorial);
            frames(1);
        }
        for (TriggerShop* shop : objectsOfKind<TriggerShop>(layer)) {
            layer->showShop(shop);
            frames(1);
        }
        for (TriggerDialog* dialog : objectsOfKind<TriggerDialog>(layer)) {
            // Dialogs are opened directly, with no hero or button needed.
            dialog->activateTrigger();
            frames(1);
        }
    }
    // Every kind of the enemy definitions, built with all enemy sheets in the frame cache.
    void buildEveryEnemy() {
        // Every EnemySheet*.plist is loaded first, so a kind's frames are found whichever sheet
        // holds them.
        for (const auto& entry : fs::directory_iterator(campaignBundle())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("EnemySheet", 0) == 0 && entry.path().extension() == ".plist")
                CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name);
        }
        const platform::PlistValue definitions = platform::Plist::loadFile(campaignBundle() + "/enemyDefinitions.plist");
        ASSERT_GT(definitions.size(), 0u);
        // Each key of the definitions becomes an npcType entry at (300, 100). A kind that builds
        // nothing, or that names a sheet with no .plist in the bundle, fails the test.
        for (size_t i = 0; i < definitions.size(); ++i) {
            platform::PlistValue entry = platform::PlistValue::dict();
            entry.set("npcType", platform::PlistValue::string(definitions.keyAt(i)));
            entry.set("position", platform::PlistValue::string("{300, 100}"));
            NPC* npc = NPCManager::instance()->createNPC(entry);
            EXPECT_NE(npc, nullptr) << "enemy kind " << definitions.keyAt(i);
            if (npc && !fs::exists(fs::path(campaignBundle()) / (npc->spriteSheet() + ".plist")))
                ADD_FAILURE() << "enemy kind " << definitions.keyAt(i) << " draws from the missing sheet "
                              << npc->spriteSheet();
        }
    }
    // A shop that sells every ware of the catalogue, opened in the level.
    void openShopOfEveryWare(PlayLayer* layer) {
        const platform::PlistValue catalogue = platform::Plist::loadFile(campaignBundle() + "/ShopItems.plist");
        ASSERT_GT(catalogue.size(), 0u);
        platform::PlistValue wares = platform::PlistValue::dict();
        // Wares are keyed shopItem_0, shopItem_1 and so on with no gap, so the shop reads every
        // catalogue entry.
        for (size_t i = 0; i < catalogue.size(); ++i) {
            platform::PlistValue ware = platform::PlistValue::dict();
            ware.set("itemType", platform::PlistValue::string(catalogue.keyAt(i)));
            wares.set("shopItem_" + std::to_string(i), ware);
        }
        platform::PlistValue entry = platform::PlistValue::dict();
        entry.set("shopKeepMessage", platform::PlistValue::string("Everything."));
        entry.set("shopItems", wares);
        TriggerShop* shop = TriggerShop::createTriggerShop(entry);
        ASSERT_TRUE(shop);
        // The shop is held across showShop and the drawn frames, and released only afterwards.
        shop->retain();
        layer->showShop(shop);
        frames(2);
        shop->release();
    }

    std::vector<PlayScene*> kept_;  // each level's scene lives to the end of the check
};

TEST_F(BundleCheckTest, EachLookupThatFindsNothingIsRecordedOnceByKindAndName) {
    platform::LogCapture log;
    MissRecorder recorder;
    GameSoundManager* sound = GameSoundManager::sharedManager();
    // The sound engine must exist, or the sound lookup below would report nothing.
    sound->setup();
    ASSERT_TRUE(sound->soundEngine()) << "the check hears the sounds the game asks for";
    recorder.setStage("asking");
    // Every kind is asked for twice, yet the expected list holds each once, in the order first
    // asked and with the stage of the first ask.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("noSuchFrame.png"), nullptr);
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("noSuchSheet.pvr.ccz"), nullptr);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("noSuchSheet.plist");
        EXPECT_EQ(CCLabelBMFont::labelWithString("x", "noSuchFont.fnt"), nullptr);
        sound->playEffect("noSuchSound.caf", 1, 0, 1);
    }
    audio::tick(0);
    const std::vector<std::string> expected = {
        "frame noSuchFrame.png (while asking)", "texture noSuchSheet.pvr.ccz (while asking)",
        "file noSuchSheet.plist (while asking)", "font noSuchFont.fnt (while asking)",
        "sound noSuchSound.caf (while asking)"};
    EXPECT_EQ(recorder.misses(), expected);
}

TEST_F(BundleCheckTest, EveryLevelScreenEnemyAndWareFindsAllItAsksFor) {
    const std::vector<std::string> levels = bundledLevelFiles();
    ASSERT_FALSE(levels.empty());
    platform::LogCapture log;
    MissRecorder recorder;

    // Effects are preloaded only when a sound engine exists, so preload misses are recorded too.
    GameSoundManager::sharedManager()->setup();
    if (GameSoundManager::sharedManager()->soundEngine()) GameSoundManager::sharedManager()->preloadEffects();

    // The screens are shown in the order a player meets them, and a save is made in slot 1 before
    // the level map opens.
    recorder.setStage("the title");
    show(MenuScene::scene());
    recorder.setStage("the save slots");
    show(SaveSelectScene::scene());
    show(CreateSaveScene::sceneWithNewSaveNumber(1));
    game_->createNewSaveInSlot(1, "Check");
    recorder.setStage("the level map");
    show(LevelScene::scene());

    PlayLayer* lastLayer = nullptr;
    for (const std::string& file : levels) {
        // Only campaign levels are played; other bundled level files are skipped here.
        if (!isCampaignLevel(file)) continue;
        recorder.setStage("the loading screen of " + file);
        // The loading screen is shown on its own and its loader waited for. It is then cleared and
        // loading allowed again before the level itself loads.
        LoadingScene* loading = LoadingScene::sceneWithLevel(file);
        AppDelegate::get()->setLoadingScene(loading);
        show(loading, 2);
        // The loading scene or its play scene may be null, so the wait is guarded.
        if (loading && loading->layer()->playScene()) loading->layer()->playScene()->playLayer()->waitForLoader();
        frames(1);
        AppDelegate::get()->setLoadingScene(nullptr);
        show(CCScene::node(), 2);
        AppDelegate::get()->setReadyToLoad(true);

        recorder.setStage(file);
        // The last level's open panels paused play and held every touch; the next starts afresh.
        AppDelegate::get()->setPaused(false);
        CCTouchDispatcher::sharedDispatcher()->setForcePrio(false);
        PlayScene* scene = playLevel(file);
        EXPECT_TRUE(scene) << file << " does not load:\n" << log.all();
        // A level that fails to load is reported with the captured log, and the walk moves on to
        // the next file.
        if (!scene) continue;
        frames(10);
        recorder.setStage("the screens of " + file);
        openLevelScreens(scene);
        // The last level that loaded hosts the enemy and ware checks after the loop.
        lastLayer = scene->playLayer();
    }
    // Without a loaded level there is no layer to open the shop in, so both checks are skipped.
    if (lastLayer) {
        recorder.setStage("every enemy kind");
        buildEveryEnemy();
        recorder.setStage("every shop ware");
        openShopOfEveryWare(lastLayer);
    }
    recorder.setStage("the end panel");
    CCScene* end = CCScene::node();
    end->addChild(EndLevelLayer::initEndLevelLayer());
    show(end);
    show(CCScene::node(), 2);
    // The kept scenes are released and the pool drained while the recorder still listens, so
    // lookups made as they go are recorded too.
    for (PlayScene* scene : kept_) scene->release();
    kept_.clear();
    NSAutoreleasePool::currentPool()->drain();

    const std::vector<std::string> misses = recorder.misses();
    std::string listed;
    for (const std::string& miss : misses) listed += "  " + miss + "\n";
    // The first miss is named on the failure line, and the full list follows.
    EXPECT_TRUE(misses.empty()) << "the bundle lacks " << (misses.empty() ? "" : misses.front()) << "; all "
                                << misses.size() << " missing:\n"
                                << listed;
    // Log lines with any of these phrases mean the game refused to build a kind, which fails the
    // test even when nothing was missed.
    for (const char* refusal : {"Unknown ", "unknown kind", "is not built yet"}) {
        std::string lines;
        for (const std::string& line : log.lines)
            if (line.find(refusal) != std::string::npos) lines += "  " + line + "\n";
        EXPECT_TRUE(lines.empty()) << "kinds the game cannot build:\n" << lines;
    }
}

// Every frame name of every sheet in the bundle.
std::set<std::string> bundledFrames() {
    // Only .plist files whose root is a dict with a dict under "frames" count as sheets. Their
    // frame keys are gathered, and every other plist is skipped.
    std::set<std::string> frames;
    for (const auto& entry : fs::directory_iterator(campaignBundle())) {
        if (entry.path().extension() != ".plist") continue;
        const platform::PlistValue sheet = platform::Plist::loadFile(entry.path().string());
        const platform::PlistValue* list = sheet.isDict() ? sheet.find("frames") : nullptr;
        if (!list || !list->isDict()) continue;
        for (size_t i = 0; i < list->size(); ++i) frames.insert(list->keyAt(i));
    }
    return frames;
}

bool endsWith(const std::string& text, const std::string& end) {
    // Returns false when `end` is longer than `text`.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name the data gives for a file, frame or sound that the bundle has under that name, as a frame
// of a sheet, or (sounds) under the audio engine's fallbacks.
bool inBundle(const std::string& name, const std::set<std::string>& frames) {
    // A name passes as a sheet frame or as a file in the bundle. Otherwise a sound name passes if
    // an .ogg or .wav of its stem exists, so "jump.caf" is satisfied by "jump.ogg". Any other name
    // fails.
    const fs::path bundle(campaignBundle());
    if (frames.count(name) || fs::exists(bundle / name)) return true;
    for (const char* sound : {".caf", ".mp3", ".wav"})
        if (endsWith(name, sound)) {
            const std::string stem = name.substr(0, name.size() - std::string(sound).size());
            return fs::exists(bundle / (stem + ".ogg")) || fs::exists(bundle / (stem + ".wav"));
        }
    return false;
}

TEST(BundleDataTest, EveryFileFrameAndSoundTheDataNamesIsInTheBundle) {
    const std::set<std::string> frames = bundledFrames();
    // Besides every bundled level, five shared data files are scanned.
    std::vector<std::string> files = bundledLevelFiles();
    for (const char* data : {"enemyDefinitions.plist", "objectAnimation.plist", "projectileAnimation.plist",
                             "ShopItems.plist", "mapDefinitions.plist"})
        files.push_back(data);
    std::string missing;
    int first = 0, checked = 0;
    for (const std::string& file : files) {
        const platform::PlistValue root = platform::Plist::loadFile(campaignBundle() + "/" + file);
        std::set<std::string> reported;
        // Walks into every dict and array value. Only strings are checked, and each is split on
        // whitespace.
        std::function<void(const platform::PlistValue&)> visit = [&](const platform::PlistValue& value) {
            if (value.isDict() || value.isArray()) {
                for (size_t i = 0; i < value.size(); ++i) visit(value.at(i));
                return;
            }
            if (!value.isString()) return;
            // Some keys hold several names: "a.caf b.caf".
            std::istringstream words(value.asString());
            for (std::string name; words >> name;) {
                bool resource = false;
                // A word counts as a resource only by its extension, so plain text such as
                // messages is never looked up.
                for (const char* ext : {".png", ".plist", ".pvr.ccz", ".fnt", ".caf", ".mp3", ".wav", ".ogg"})
                    resource |= endsWith(name, ext);
                checked += resource;
                // Each missing name is reported once per file.
                if (resource && !inBundle(name, frames) && reported.insert(name).second) {
                    // The first missing name becomes the unindented head of the message, and each
                    // later one is appended indented beneath it.
                    if (!first++) missing = name + " (named in " + file + ")\n" + missing;
                    else missing += "  " + name + " (named in " + file + ")\n";
                }
            }
        };
        visit(root);
    }
    // Requiring more than 50 checked names guards against a scan that silently read nothing.
    EXPECT_GT(checked, 50) << "the data names hardly any file";
    EXPECT_TRUE(missing.empty()) << "the bundle lacks " << missing;
}

// The music the levels, the map and the shop play, and every ware a level's shop sells, as a
// player meets them: music under the very name asked for (no fallback to another file), wares at a
// price above nothing.
TEST(BundleDataTest, EveryMusicIsShippedUnderItsNameAndEveryShopWareHasAPrice) {
    const fs::path bundle(campaignBundle());
    // The main music and the shop music must exist under exactly these names.
    EXPECT_TRUE(fs::exists(bundle / GameSoundManager::kMusicFile)) << GameSoundManager::kMusicFile;
    EXPECT_TRUE(fs::exists(bundle / ShopLayer::kShopMusic)) << ShopLayer::kShopMusic;
    const platform::PlistValue catalogue = platform::Plist::loadFile((bundle / "ShopItems.plist").string());
    int shops = 0;
    for (const std::string& file : bundledLevelFiles()) {
        const platform::PlistValue level = readBundledLevel(file);
        const std::string music = level.get("settings").getString("bgMusic");
        // A level with no bgMusic plays none and is not checked.
        if (!music.empty()) EXPECT_TRUE(fs::exists(bundle / music)) << file << ": " << music;
        const platform::PlistValue& triggers = level.get("triggerContainer");
        for (size_t i = 0; i < triggers.size(); ++i) {
            const platform::PlistValue& wares = triggers.at(i).get("shopItems");
            // A shop is counted only when its shopItems is a non-empty dict.
            shops += wares.isDict() && wares.size() > 0;
            for (size_t w = 0; wares.isDict() && w < wares.size(); ++w) {
                const platform::PlistValue& ware = wares.at(w);
                const std::string type = ware.getString("itemType");
                // A custom ware carries its own price; any other ware's price is looked up by its
                // type in the catalogue.
                const int price = type == "custom" ? ware.getInt("price") : catalogue.get(type).getInt("price");
                EXPECT_GT(price, 0) << file << " sells " << type << " for nothing";
            }
        }
    }
    EXPECT_GT(shops, 0) << "no level has a shop";
}

}  // namespace
}  // namespace glimward::test
