// The shell screens on a running director: the loading scene's hand-over from the level loader,
// the title menu and its backdrop, the save-slot screens, the level map and the end panel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "AppDelegate.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItem.h"
#include "menus/CCMenuItemLabel.h"
#include "menus/CCMenuItemSprite.h"
#include "nodes/CCParallaxNode.h"
#include "CCParticleBatchNodeQuad.h"
#include "CCParticleSystemQuadExtra.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "transitions/CCTransition.h"
#include "CreateSaveScene.h"
#include "DirectorGL.h"
#include "EndLevelLayer.h"
#include "GameManager.h"
#include "LevelScene.h"
#include "LoadingScene.h"
#include "MVAlertLayer.h"
#include "MenuScene.h"
#include "MenuSceneBackground.h"
#include "base/NSAutoreleasePool.h"
#include "ParticleBlock.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "ProgressHUD.h"
#include "SaveSelectScene.h"
#include "SaveTestHome.h"
#include "ShellGLTest.h"
#include "TextField.h"
#include "platform/ImageDecoder.h"

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

// Returns the first direct child, in the children array's order, that casts to T. Grandchildren
// are not searched. A null parent or a node with no children array gives null.
template <class T>
T* childOfKind(CCNode* parent) {
    if (!parent || !parent->children()) return nullptr;
    for (NSObject* child : *parent->children())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// Counts direct children only. A null node or a node with no children array counts as zero.
int childCount(CCNode* node) { return node && node->children() ? static_cast<int>(node->children()->count()) : 0; }

// The generated bundle in a folder of links, where a test may put files of its own.
class ShellBundle {
public:
    // mkdtemp rewrites the XXXXXX part of the pattern in place, so the pattern must be a writable
    // array and not a string literal. Only the top level of the generated bundle is linked,
    // because directory_iterator does not descend into subfolders.
    ShellBundle() {
        char pattern[] = "/tmp/glimward-shell-XXXXXX";
        dir_ = mkdtemp(pattern);
        for (const fs::directory_entry& entry : fs::directory_iterator(GLIMWARD_BUNDLE_DIR))
            fs::create_symlink(entry.path(), dir_ / entry.path().filename());
    }
    // remove_all deletes the links themselves, not the files they point to, so the generated
    // bundle is left as it was.
    ~ShellBundle() { fs::remove_all(dir_); }
    std::string path() const { return dir_.string(); }
    // The link is removed first, so the new text lands in a fresh file in the temporary folder
    // rather than being written through the link into the generated bundle. The temporary ofstream
    // is flushed and closed at the end of the statement, before anything reads the file.
    void replace(const std::string& name, const std::string& text) const {
        fs::remove(dir_ / name);
        std::ofstream(dir_ / name) << text;
    }

private:
    fs::path dir_;
};

// Wraps one top-level plist value in the XML prolog and the plist element, giving a whole file for
// ShellBundle::replace.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// bundle_ is built with the fixture, before SetUp runs, so the shell starts on the linked copy.
// Files a test replaces are therefore read from that copy in place of the generated ones.
class ShellScreensTest : public ShellGLTest {
protected:
    void SetUp() override { ASSERT_TRUE(startShell(bundle_.path(), true)); }
    // startLoading and the map's onPlay register a loading scene with the app. It is dropped here,
    // before the base teardown, so it does not outlive this test's director.
    void TearDown() override {
        AppDelegate::get()->setLoadingScene(nullptr);
        ShellGLTest::TearDown();
    }
    // Runs the scene at once: one frame puts it in place, the next runs its schedules.
    void run(CCScene* scene) {
        ASSERT_TRUE(scene);
        director_->replaceScene(scene);
        frames(2);
    }
    // Frames as the run loop makes them: each one ends by draining the autorelease pool.
    LoadingLayer* startLoading(const std::string& level) {
        // sceneWithLevel may return null. In that case null is registered, run fails its
        // assertion, and the caller gets null.
        LoadingScene* scene = LoadingScene::sceneWithLevel(level);
        AppDelegate::get()->setLoadingScene(scene);
        run(scene);
        return scene ? scene->layer() : nullptr;
    }
    // The level loader has reported; the main thread has not ticked since.
    static void waitForReport(LoadingLayer* layer) {
        // Asserts that the loader has started at all. waitForLoader then blocks without running a
        // frame, so the report is still pending when the test next calls frames.
        ASSERT_TRUE(layer->playScene());
        layer->playScene()->playLayer()->waitForLoader();
    }
    // Sends touches-ended with an empty set and no event, so the layer's reaction does not depend
    // on where a finger was.
    static void touch(CCLayer* layer) { layer->ccTouchesEnded(NSSet{}, nullptr); }

    ShellBundle bundle_;
    SaveTestHome home_;
};

// ---- loading scene ----

TEST_F(ShellScreensTest, ALevelLoadedBeforeTheEntryFadeEndsNeverShowsTheOverlay) {
    AppDelegate* app = AppDelegate::get();
    app->setReadyToLoad(false);  // the report alone is under test: nothing is built
    app->createHUD();
    ASSERT_TRUE(app->HUD());
    // Without an earlier report, the end of the entry fade shows the HUD. With levelLoaded called
    // first, it stays hidden. hide(false) resets the HUD before each pass.
    for (bool reportFirst : {false, true}) {
        app->HUD()->hide(false);
        LoadingLayer* layer = LoadingLayer::layerWithLevel("Level001.plist");
        if (reportFirst) layer->levelLoaded();
        layer->onEnterTransitionDidFinish();
        EXPECT_EQ(app->HUD()->isShown(), !reportFirst) << "reported first: " << reportFirst;
    }
    // Carried over by a tick, the report still keeps it hidden.
    app->HUD()->hide(false);
    // Here the load reports success and then failure, and a tick handles both. alreadyDone
    // confirms the tick took the report before the fade ends.
    LoadingLayer* layer = LoadingLayer::layerWithLevel("Level001.plist");
    layer->levelLoaded();
    layer->loadingFailed();
    layer->tick(0);
    EXPECT_TRUE(layer->alreadyDone());
    layer->onEnterTransitionDidFinish();
    EXPECT_FALSE(app->HUD()->isShown());
    // Balances createHUD above, so the HUD does not carry into the next test.
    app->releaseHUD();
}

TEST_F(ShellScreensTest, TheSplashHidesTheTitleBackdropUntilTheLevelIsIn) {
    AppDelegate::get()->setReadyToLoad(false);  // the screen alone is under test: nothing is built
    // readyToLoad is false, so the tick never starts the loader. The splash stays up until
    // levelLoaded is called by hand.
    LoadingLayer* layer = startLoading("Level001.plist");
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->backdrop());
    ASSERT_TRUE(layer->splash());
    EXPECT_FALSE(layer->backdrop()->visible()) << "the splash covers the whole screen";
    // What the player sees is the same: the splash hides the cave anyway.
    director_->drawScene();
    // The frame is read once with the backdrop hidden and once with it shown. Identical pixels
    // mean no part of the backdrop shows through the splash.
    platform::Image without, with;
    ASSERT_TRUE(gl_->window().readPixels(without));
    layer->backdrop()->setVisible(true);
    director_->drawScene();
    ASSERT_TRUE(gl_->window().readPixels(with));
    EXPECT_TRUE(without.pixels == with.pixels) << "the splash is opaque and covers the backdrop";
    layer->backdrop()->setVisible(false);
    // Once the splash goes, "Touch to continue" stands over the cave.
    layer->levelLoaded();
    frames(1);
    EXPECT_EQ(layer->splash(), nullptr);
    EXPECT_TRUE(layer->backdrop()->visible());
    // Puts back the flag cleared at the start of the test.
    AppDelegate::get()->setReadyToLoad(true);
}

// The loading screen draws no backdrop under the splash, so the splash must stay opaque.
TEST_F(ShellScreensTest, TheSplashPicturesAreOpaque) {
    for (const char* name : {"Default.png", "Default-hd.png"}) {
        SCOPED_TRACE(name);
        platform::Image picture;
        ASSERT_TRUE(platform::decodeImageFile(std::string(GLIMWARD_BUNDLE_DIR) + "/" + name, picture));
        ASSERT_FALSE(picture.pixels.empty());
        size_t seeThrough = 0;
        // Reads the alpha byte of each four-byte RGBA pixel, at indices 3, 7, 11 and so on. For
        // example, an 8-byte image of two pixels is checked at bytes 3 and 7. Any value below 255
        // counts as see-through.
        for (size_t i = 3; i < picture.pixels.size(); i += 4) seeThrough += picture.pixels[i] != 255;
        EXPECT_EQ(seeThrough, 0u);
    }
}

TEST_F(ShellScreensTest, ATouchStartsPlayOnlyAfterTheTickThatFollowsTheReport) {
    LoadingLayer* layer = startLoading("Level001.plist");
    ASSERT_TRUE(layer);
    // The two frames in run already let the tick start the load and clear the ready flag.
    EXPECT_TRUE(layer->loadingLevel());
    EXPECT_FALSE(AppDelegate::get()->readyToLoad()) << "the tick consumes the flag";
    waitForReport(layer);
    // The report is still waiting for a tick, so this touch finds a layer that is still loading
    // and does nothing. The frame that follows takes the report and shows the prompt.
    touch(layer);
    frames(1);
    ASSERT_EQ(childOfKind<LoadingLayer>(director_->runningScene()), layer) << "a touch before the tick is ignored";
    EXPECT_EQ(layer->loadingInfo()->string(), "Touch to continue");
    EXPECT_FALSE(layer->isLoading());

    // The second touch removes the layer from its parent, which may free it. The extra retain
    // keeps it alive for the parent check and is dropped right after.
    layer->retain();
    touch(layer);
    EXPECT_EQ(layer->parent(), nullptr);
    layer->release();
    EXPECT_FALSE(AppDelegate::get()->paused());
    // The change of scene starts on the next frame, as a fade lasting half a second.
    frames(1);
    auto* fade = dynamic_cast<CCTransitionFade*>(director_->runningScene());
    ASSERT_TRUE(fade);
    EXPECT_FLOAT_EQ(fade->duration(), 0.5f);
}

TEST_F(ShellScreensTest, ALoadedLevelLeavesTheMapAndTitlePicturesToTheScreensThatShowThem) {
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    // The backdrop's texture key is its image name plus the .pvr.ccz extension.
    const std::string backdrop = std::string(MenuSceneBackground::kTitleBackdropImage) + ".pvr.ccz";
    struct Case {
        const char* level;
        bool keepsBackdrop;  // the level's own background is the title's cave
    };
    // A level drawn over the title's own cave.
    bundle_.replace("LevelOverCave.plist",
                    plist("<dict><key>levelSize</key><string>{960, 640}</string><key>playerSpawn</key>"
                          "<string>{100, 100}</string><key>settings</key><dict><key>bgImage</key>"
                          "<string>bgCave</string></dict></dict>"));
    // Level001 draws its own background, while LevelOverCave uses bgCave. Only the second should
    // keep the title's backdrop texture after the load.
    for (const Case& c : {Case{"Level001.plist", false}, Case{"LevelOverCave.plist", true}}) {
        SCOPED_TRACE(c.level);
        // The map picture is put back on each pass, so its removal by the load is checked every
        // time.
        ASSERT_TRUE(textures->addImage(LevelScene::kMapPicture));
        LoadingLayer* layer = startLoading(c.level);
        ASSERT_TRUE(layer);
        // Keeps the texture object itself. After the load, the key either maps to this same object
        // or no longer does.
        CCTexture2D* shown = textures->textureForKey(backdrop);
        ASSERT_TRUE(shown) << "the loading screen shows the title's backdrop";
        waitForReport(layer);
        frames(1);
        EXPECT_EQ(layer->loadingInfo()->string(), "Touch to continue");
        EXPECT_EQ(textures->textureForKey(LevelScene::kMapPicture), nullptr);
        EXPECT_EQ(textures->textureForKey(backdrop) == shown, c.keepsBackdrop);
        // The backdrop sprite is still on screen, so the texture it holds must still have a live
        // GL name even after the cache has let it go.
        EXPECT_NE(shown->name(), 0u) << "the backdrop still on screen keeps its texture";
        // Tears down between passes: an empty scene replaces the loading one, the pool is drained,
        // and the registered loading scene is dropped. The second case then starts from nothing.
        frames(1);
        director_->replaceScene(CCScene::node());
        frames(1);
        NSAutoreleasePool::currentPool()->drain();
        AppDelegate::get()->setLoadingScene(nullptr);
    }
}

TEST_F(ShellScreensTest, TheNextLevelWaitsForTheOldTeardown) {
    AppDelegate::get()->setReadyToLoad(false);
    LoadingLayer* layer = startLoading("Level001.plist");
    // While readyToLoad is false, five frames pass without the loader starting or a play scene
    // being made.
    frames(5);
    EXPECT_FALSE(layer->loadingLevel());
    EXPECT_EQ(layer->playScene(), nullptr);
    AppDelegate::get()->setReadyToLoad(true);
    frames(1);
    EXPECT_TRUE(layer->loadingLevel());
    EXPECT_FALSE(AppDelegate::get()->readyToLoad());
    // Waits for the loader this test started, so it has finished before teardown.
    waitForReport(layer);
}

TEST_F(ShellScreensTest, AFailedLoadAndATouchReturnToTheMapWithoutATransition) {
    // The load of this level fails. The loader still reports, and the next frame's tick shows the
    // failure at full opacity.
    LoadingLayer* layer = startLoading("Level999.plist");
    waitForReport(layer);
    frames(1);
    EXPECT_TRUE(layer->hasFailed());
    EXPECT_EQ(layer->loadingInfo()->string(), "Loading Failed");
    EXPECT_EQ(layer->loadingInfo()->opacity(), 255);
    touch(layer);
    frames(1);
    // A failed load goes straight to the map with no transition scene, so LevelScene is a direct
    // child of the running scene.
    CCScene* running = director_->runningScene();
    EXPECT_EQ(dynamic_cast<CCTransitionScene*>(running), nullptr);
    EXPECT_TRUE(childOfKind<LevelScene>(running));
    EXPECT_TRUE(AppDelegate::get()->readyToLoad()) << "the given-up level's teardown allows the next";
}

// ---- title menu and backdrop ----

TEST_F(ShellScreensTest, TheTitleAlwaysStartsWithNoSlotLoaded) {
    // A slot is made current on purpose. Building the title must reset it to zero.
    game_->setCurrentSaveGame(2);
    MenuScene* menu = MenuScene::node();
    ASSERT_TRUE(menu);
    EXPECT_EQ(game_->currentSaveGame(), 0);
    ASSERT_TRUE(menu->menuBackground());
    EXPECT_EQ(menu->menuBackground()->parent(), menu);
    EXPECT_EQ(menu->menuBackground()->zOrder(), 0);
}

TEST_F(ShellScreensTest, TheBackdropKeepsItsSheetsInPlaceAndTheSharedOnesLoaded) {
    // This level's sheets are CaveSheet (types bg and B3) and CommonSheet_01 (type mg). One block
    // sits on the bg sheet, which is never drawn.
    bundle_.replace("LevelCave.plist", plist(R"(<dict>
  <key>sheetContainer</key><dict>
    <key>a</key><dict><key>texture</key><string>CaveSheet</string><key>type</key><string>bg</string></dict>
    <key>b</key><dict><key>texture</key><string>CaveSheet</string><key>type</key><string>B3</string></dict>
    <key>c</key><dict><key>texture</key><string>CommonSheet_01</string><key>type</key><string>mg</string></dict>
  </dict>
  <key>blockContainer</key><dict>
    <key>drawnNowhere</key><dict><key>type</key><string>block</string><key>texture</key><string>cave_rock.png</string>
      <key>spriteSheet</key><string>CaveSheet</string><key>sheetType</key><string>bg</string></dict>
  </dict></dict>)"));
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    platform::PlistValue loaded = platform::PlistValue::dict();
    // Loads three sheets and records them as currently loaded, as a level played before the title
    // would leave them.
    for (const char* sheet : {"FireflySheet", "CommonSheet_01", "lightSheet"}) {
        ASSERT_TRUE(textures->addImage(std::string(sheet) + ".pvr.ccz")) << sheet;
        loaded.set(sheet, platform::PlistValue::string(sheet));
    }
    game_->setCurrentlyLoaded(loaded);

    MenuSceneBackground* backdrop = MenuSceneBackground::createMenuSceneBackground(0);
    ASSERT_TRUE(backdrop);
    // FireflySheet is not among the sheets the backdrop declares, so building the backdrop evicts
    // it. CommonSheet_01 and lightSheet stay in the cache, and CaveSheet is added to the record.
    EXPECT_EQ(textures->textureForKey("FireflySheet.pvr.ccz"), nullptr) << "the old level's sheet is unloaded";
    EXPECT_TRUE(textures->textureForKey("CommonSheet_01.pvr.ccz"));
    EXPECT_TRUE(textures->textureForKey("lightSheet.pvr.ccz"));
    EXPECT_TRUE(game_->currentlyLoaded().find("CaveSheet"));

    // A bg sheet's batch is still created and can be looked up, but it has no parent. B3 goes into
    // the action layer at z 30, and mg goes under the middle parallax.
    CCSpriteBatchNode* bg = backdrop->getSpriteBatchNode("CaveSheet", "bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->parent(), nullptr) << "a bg sheet is never drawn";
    CCSpriteBatchNode* b3 = backdrop->getSpriteBatchNode("CaveSheet", "B3");
    ASSERT_TRUE(b3);
    EXPECT_EQ(b3->parent(), backdrop->actionLayer());
    EXPECT_EQ(b3->zOrder(), 30);
    CCSpriteBatchNode* mg = backdrop->getSpriteBatchNode("CommonSheet_01", "mg");
    ASSERT_TRUE(mg);
    EXPECT_EQ(mg->parent(), static_cast<CCNode*>(backdrop->middleParallax()));
    // A type the level never declares gets no batch.
    EXPECT_EQ(backdrop->getSpriteBatchNode("CommonSheet_01", "F1"), nullptr);
}

TEST_F(ShellScreensTest, BackdropBlocksTakeTheirLightsShadesAndParticleColours) {
    MenuSceneBackground* backdrop = MenuSceneBackground::createMenuSceneBackground(0);
    ASSERT_TRUE(backdrop);
    auto dict = [](std::initializer_list<std::pair<const char*, platform::PlistValue>> entries) {
        platform::PlistValue d = platform::PlistValue::dict();
        for (const auto& e : entries) d.set(e.first, e.second);
        return d;
    };
    using V = platform::PlistValue;
    // The opacity of 1.5 is above range and ends up as 255. The red of 0.5 gives 127, since 0.5 ×
    // 255 = 127.5 is truncated, and a green of 1 gives 255.
    const V lit = dict({{"texture", V::string("cave_rock.png")}, {"spriteSheet", V::string("CaveSheet")},
                        {"sheetType", V::string("B2")}, {"isLight", V::boolean(true)}, {"opacity", V::real(1.5)},
                        {"red", V::real(0.5)}, {"green", V::real(1)}, {"blue", V::real(0)}});
    auto* light = dynamic_cast<Block*>(backdrop->createBlock("block", lit));
    ASSERT_TRUE(light);
    EXPECT_EQ(light->opacity(), 255);
    EXPECT_EQ(light->color().r, 127);
    EXPECT_EQ(light->color().g, 255);
    EXPECT_EQ(light->parent(), backdrop->getSpriteBatchNode("CaveSheet", "B2"));

    // darken overrides the light's colour with a flat grey of 125 on every channel.
    V shaded = lit;
    shaded.set("darken", V::integer(1));
    auto* dark = dynamic_cast<Block*>(backdrop->createBlock("block", shaded));
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->color().r, 125);
    EXPECT_EQ(dark->color().g, 125);
    EXPECT_EQ(dark->color().b, 125);

    // The start colour comes from a space-separated string. A red of 300 comes out as 44, which is
    // 300 − 256, so the test expects the value to wrap.
    const V dust = dict({{"texture", V::string("caveDust.plist")}, {"startColor", V::string("300 20 5")}});
    auto* particles = dynamic_cast<ParticleBlock*>(backdrop->createBlock("particle", dust));
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles->type(), MenuSceneBackground::kParticleBlockType);
    ASSERT_TRUE(particles->particleSystem());
    bool inNode2 = false;
    // Walks up from the particle system through every ancestor, because the system may sit below
    // particleNode2 at any depth.
    for (CCNode* node = particles->particleSystem(); node; node = node->parent())
        inNode2 |= node == static_cast<CCNode*>(backdrop->particleNode2());
    EXPECT_TRUE(inNode2);
    const ccColor4F start = particles->particleSystem()->startColor();
    EXPECT_NEAR(start.r * 255, 44, 0.5);
    EXPECT_NEAR(start.g * 255, 20, 0.5);
    EXPECT_NEAR(start.b * 255, 5, 0.5);
}

// ---- save screens ----

platform::PlistValue summary(int health, const std::string& name) {
    // Builds the per-slot summary the save screen reads: a health value and a save name.
    platform::PlistValue s = platform::PlistValue::dict();
    s.set("health", platform::PlistValue::integer(health));
    s.set("saveName", platform::PlistValue::string(name));
    return s;
}

TEST_F(ShellScreensTest, SlotSummariesShowHeartPiecesAndFitTheName) {
    platform::PlistValue saves = platform::PlistValue::dict();
    saves.set("save_001", summary(12, "Ansa"));
    saves.set("save_002", summary(3, "Brannoch"));
    game_->setSavesContainer(saves);
    SaveSelectScene* screen = SaveSelectScene::node();
    ASSERT_TRUE(screen);
    CCSpriteFrame* heart = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("heartPiece_interface.png");
    ASSERT_TRUE(heart);
    // The array is indexed by slot number 1 to 3, so entry 0 stays unused.
    int hearts[4] = {};
    int newGames = 0;
    for (NSObject* child : *screen->infoContainer()->children()) {
        auto* sprite = dynamic_cast<CCSprite*>(child);
        if (auto* label = dynamic_cast<CCLabelBMFont*>(child)) {
            if (label->string() == "New Game") {
                ++newGames;
                continue;
            }
            const float width = label->contentSize().width;
            // A name wider than 100 units is scaled down to exactly 100. For example, a width of
            // 160 gives a scale of 0.625. Narrower names keep a scale of 1.
            EXPECT_FLOAT_EQ(label->scale(), width > 100 ? 100 / width : 1.0f) << label->string();
        } else if (sprite && sprite->isFrameDisplayed(heart)) {
            // A heart sprite is credited to a slot when it lies within 30 units of that slot's y
            // position.
            for (int slot = 1; slot <= 3; ++slot)
                if (std::abs(sprite->position().y - screen->savePos(slot).y) < 30) ++hearts[slot];
        }
    }
    // Slot 1's health of 12 draws three heart pieces, and slot 2's health of 3 draws none. The
    // empty third slot is the only "New Game" label.
    EXPECT_EQ(hearts[1], 3);
    EXPECT_EQ(hearts[2], 0);
    EXPECT_EQ(newGames, 1);
    EXPECT_GT(screen->savePos(1).y, screen->savePos(2).y) << "slot 1 is on top";
}

TEST_F(ShellScreensTest, DeleteModeAsksFirstAndStaysAfterDeleting) {
    game_->createNewSaveInSlot(1, "Ansa");
    game_->setCurrentSaveGame(0);  // as the title leaves it
    ASSERT_TRUE(game_->getSaveInfo(1));
    CCScene* scene = SaveSelectScene::scene();
    run(scene);
    SaveSelectScene* screen = childOfKind<SaveSelectScene>(scene);
    ASSERT_TRUE(screen);
    screen->toggleDelete(nullptr);
    EXPECT_TRUE(screen->inDeleteMode());
    EXPECT_TRUE(screen->deleteMenu()->visible());
    EXPECT_FALSE(screen->normalMenu()->visible());
    int deletes = 0;
    // The static_cast assumes every child of the delete container is a CCLabelBMFont.
    for (NSObject* child : *screen->deleteContainer()->children())
        if (static_cast<CCLabelBMFont*>(child)->string() == "Delete") ++deletes;
    EXPECT_EQ(deletes, 3);

    // The first pass answers with button 1, which keeps the save. The second answers with button
    // 2, which deletes it. The screen stays in delete mode after either answer. The frame after
    // each answer lets the alert close before the next one opens.
    for (bool yes : {false, true}) {
        screen->onDelete(screen->deleteMenu()->getChildByTag(1));
        MVAlertLayer* alert = childOfKind<MVAlertLayer>(director_->runningScene());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->pParent(), static_cast<MVAlertLayerProtocol*>(screen));
        EXPECT_EQ(screen->activeSave(), 1);
        EXPECT_TRUE(game_->getSaveInfo(1)) << "nothing is deleted before the answer";
        yes ? alert->onBtn2() : alert->onBtn1();
        EXPECT_EQ(game_->getSaveInfo(1) == nullptr, yes);
        EXPECT_TRUE(screen->inDeleteMode());
        frames(1);
    }
    // Deleting removes the slot's file from the save home, not just the entry in memory.
    EXPECT_FALSE(home_.exists(GameManager::slotFileName(1)));
}

TEST_F(ShellScreensTest, TheNameFieldTakesTextBackspaceAndReturn) {
    // The name screen's sprite frames are loaded first, since building it uses frames from this
    // sheet.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("MenuSheet.plist");
    CCScene* scene = CreateSaveScene::sceneWithNewSaveNumber(2);
    run(scene);
    CreateSaveScene* screen = childOfKind<CreateSaveScene>(scene);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(AppDelegate::get()->allowRotation());
    TextField* field = screen->contentView();
    EXPECT_EQ(TextField::firstResponder(), field) << "the focus comes when the entry has finished";
    // "Ab1-" is refused as a whole, so the text does not become "Ab1". Then "Ab1" and "xyz9876"
    // are accepted, making ten characters, and "Q" is refused at that length.
    field->insertText("Ab1-");
    field->insertText("Ab1");
    field->insertText("xyz9876");
    field->insertText("Q");
    EXPECT_EQ(field->text(), "Ab1xyz9876");
    // Each backspace removes one character from the end, so "Ab1xyz9876" loses "76".
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "Ab1xyz98");
    // Return gives up the focus and creates save 2 under the typed name, before any frame runs.
    field->returnKey();
    EXPECT_EQ(TextField::firstResponder(), nullptr);
    ASSERT_TRUE(game_->getSaveInfo(2));
    EXPECT_EQ(game_->getSaveInfo(2)->getString("saveName"), "Ab1xyz98");
    frames(1);
    auto* fade = dynamic_cast<CCTransitionFade*>(director_->runningScene());
    ASSERT_TRUE(fade);
    // Sixty frames let the fade finish, and the name screen's teardown re-enables rotation.
    frames(60);
    EXPECT_TRUE(childOfKind<LevelScene>(director_->runningScene()));
    EXPECT_TRUE(AppDelegate::get()->allowRotation()) << "the name screen's teardown turns rotation back on";
}

// ---- level map ----

std::string definitions(int levels) {
    // Each level gets a three-digit key, a start point and two bend points. For example, level 2
    // gets Start {200, 100}, point1 {230, 160} and point2 {270, 160}. key has room for three
    // digits and the terminator.
    std::string body = "<dict><key>Levels</key><dict>";
    for (int i = 1; i <= levels; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%03d", i);
        body += std::string("<key>") + key + "</key><dict><key>Start</key><string>{" + std::to_string(100 * i) +
                ", 100}</string><key>point1</key><string>{" + std::to_string(100 * i + 30) +
                ", 160}</string><key>point2</key><string>{" + std::to_string(100 * i + 70) + ", 160}</string></dict>";
    }
    return plist(body + "</dict></dict>");
}

TEST_F(ShellScreensTest, TheMapShowsAtMostFiveLevelsWithTheirPaths) {
    struct Case { int levels, buttons, paths; };
    // With 3 levels there are 3 buttons and 2 paths joining them. With 8 levels the map caps at 5
    // buttons and 4 paths. With 0 levels the map is empty.
    for (const Case& c : {Case{3, 3, 2}, {8, 5, 4}, {0, 0, 0}}) {
        bundle_.replace("mapDefinitions.plist", definitions(c.levels));
        LevelScene* map = LevelScene::node();
        ASSERT_TRUE(map);
        int buttons = 0;
        // Tags 1 to 8 are probed, so any button past the fifth would be counted.
        for (int level = 1; level <= 8; ++level) buttons += map->menu()->getChildByTag(level) != nullptr;
        EXPECT_EQ(buttons, c.buttons) << c.levels << " levels";
        EXPECT_EQ(map->menu()->getChildByTag(LevelScene::kTagTestLevelN), nullptr) << "no developer setting";
        // Each path bends over 100 units and more: a dot every 10 units of it.
        const int dots = childCount(map->batchNode());
        EXPECT_GE(dots, c.paths * 8) << c.levels;
        EXPECT_LE(dots, c.paths * 20) << c.levels;
        // With eight levels, buttons 3 to 5 show the LevelBtn3 frame.
        if (c.levels == 8) {
            CCSpriteFrame* third = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("LevelBtn3_001.png");
            for (int level : {3, 4, 5}) {
                auto* item = dynamic_cast<CCMenuItemSprite*>(map->menu()->getChildByTag(level));
                ASSERT_TRUE(item);
                EXPECT_TRUE(static_cast<CCSprite*>(item->normalImage())->isFrameDisplayed(third)) << level;
            }
        }
    }
}

TEST_F(ShellScreensTest, ALevelButtonStartsTheLoadingSceneForItsLevel) {
    LevelScene* map = LevelScene::node();
    ASSERT_TRUE(map);
    game_->setLevelURLN("file:///nowhere/level.plist");
    AppDelegate::get()->setReadyToLoad(false);
    CCMenuItemFont* testButton = CCMenuItemFont::itemFromString("N");
    testButton->setTag(LevelScene::kTagTestLevelN);
    map->onPlay(testButton);
    EXPECT_EQ(game_->currentLevel(), 101);
    EXPECT_EQ(game_->currentURL(), "file:///nowhere/level.plist");
    // onPlay sets the ready flag again and registers a loading scene, even though it was cleared
    // before the call.
    EXPECT_TRUE(AppDelegate::get()->readyToLoad());
    ASSERT_TRUE(AppDelegate::get()->loadingScene());

    // The first onPlay already left this map, so a second press on it changes nothing. A freshly
    // built map is needed to start level 1.
    map->onPlay(map->menu()->getChildByTag(1));
    EXPECT_EQ(game_->currentLevel(), 101) << "the map leaves once";
    LevelScene* again = LevelScene::node();
    ASSERT_TRUE(again);
    again->onPlay(again->menu()->getChildByTag(1));
    EXPECT_EQ(game_->currentLevel(), 1);
    LoadingScene* loading = AppDelegate::get()->loadingScene();
    ASSERT_TRUE(loading);
    // After three frames a fade is running. The wait then lets the loader finish before teardown.
    frames(3);
    EXPECT_TRUE(dynamic_cast<CCTransitionFade*>(director_->runningScene()));
    ASSERT_TRUE(loading->layer()->playScene());
    loading->layer()->playScene()->playLayer()->waitForLoader();
}

// ---- end panel ----

TEST_F(ShellScreensTest, TheEndPanelShowsButtonsStatuesAndFirefliesAndRecordsProgress) {
    game_->createNewSaveInSlot(1, "Ansa");
    game_->clearLevelSpecificValues();
    // Three statues are placed on the level, and only the first and third are registered as found.
    for (const char* statue : {"statueA", "statueB", "statueC"}) game_->addToLevelStatues(statue);
    game_->registerEvent("statueA");
    game_->registerEvent("statueC");
    game_->setCollectedFireflies(7);
    game_->setFirefliesOnLevel(9);
    // The level just played, 2, is below the last completed level, 4, so building the panel leaves
    // both completion records at 4.
    game_->setLastLevelCompleted(4);
    game_->setCurrentLevel(2);

    EndLevelLayer* panel = EndLevelLayer::initEndLevelLayer();
    ASSERT_TRUE(panel);
    EXPECT_EQ(childCount(panel->menu()), 3);
    EXPECT_EQ(game_->lastLevelCompleted(), 4);
    EXPECT_EQ(game_->highestLevelCompleted(), 4);
    ASSERT_EQ(panel->silhouettes().size(), 3u);
    ASSERT_EQ(panel->foundStatues().size(), 3u);
    EXPECT_TRUE(panel->foundStatues()[0]);
    EXPECT_FALSE(panel->foundStatues()[1]);
    EXPECT_TRUE(panel->foundStatues()[2]);
    // The statue that was not found is drawn as a black silhouette.
    EXPECT_EQ(panel->silhouettes()[1]->color().r, 0);
    const float left = panel->mainArea()->position().x;
    const float w = panel->silhouettes()[0]->contentSize().width;
    // The first silhouette sits 20 units inside the main area's left edge, and the third 20 units
    // inside its right edge, each placed by its centre.
    EXPECT_FLOAT_EQ(panel->silhouettes()[0]->position().x, left + 20 + w / 2);
    EXPECT_FLOAT_EQ(panel->silhouettes()[2]->position().x, left + panel->bgWidth() - 20 - w / 2);
    bool fireflies = false;
    for (NSObject* child : *panel->children())
        if (auto* label = dynamic_cast<CCLabelBMFont*>(child)) fireflies |= label->string() == "7/9";
    EXPECT_TRUE(fireflies);

    // Statue 1 pops in at once, statue 3 half a second later.
    CCScene* scene = CCScene::node();
    scene->addChild(panel);
    run(scene);
    CCSprite* first = panel->foundStatues()[0];
    CCSprite* third = panel->foundStatues()[2];
    // After 15 frames the first statue is fading in and the third has not started. After 55 frames
    // the first is fully shown and the third has begun.
    frames(15);
    EXPECT_GT(first->opacity(), 0);
    EXPECT_EQ(third->opacity(), 0);
    frames(40);
    EXPECT_EQ(first->opacity(), 255);
    EXPECT_GT(third->opacity(), 0);

    // The same records with current level 3 give a panel with two buttons instead of three.
    game_->setCurrentLevel(3);
    EndLevelLayer* later = EndLevelLayer::initEndLevelLayer();
    EXPECT_EQ(childCount(later->menu()), 2);
}

}  // namespace
}  // namespace glimward::test
