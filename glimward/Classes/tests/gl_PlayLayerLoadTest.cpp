/*
 * Tests level loading into the play layer on a 480x320 director, using a bundle made from fixture
 * levels. load() builds a PlayScene, retains it in scenes_, and draws frames until the layer's
 * loader reports loaded or failed. discardAll() releases those scenes and drains the pool. The
 * tests check the layer tree and z orders, HUD placement, loader-made textures drawn on the main
 * thread, where sheets, particle layers and level objects go, sheets freed between levels, and
 * failures. WeatherLevelTest reuses the same fixture to run a weather level frame by frame.
 */
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ActionButton.h"
#include "AppDelegate.h"
#include "Block.h"
#include "BlockTextArea.h"
#include "labels/CCLabelBMFont.h"
#include "CCLayerColorBlank.h"
#include "nodes/CCParallaxNode.h"
#include "CCParticleBatchNodeQuad.h"
#include "particles/CCParticleSystem.h"
#include "CCParticleSystemQuadExtra.h"
#include "textures/CCTextureCache.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteBatchNode.h"
#include "CCSpriteSheetPlus.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "base/NSAutoreleasePool.h"
#include "ControlLayer.h"
#include "DirectorGL.h"
#include "Firefly.h"
#include "LevelLabelShow.h"
#include "MVChatBubble.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "platform/LogCapture.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "Player.h"
#include "Projectile.h"
#include "CCCircleAlert.h"
#include "Lightning.h"
#include "WeatherEffectFalling.h"
#include "TriggerEventWeather.h"
#include "WeatherManager.h"
#include "TextArea.h"
#include "TestBundle.h"

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

// TEST_SOURCE_DIR comes from the build; every level fixture is read from this folder.
const fs::path kFixtures = fs::path(TEST_SOURCE_DIR) / "fixtures" / "levels";

class PlayLayerLoadTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        // Set before any scene loads, so level names resolve inside the fixture bundle.
        CCFileUtils::setBundlePath(bundle_.path());
        director_->runWithScene(CCScene::node());
        AppDelegate::get()->setPaused(false);
        // Set in both SetUp and TearDown, so a format changed by a load does not carry into the
        // next test.
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
    }
    void TearDown() override {
        discardAll();
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        // Emptying the frame cache and the font cache makes each test load its sheets and fonts
        // afresh.
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
    // Frames of the main thread until the loader has reported.
    PlayLayer::LoadOutcome loadFinished(PlayLayer* layer) {
        // drawUntil draws main-thread frames until the outcome leaves kLoading.
        drawUntil([layer] { return layer->loadOutcome() != PlayLayer::LoadOutcome::kLoading; });
        return layer->loadOutcome();
    }
    PlayScene* load(const std::string& level) {
        PlayScene* scene = PlayScene::sceneWithLevel(level);
        // Retained so the scene outlives pool drains until discardAll releases it.
        scene->retain();
        scenes_.push_back(scene);
        loadFinished(scene->playLayer());
        return scene;
    }
    // Every scene goes now, its loader joined.
    void discardAll() {
        for (PlayScene* scene : scenes_) scene->release();
        scenes_.clear();
        NSAutoreleasePool::currentPool()->drain();
    }

    TestBundle bundle_{{kFixtures}};
    std::vector<PlayScene*> scenes_;
};

TEST_F(PlayLayerLoadTest, ALevelLoadsOnTheLoaderThreadIntoTheLayerTree) {
    PlayLayer* layer = load("Level001.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    // Level001 divides into 18 sections.
    EXPECT_EQ(layer->totalSections(), 18);
    EXPECT_EQ(GameManager::sharedState()->playLayer(), layer);
    EXPECT_EQ(GameManager::sharedState()->firefliesOnLevel(), 2);

    struct Z {
        CCNode* node;
        CCNode* parent;
        int z;
    };
    // Each row gives a node, its expected parent and its z.
    const Z table[] = {
        {layer->parallax(), layer, -10},
        {layer->middleParallax(), layer, -5},
        {layer->actionLayer(), layer, 1},
        {layer->roundedLayer(), layer, 2},
        {layer->frontParallax(), layer, 10},
        {layer->controlLayer(), layer, 998},
        {layer->overlayLayer(), layer, 1000},
        {layer->infoTextBG(), layer->controlLayer(), 100},
        {layer->itemSheet(), layer->actionLayer(), 70},
        {layer->player(), layer->actionLayer(), 100},
        {layer->effectsSheet(), layer->actionLayer(), 110},
        {layer->tempEffectsSheet(), layer->actionLayer(), 110},
        {layer->blendedSheet(), layer->actionLayer(), 110},
        {layer->actionButton(), layer->actionLayer(), 1000},
        {layer->cameraTarget(), layer->actionLayer(), 0},
    };
    for (const Z& z : table) {
        ASSERT_NE(z.node, nullptr);
        EXPECT_EQ(z.node->parent(), z.parent) << z.node->description();
        EXPECT_EQ(z.node->zOrder(), z.z) << z.node->description();
    }
    CCLayerColor* info = layer->infoTextBG();
    // The 396x80 panel at (42, 210) covers x 42..438 and y 210..290.
    EXPECT_TRUE(CGSizeEqualToSize(info->contentSize(), CGSizeMake(396, 80)));
    EXPECT_EQ(info->color().r, 10);
    EXPECT_EQ(info->color().g, 10);
    EXPECT_EQ(info->color().b, 40);
    EXPECT_EQ(info->opacity(), 0);
    EXPECT_FALSE(info->visible());
    EXPECT_TRUE(CGPointEqualToPoint(info->position(), CGPointMake(42, 210)));
    // The panel stays clear of the HUD's top row, with the gold counter showing a four-digit total.
    ControlLayer* hud = layer->controlLayer();
    // A four-digit total widens the gold counter to a realistic worst case for the overlap check.
    hud->goldCounter()->setString("8888");
    const CGRect panel = info->boundingBox();
    EXPECT_FALSE(CGRectIntersectsRect(panel, hud->goldCounter()->boundingBox()));
    EXPECT_FALSE(CGRectIntersectsRect(panel, hud->itemButtonRect()));
    // (240, 280) and (50, 215) both lie inside 42..438 by 210..290.
    EXPECT_TRUE(CGRectContainsPoint(panel, CGPointMake(240, 320 - 40)) && CGRectContainsPoint(panel, CGPointMake(50, 215)))
        << "the info text's anchor and a 380-point text lie on the panel";
    EXPECT_EQ(layer->bgName(), "bgTestLevel.pvr.ccz");
    EXPECT_EQ(layer->introText(), "The Test Caves");
    EXPECT_TRUE(CGPointEqualToPoint(layer->player()->position(), CGPointMake(120, 64)));
    // Pools of 10 fire, 10 frost and 5 coin systems.
    EXPECT_EQ(layer->fireParticleContainer()->count(), 10u);
    EXPECT_EQ(layer->frostParticleContainer()->count(), 10u);
    EXPECT_EQ(layer->coinEffectContainer()->count(), 5u);
}

TEST_F(PlayLayerLoadTest, AFoundObjectsLabelStandsWholeOnTheHUDWhereverTheObjectShows) {
    PlayLayer* layer = load("Level001.plist")->playLayer();
    ControlLayer* hud = layer->controlLayer();
    CCNode* world = layer->actionLayer();
    ASSERT_TRUE(hud && world);
    // Shifting the action layer makes level and screen coordinates differ, so the label's
    // placement is really tested.
    world->setPosition(CGPointMake(-1500, -40));  // the camera somewhere along the level
    struct Case {
        const char* name;
        CGPoint screen;  // where the found object shows
        bool moved;
    };
    for (const Case& c : {Case{"at the left edge", {3, 100}, true}, {"at the right edge", {478, 100}, true},
                          {"near the top", {240, 300}, true}, {"in the middle", {240, 120}, false}}) {
        std::vector<NSObject*> before;
        for (std::uint32_t i = 0; i < hud->children()->count(); ++i) before.push_back(hud->children()->objectAtIndex(i));
        // The screen point is taken through world space into the action layer's space, giving the
        // level position that shows at c.screen.
        showLevelLabel(layer, "Checkpoint", world->convertToNodeSpace(hud->convertToWorldSpace(c.screen)));
        ASSERT_EQ(hud->children()->count(), before.size() + 1) << c.name;
        CCNode* label = nullptr;
        for (std::uint32_t i = 0; i < hud->children()->count(); ++i) {
            NSObject* child = hud->children()->objectAtIndex(i);
            // The label is the single HUD child that was not there before the call.
            if (std::find(before.begin(), before.end(), child) == before.end()) label = static_cast<CCNode*>(child);
        }
        ASSERT_NE(dynamic_cast<CCLabelBMFont*>(label), nullptr) << c.name;
        const CGPoint start = label->position();
        // The label starts away from the object's screen point only when it would otherwise cross
        // an edge; in the middle case it stays within 0.5.
        EXPECT_EQ(std::abs(start.x - c.screen.x) > 0.5f || std::abs(start.y - c.screen.y) > 0.5f, c.moved) << c.name;
        // Sets the label to its grown and risen state: scale 1, then 100 points up. Its box must
        // still be 480 wide at most and below 320, so a label that starts near the top has been
        // moved down.
        label->setScale(1);  // grown, and risen
        label->setPosition(CGPointMake(start.x, start.y + 100));
        const CGRect box = label->boundingBox();
        EXPECT_GE(box.origin.x, 0) << c.name;
        EXPECT_LE(box.origin.x + box.size.width, 480) << c.name;
        EXPECT_LE(box.origin.y + box.size.height, 320) << c.name;
        EXPECT_GT(box.size.width, 100) << c.name;
        label->removeFromParentAndCleanup(true);
    }
}

TEST_F(PlayLayerLoadTest, ATextureTheLoaderMadeDrawsOnTheMainThread) {
    PlayLayer* layer = load("Level001.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    CCScene* shown = CCScene::node();
    // The camera target's texture was made on the loader thread; drawing it checks that the main
    // thread can use it.
    CCSprite* square = CCSprite::spriteWithTexture(layer->cameraTarget()->texture());
    square->setScale(4);
    square->setPosition(CGPointMake(100, 100));
    shown->addChild(square);
    // The first draw runs the replacement and the second draws the new scene.
    director_->replaceScene(shown);
    director_->drawScene();
    director_->drawScene();
    // y is written as 320 - 100 to meet the pixel reader's row order at the sprite's GL y of 100.
    const platform::Rgba centre = gl_->pixel(100, 320 - 100);
    // bluesquare.png is a blue panel (#2f6fdc, shaded) on the black clear colour.
    EXPECT_GT(centre[2], 150);
    EXPECT_LT(centre[0], 80);
    EXPECT_GT(centre[2], centre[1] + 60);
}

TEST_F(PlayLayerLoadTest, InitLevelStartsPlayAndConnectsTheItemHooks) {
    PlayScene* scene = load("Level001.plist");
    PlayLayer* layer = scene->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    // loadMilliseconds stays negative until the first played frame.
    EXPECT_LT(scene->loadMilliseconds(), 0) << "no load time before the first played frame";
    platform::LogCapture log;
    scene->initLevel();
    director_->replaceScene(scene);
    director_->drawScene();
    director_->drawScene();
    director_->drawScene();
    // The load time is logged once, on the first played frame: load start to that frame.
    EXPECT_EQ(log.count("PlayScene: Level001.plist loaded in "), 1) << log.all();
    EXPECT_EQ(log.count("(load start to first played frame"), 1);
    EXPECT_GT(scene->loadMilliseconds(), 0);
    EXPECT_LT(scene->loadMilliseconds(), 60000);
    Player* player = layer->player();
    EXPECT_TRUE(player->activated());
    EXPECT_EQ(player->activeAnimation(), "idle1");
    // Level001 has no fadeEntry, so the player walks in and waits for that action's callback.
    EXPECT_TRUE(player->waitingForCallback()) << "the walk-in of a level without fadeEntry";
    const CGPoint centre = CGPointMake(layer->cameraPos().x + 240, layer->cameraPos().y + 160);
    // The camera position plus half the screen, (240, 160), is the view's centre, and the active
    // section window is built around it.
    EXPECT_EQ(layer->lastSection(), layer->sectionForPos(centre)) << "the window around the view's centre";
    ItemHooks& hooks = GameManager::sharedState()->itemManager()->hooks();
    ASSERT_TRUE(hooks.playerHealth);
    // The stored health is set to 12 and the player's update to 7; the hook reports 7.
    GameManager::sharedState()->setPlayerHealth(12);
    player->updatePlayerHealth(7);
    EXPECT_EQ(hooks.playerHealth(), 7);
    director_->replaceScene(CCScene::node());
    director_->drawScene();
    discardAll();
    // Once the level is discarded, the item hooks are empty again.
    EXPECT_FALSE(hooks.playerHealth) << "the hooks go with the level";
}

TEST_F(PlayLayerLoadTest, AZeroSizedLevelHasOneSection) {
    PlayLayer* layer = load("LevelNoSize.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    // A level without a size still gets one section, not zero.
    EXPECT_EQ(layer->totalSections(), 1);
}

TEST_F(PlayLayerLoadTest, LevelsThatCannotBePlayedFailOnceAndLeaveNoLayers) {
    for (const char* level : {"LevelEmpty.plist", "LevelBroken.plist", "LevelUnknownKind.plist", "LevelOversized.plist",
                              "LevelMissing.plist", "../LevelEmpty.plist"}) {
        platform::LogCapture log;
        PlayLayer* layer = load(level)->playLayer();
        // Joins the loader so nothing of this round outlives its log capture or discardAll.
        layer->waitForLoader();
        EXPECT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kFailed) << level;
        // A failed layer has no children, or an empty list of them.
        EXPECT_TRUE(layer->children() == nullptr || layer->children()->count() == 0) << level;
        EXPECT_EQ(layer->player(), nullptr) << level;
        EXPECT_FALSE(log.lines.empty()) << level << " says why";
        discardAll();
    }
}

TEST_F(PlayLayerLoadTest, LoadsDiscardedWhileTheMainThreadTicksEndCleanly) {
    platform::LogCapture quiet;
    for (int round = 0; round < 20; ++round) {
        // Every fourth round loads a level that fails.
        PlayScene* scene = PlayScene::sceneWithLevel(round % 4 == 3 ? "LevelUnknownKind.plist" : "Level001.plist");
        scene->retain();
        // Some are dropped mid-load, some after the report.
        for (int frame = 0; frame < round % 5; ++frame) {
            director_->drawScene();
        }
        if (round % 2 == 0) loadFinished(scene->playLayer());
        scene->release();
        NSAutoreleasePool::currentPool()->drain();
        director_->drawScene();
    }
    // After all 20 rounds, the game manager holds no play layer.
    EXPECT_EQ(GameManager::sharedState()->playLayer(), nullptr);
}

TEST_F(PlayLayerLoadTest, MeleeHitsCycleTheirPoolsAndStrongHitsBurstBigger) {
    PlayLayer* layer = load("Level001.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    // Hit i lands at x 10i. Eleven hits on a pool of 10: hit 10 (x 100) reuses system 0, and
    // system 1 still holds hit 1 at x 10.
    for (int hit = 0; hit < 11; ++hit) layer->playMeleeHit(0, CGPointMake(10.0f * hit, 50), 1);
    auto* first = static_cast<CCParticleSystem*>(layer->fireParticleContainer()->objectAtIndex(0));
    auto* second = static_cast<CCParticleSystem*>(layer->fireParticleContainer()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(first->position().x, 100) << "the eleventh hit reuses the first system";
    EXPECT_FLOAT_EQ(second->position().x, 10);

    struct Case {
        int type, strength;
        const char* frame;
        float scale;
    };
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Type 1 at strength 3 gives the frost burst at 1.5, type 1 at strength 2 the plain burst at
    // 1.0, and type 0 at strength 4 the fire burst at 1.5.
    for (const Case& c : {Case{1, 3, "hitBurstFrost_001.png", 1.5f},
                          {1, 2, "hitBurst_001.png", 1.0f},
                          {0, 4, "hitBurstFire_001.png", 1.5f}}) {
        layer->playMeleeHit(c.type, CGPointMake(200, 200), c.strength);
        // The newest burst is the last child added to the effects sheet.
        auto* burst = static_cast<CCSprite*>(layer->effectsSheet()->children()->lastObject());
        EXPECT_TRUE(burst->isFrameDisplayed(frames->spriteFrameByName(c.frame))) << c.frame;
        EXPECT_FLOAT_EQ(burst->scale(), c.scale) << c.frame;
        // Only x is checked, within 10 of the hit point.
        EXPECT_NEAR(burst->position().x, 200, 10);
    }
    CCSprite* hit = layer->playEffect("def_hit", CGPointMake(5, 5));
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->scale(), 0.9f);
}

TEST_F(PlayLayerLoadTest, CoinsCycleTheFiveSparklesInTheirColourAndAddGoldOneByOne) {
    PlayLayer* layer = load("Level001.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    struct Case { const char* coin; float r, g, b; };
    // Each coin kind sets one colour on both the start and the end colour; the gem shares the
    // 1-coin colour.
    const Case cases[] = {{"kItemCoin1", 0.25f, 1, 0.25f}, {"kItemCoin2", 0, 0.5f, 1}, {"kItemCoin5", 1, 0.5f, 0},
                          {"kItemGem", 0.25f, 1, 0.25f},   {"kItemCoin2", 0, 0.5f, 1}, {"kItemCoin5", 1, 0.5f, 0}};
    GameManager::sharedState()->addGoldToPlayer(10);
    const int shown = layer->controlLayer()->shownGold();
    // Coin i lands at x 10(i + 1) and uses sparkle i % 5. The sixth coin, at x 60, reuses sparkle
    // 0, and sparkle 1 keeps the second coin's x of 20.
    for (int coin = 0; coin < 6; ++coin) {
        layer->pickupCoinAtPosition(CGPointMake(10.0f * (coin + 1), 40), cases[coin].coin);
        auto* system = static_cast<CCParticleSystem*>(layer->coinEffectContainer()->objectAtIndex(uint32_t(coin % 5)));
        for (ccColor4F colour : {system->startColor(), system->endColor()}) {
            EXPECT_FLOAT_EQ(colour.r, cases[coin].r) << cases[coin].coin;
            EXPECT_FLOAT_EQ(colour.g, cases[coin].g) << cases[coin].coin;
            EXPECT_FLOAT_EQ(colour.b, cases[coin].b) << cases[coin].coin;
            EXPECT_FLOAT_EQ(colour.a, 1);
        }
    }
    auto* first = static_cast<CCParticleSystem*>(layer->coinEffectContainer()->objectAtIndex(0));
    auto* second = static_cast<CCParticleSystem*>(layer->coinEffectContainer()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(first->position().x, 60) << "the sixth coin reuses the first system";
    EXPECT_FLOAT_EQ(second->position().x, 20);
    // The shown gold rises by one for each coin, whatever the coin's kind.
    EXPECT_EQ(layer->controlLayer()->shownGold(), shown + 6) << "each coin adds one to the shown gold";
}

// The batches of the level sheets, in load order, as "name/type@z in parent".
std::vector<std::string> sheetPlacement(PlayLayer* layer) {
    std::vector<std::string> out;
    // spriteBatchArray keeps the sheets in the order the level loaded them.
    for (uint32_t i = 0; i < layer->spriteBatchArray()->count(); ++i) {
        auto* sheet = static_cast<CCSpriteSheetPlus*>(layer->spriteBatchArray()->objectAtIndex(i));
        CCNode* parent = sheet->parent();
        // Maps the parent to a short word. "nowhere" means the batch was never added to the tree.
        const char* where = parent == layer->actionLayer()      ? "action"
                            : parent == layer->middleParallax() ? "middle"
                            : parent == layer->frontParallax()  ? "front"
                            : parent == nullptr                 ? "nowhere"
                                                                : "other";
        out.push_back(sheet->sheetName() + "/" + sheet->sheetType() + "@" + std::to_string(sheet->zOrder()) + " in " +
                      where);
    }
    return out;
}

TEST_F(PlayLayerLoadTest, LevelSheetsGoIntoTheirLayersByType) {
    platform::LogCapture log;
    PlayLayer* layer = load("LevelSheetsFirst.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    EXPECT_EQ(sheetPlacement(layer), (std::vector<std::string>{
                                         "SheetShared/B1@50 in action",
                                         "SheetShared/F1@160 in action",
                                         "SheetFirstOnly/B2+@41 in action",
                                         "CommonSheet_01/B3@30 in action",
                                         "lightSheet/B4@20 in action",
                                         "SheetFirstOnly/mg@0 in middle",
                                         "SheetFirstOnly/bg@0 in nowhere",
                                     }));
    auto* shared = static_cast<CCSpriteSheetPlus*>(layer->spriteBatchArray()->objectAtIndex(0));
    auto* front = static_cast<CCSpriteSheetPlus*>(layer->spriteBatchArray()->objectAtIndex(1));
    auto* light = static_cast<CCSpriteSheetPlus*>(layer->spriteBatchArray()->objectAtIndex(4));
    EXPECT_EQ(shared->texture(), front->texture()) << "one texture, two batches";
    // The light sheet blends additively (destination GL_ONE); the shared sheet does not.
    EXPECT_EQ(light->blendFunc().dst, static_cast<GLenum>(GL_ONE));
    EXPECT_NE(shared->blendFunc().dst, static_cast<GLenum>(GL_ONE));
    // A sheet missing from the bundle logs at least one line, and the name that climbs out with
    // "../" logs exactly one.
    EXPECT_GE(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("SheetNotInBundle") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("../SheetShared") != std::string::npos; }),
              1);

    const std::string sharedName = "SheetShared", b1 = "B1", f1 = "F1", light_ = "light", none = "B9";
    const std::string effects = "effectsSheet";
    // A name with an unknown type gives null, "effectsSheet" gives the effects sheet whatever the
    // type, the "light" type gives the light batch, and a null name gives null.
    EXPECT_EQ(layer->getSpriteBatchNode(&sharedName, &f1), front);
    EXPECT_EQ(layer->getSpriteBatchNode(&sharedName, &none), nullptr);
    EXPECT_EQ(layer->getSpriteBatchNode(&effects, &b1), layer->effectsSheet());
    EXPECT_EQ(layer->getSpriteBatchNode(&sharedName, &light_), layer->lightBatchNode());
    EXPECT_EQ(layer->getSpriteBatchNode(nullptr, &b1), nullptr);
    CCSprite* tile = CCSprite::spriteWithSpriteFrameName("shared_tile.png");
    ASSERT_NE(tile, nullptr);
    // Adds the sprite to the matching sheet at the given z. With an unknown type, the sprite is
    // left without a parent.
    layer->placeIntoSpriteBatchNode(tile, 7, "SheetShared", "F1");
    EXPECT_EQ(tile->parent(), front);
    EXPECT_EQ(tile->zOrder(), 7);
    CCSprite* stray = CCSprite::spriteWithSpriteFrameName("shared_tile.png");
    layer->placeIntoSpriteBatchNode(stray, 7, "SheetShared", "F4");
    EXPECT_EQ(stray->parent(), nullptr);
}

TEST_F(PlayLayerLoadTest, ABlockWithoutThePictureOfItsSheetIsDrawnOnItsOwn) {
    platform::LogCapture log;
    PlayLayer* layer = load("LevelSheetsFirst.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    auto* shared = static_cast<CCNode*>(layer->spriteBatchArray()->objectAtIndex(0));
    auto* tile = static_cast<BaseGameEntity*>(layer->getGroup("sheetTiles")->objectAtIndex(0));
    auto* spawner = static_cast<BaseGameEntity*>(layer->getGroup("sheetSpawners")->objectAtIndex(0));
    // The tile's frame comes from the shared sheet, so the tile joins that sheet. The spawner's
    // picture does not, so it gets a container that is not a batch node.
    EXPECT_EQ(tile->parentContainer(), shared);
    EXPECT_NE(spawner->parentContainer(), shared);
    EXPECT_EQ(dynamic_cast<CCSpriteBatchNode*>(spawner->parentContainer()), nullptr);
    spawner->addToParent();  // would stop the game if it joined the sheet
    // addToParent puts the spawner into its own container, and one log line notes it.
    EXPECT_EQ(spawner->parent(), spawner->parentContainer());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("not drawn from sheet") != std::string::npos; }),
              1);
}

TEST_F(PlayLayerLoadTest, ParticleLayersSitTwoAboveTheirTypeAndTheFirstOfATypeWins) {
    PlayLayer* layer = load("LevelSheetsFirst.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    struct Case {
        const char* type;
        int z;
    };
    // A particle layer's z is its type's z plus 2: the B1 sheet sits at 50, so its particle layer
    // sits at 52.
    for (const Case& c : {Case{"P1", 122}, {"B1", 52}, {"P2", 2}, {"F2", 152}}) {
        CCParticleBatchNodeQuad* batch = layer->particleLayer(c.type);
        ASSERT_NE(batch, nullptr) << c.type;
        EXPECT_EQ(batch->parent(), layer->actionLayer()) << c.type;
        EXPECT_EQ(batch->zOrder(), c.z) << c.type;
        EXPECT_FALSE(batch->timeWarpImmune()) << c.type;
        EXPECT_FALSE(batch->globalTimeWarpImmune()) << c.type;
    }
    int f2Layers = 0;
    for (uint32_t i = 0; i < layer->actionLayer()->children()->count(); ++i) {
        auto* node = static_cast<CCNode*>(layer->actionLayer()->children()->objectAtIndex(i));
        if (dynamic_cast<CCParticleBatchNodeQuad*>(node) && node->zOrder() == 152) ++f2Layers;
    }
    // A second F2 layer is added, but it gets no systems.
    EXPECT_EQ(f2Layers, 2) << "the second F2 layer stays, without systems";
    uint32_t p1Systems = 0;
    CCArray* groups = layer->particleLayer("P1")->children();
    for (uint32_t i = 0; groups && i < groups->count(); ++i)
        p1Systems += static_cast<CCNode*>(groups->objectAtIndex(i))->children()->count();
    // Counts the systems across every group of the P1 layer.
    EXPECT_EQ(p1Systems, 49u) << "melee pools, coin effects, the hero's three bursts and its dust and landing emitters";

    CCParticleSystem* system = CCParticleSystemQuadExtra::particleWithFile("coinEffect.plist");
    ASSERT_NE(system, nullptr);
    // A system added for P2 ends up in a group under the B1 particle layer.
    layer->addParticleSystem(system, "P2");
    ASSERT_NE(system->parent(), nullptr);
    EXPECT_EQ(system->parent()->parent(), layer->particleLayer("B1"));
    EXPECT_FALSE(system->globalTimeWarpImmune());
    CCParticleSystem* lost = CCParticleSystemQuadExtra::particleWithFile("coinEffect.plist");
    // F3 has no particle layer, so the system is not added anywhere.
    layer->addParticleSystem(lost, "F3");
    EXPECT_EQ(lost->parent(), nullptr);
}

TEST_F(PlayLayerLoadTest, TheNextLevelKeepsSharedSheetsAndFreesTheRest) {
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    ASSERT_EQ(load("LevelSheetsFirst.plist")->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    CCTexture2D* shared = textures->textureForKey("SheetShared.pvr.ccz");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(textures->textureForKey("SheetFirstOnly.pvr.ccz"), nullptr);
    ASSERT_NE(frames->spriteFrameByName("first_tile.png"), nullptr);
    // The first level is released before the second loads, so the second load decides which sheets
    // survive.
    discardAll();

    ASSERT_EQ(load("LevelSheetsSecond.plist")->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    // The same texture object, so it was kept rather than loaded again.
    EXPECT_EQ(textures->textureForKey("SheetShared.pvr.ccz"), shared) << "kept, not loaded again";
    EXPECT_NE(frames->spriteFrameByName("shared_tile.png"), nullptr);
    EXPECT_EQ(textures->textureForKey("SheetFirstOnly.pvr.ccz"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("first_tile.png"), nullptr) << "its frames go with it";
    EXPECT_NE(textures->textureForKey("CommonSheet_01.pvr.ccz"), nullptr);
    EXPECT_NE(textures->textureForKey("lightSheet.pvr.ccz"), nullptr);
    const platform::PlistValue& loaded = GameManager::sharedState()->currentlyLoaded();
    // After the second load, the game manager's record of loaded sheets holds a single entry,
    // SheetShared.
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded.contains("SheetShared"));
}

TEST_F(PlayLayerLoadTest, PlayHoldsNoLoaderContextAndTheNextLevelsLoaderMakesItsOwn) {
    PlayScene* first = load("Level001.plist");
    ASSERT_EQ(first->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    first->initLevel();
    // After initLevel, the layer still holds the loader's context until the level has been shown.
    EXPECT_TRUE(first->playLayer()->holdsLoaderContext());
    director_->replaceScene(first);
    for (int frame = 0; frame < 3; ++frame) director_->drawScene();
    EXPECT_FALSE(first->playLayer()->holdsLoaderContext()) << "let go once the level is on screen";
    director_->replaceScene(CCScene::node());
    director_->drawScene();
    discardAll();
    // Level001 never loads this sheet, so the tile drawn later must come from the second loader's
    // upload.
    ASSERT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("SheetFirstOnly.pvr.ccz"), nullptr);

    PlayScene* second = load("LevelSheetsFirst.plist");
    ASSERT_EQ(second->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    second->initLevel();
    director_->replaceScene(second);
    director_->drawScene();
    EXPECT_FALSE(second->playLayer()->holdsLoaderContext());
    CCScene* shown = CCScene::node();
    CCSprite* tile = CCSprite::spriteWithSpriteFrameName("first_tile.png");
    ASSERT_NE(tile, nullptr);
    tile->setScale(4);
    tile->setPosition(CGPointMake(100, 100));
    shown->addChild(tile);
    director_->replaceScene(shown);
    director_->drawScene();
    director_->drawScene();
    // first_tile.png is a flat #38b738 square: the second loader's upload is what draws.
    const platform::Rgba centre = gl_->pixel(100, 320 - 100);
    EXPECT_NEAR(centre[0], 0x38, 4);
    EXPECT_NEAR(centre[1], 0xb7, 4);
    EXPECT_NEAR(centre[2], 0x38, 4);
}

TEST_F(PlayLayerLoadTest, TheTitlesSheetAndItsFramesAreGoneOnceALevelLoads) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("MenuSheet.plist");
    CCTexture2D* title = CCTextureCache::sharedTextureCache()->textureForKey("MenuSheet.pvr.ccz");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(frames->spriteFrameByName("play_btn.png"), nullptr);
    // Retained so the texture object can still be inspected after the cache lets it go.
    title->retain();
    ASSERT_EQ(load("Level001.plist")->playLayer()->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    // The drain lets autoreleased references go before the retain count is checked.
    NSAutoreleasePool::currentPool()->drain();
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("MenuSheet.pvr.ccz"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("play_btn.png"), nullptr);
    EXPECT_EQ(title->retainCount(), 1u) << "nothing but this test holds the title's sheet in play";
    title->release();
}

TEST_F(PlayLayerLoadTest, ProjectilesJoinTheEffectsSheetAndOnesFromAnotherSheetAreNotMade) {
    PlayLayer* layer = load("Level001.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    // The fireball's frame is in the effects sheet, so the projectile joins that sheet and starts
    // hidden.
    Projectile* shot =
        layer->createProjectile(CGPointMake(30, 40), 1, CGPointMake(10, 0), 2, "kProjFire_Fireball", nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->parent(), layer->effectsSheet());
    EXPECT_FALSE(shot->visible());
    // A frame of the item sheet under a projectile's name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(layer->itemSheet()->texture(), CGRectMake(0, 0, 8, 8)),
        "kProjOther_start_001.png");
    platform::LogCapture log;
    // The frame belongs to the item sheet's texture, so creation is refused and logs exactly one
    // line.
    EXPECT_EQ(layer->createProjectile(CGPointZero, 1, CGPointMake(1, 0), 1, "kProjOther", nullptr), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

// The only member of a group, as its kind.
template <class T>
T* onlyMember(PlayLayer* layer, const std::string& group) {
    CCArray* members = layer->getGroup(group);
    EXPECT_TRUE(members && members->count() == 1) << group;
    // Returns null when the count is not 1 or the member is of another kind.
    return members && members->count() == 1 ? dynamic_cast<T*>(members->objectAtIndex(0)) : nullptr;
}

bool inAnyList(const std::vector<CCArray*>& grid, NSObject* object) {
    // Searches every section's list in the grid.
    for (CCArray* list : grid)
        if (list->containsObject(object)) return true;
    return false;
}

TEST_F(PlayLayerLoadTest, TextsArePlacedOnTheHUDOnABubbleInTheLevelOrNowhere) {
    PlayLayer* layer = load("LevelObjects.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);

    BlockTextArea* guide = onlyMember<BlockTextArea>(layer, "tutorialText");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->parent(), layer->controlLayer());
    // The tutorial text sits on the HUD at z 101, anchored top-centre at (240, 280).
    EXPECT_EQ(guide->zOrder(), 101);
    EXPECT_TRUE(CGPointEqualToPoint(guide->anchorPoint(), CGPointMake(0.5f, 1)));
    EXPECT_TRUE(CGPointEqualToPoint(guide->position(), CGPointMake(240, 280)));
    // Its width stays between 100 and 380.
    EXPECT_GT(guide->textArea()->textWidth(), 100) << "a tutorial ignores maxWidth";
    EXPECT_LE(guide->textArea()->textWidth(), 380);

    BlockTextArea* speech = onlyMember<BlockTextArea>(layer, "chatText");
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->parent(), layer->roundedLayer());
    // Chat text sits at z 91 and free text at z 89, both in the rounded layer.
    EXPECT_EQ(speech->zOrder(), 91);
    ASSERT_NE(speech->bubble(), nullptr);
    // A flipped bubble is mirrored through scaleX -1.
    EXPECT_FLOAT_EQ(speech->bubble()->scaleX(), -1) << "flipBubble";
    EXPECT_TRUE(CGPointEqualToPoint(speech->position(), CGPointMake(300, 200)));
    EXPECT_FLOAT_EQ(speech->textArea()->align().y, 0.5f);

    BlockTextArea* sign = onlyMember<BlockTextArea>(layer, "freeText");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->parent(), layer->roundedLayer());
    EXPECT_EQ(sign->zOrder(), 89);
    EXPECT_FLOAT_EQ(sign->textArea()->lineSpace(), TextArea::kBigFontLineSpace) << "bigFont.fnt";
    EXPECT_TRUE(sign->addToDisabled());
    EXPECT_FALSE(sign->sleeping());
    // The sign waits, not sleeping, in the inactive list of the section holding (500, 220).
    EXPECT_TRUE(layer->inactiveBlocks()[layer->sectionForPos(CGPointMake(500, 220))]->containsObject(sign));

    BlockTextArea* info = onlyMember<BlockTextArea>(layer, "infoText");
    ASSERT_NE(info, nullptr);
    // The info text is built but not added to the tree.
    EXPECT_EQ(info->parent(), nullptr);
    EXPECT_TRUE(CGPointEqualToPoint(info->anchorPoint(), CGPointMake(0.5f, 1)));
    EXPECT_FLOAT_EQ(info->textArea()->lineSpace(), TextArea::kLineSpace) << "chatFont.fnt";
    for (BlockTextArea* text : {guide, speech, info}) EXPECT_FALSE(text->visible());
}

TEST_F(PlayLayerLoadTest, FirefliesWaitInTheirSectionsInactiveListAndCarryTheirLight) {
    PlayLayer* layer = load("LevelObjects.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    std::vector<Firefly*> fireflies;
    for (uint32_t i = 0; i < layer->refereceContainer()->count(); ++i)
        if (auto* firefly = dynamic_cast<Firefly*>(layer->refereceContainer()->objectAtIndex(i)))
            fireflies.push_back(firefly);
    ASSERT_EQ(fireflies.size(), 2u);
    EXPECT_EQ(GameManager::sharedState()->firefliesOnLevel(), 2);

    Firefly* light = fireflies[0];
    // The first firefly waits in the inactive list of the section holding (400, 120), and it draws
    // from the blended sheet.
    EXPECT_TRUE(layer->inactiveBlocks()[layer->sectionForPos(CGPointMake(400, 120))]->containsObject(light));
    EXPECT_TRUE(light->addToDisabled());
    EXPECT_EQ(light->parentContainer(), static_cast<CCNode*>(layer->blendedSheet()));
    EXPECT_EQ(light->objectZ(), 0);
    EXPECT_EQ(light->p_uID(), 7);
    EXPECT_FLOAT_EQ(light->startScale(), 3);
    EXPECT_EQ(light->opacity(), 127);
    EXPECT_EQ(light->color().r, 255);
    EXPECT_EQ(light->color().g, 127);
    EXPECT_EQ(light->color().b, 63);

    Firefly* high = fireflies[1];
    // The second firefly is built, but it sits in no section's lists at all.
    EXPECT_FALSE(inAnyList(layer->inactiveBlocks(), high)) << "above the top margin: built, in no section";
    EXPECT_FALSE(inAnyList(layer->sections(), high));
}

TEST_F(PlayLayerLoadTest, SceneryIsSeenThroughItsPlaneAndFiledInItsPlanesGrid) {
    platform::LogCapture log;
    PlayLayer* layer = load("LevelObjects.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    CCArray* scenery = layer->getGroup("scenery");
    ASSERT_NE(scenery, nullptr);
    // Four blocks are built.
    ASSERT_EQ(scenery->count(), 4u) << "the element with neither relative flag builds nothing";
    const std::string sheet = "SheetShared", mg = "mg", fg = "fg";

    // parent is null where the block has no container; grid is null where the block is filed in no
    // grid.
    struct Case { const char* name; CGPoint at; CCNode* parent; const std::vector<CCArray*>* grid; };
    const Case cases[] = {
        {"mg", CGPointMake(170, 130), layer->getSpriteBatchNode(&sheet, &mg), &layer->mgGridContainer()},
        {"fg group", CGPointMake(60, 90), layer->getSpriteBatchNode(&sheet, &fg), nullptr},
        {"bg", CGPointMake(198, 148), nullptr, &layer->bgGridContainer()},
        {"mg above the top", CGPointMake(170, 45080), layer->getSpriteBatchNode(&sheet, &mg), nullptr},
    };
    for (uint32_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        auto* block = static_cast<Block*>(scenery->objectAtIndex(i));
        EXPECT_NEAR(block->position().x, c.at.x, 1e-3) << c.name;
        EXPECT_NEAR(block->position().y, c.at.y, 1e-3) << c.name;
        EXPECT_EQ(block->parentContainer(), c.parent) << c.name;
        EXPECT_FALSE(block->visible()) << c.name;
        for (const std::vector<CCArray*>* grid :
             {&layer->bgGridContainer(), &layer->mgGridContainer(), &layer->fgGridContainer()}) {
            const bool filed = grid == c.grid;
            // In its own grid, the block is in its section's list; every other grid must hold it
            // in no list at all.
            EXPECT_EQ(filed ? grid->at(layer->sectionForPos(c.at))->containsObject(block) : inAnyList(*grid, block),
                      filed)
                << c.name;
        }
    }
    auto* middle = static_cast<Block*>(scenery->objectAtIndex(0));
    EXPECT_NE(middle->parentContainer(), nullptr);
    EXPECT_EQ(middle->objectZ(), 3);
    EXPECT_FLOAT_EQ(middle->scaleX(), 2);
    EXPECT_FLOAT_EQ(middle->scaleY(), 3);
    EXPECT_TRUE(middle->flipX());
    EXPECT_FALSE(middle->flipY());
    EXPECT_FLOAT_EQ(middle->rotation(), 90);
    auto* front = static_cast<Block*>(scenery->objectAtIndex(1));
    EXPECT_EQ(front->opacity(), 127);
    EXPECT_EQ(front->color().r, 255);
    EXPECT_EQ(front->color().g, 0);
    // The bg block's sheet was not loaded, which leaves it without a container and logs this line.
    EXPECT_TRUE(log.contains("scenery sheet \"SheetShared\" (bg) is not loaded")) << log.all();
}

TEST_F(PlayLayerLoadTest, TheCaptionIsUpperCaseInItsColourCentredAt230) {
    PlayLayer* layer = load("Level001.plist")->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    layer->showIntroText("Into the Woods", ccc3(10, 200, 30));
    ASSERT_NE(layer->introContainer(), nullptr);
    ASSERT_EQ(layer->introContainer()->children()->count(), 1u);
    auto* caption = dynamic_cast<CCLabelBMFont*>(layer->introContainer()->children()->objectAtIndex(0));
    ASSERT_NE(caption, nullptr);
    // The caption is upper-cased from the given text.
    EXPECT_EQ(caption->string(), "INTO THE WOODS");
    EXPECT_EQ(caption->color().r, 10);
    EXPECT_EQ(caption->color().g, 200);
    EXPECT_EQ(caption->color().b, 30);
    EXPECT_FLOAT_EQ(caption->scale(), 0.8f);
    EXPECT_TRUE(CGPointEqualToPoint(caption->position(), CGPointMake(240, 230)));
    EXPECT_EQ(caption->opacity(), 0) << "it starts transparent";
    // Removed by hand, because the scene is dropped without the director's clean-up.
    layer->removeIntroContainer();  // the scene is dropped without the director's clean-up
}

}  // namespace
}  // namespace glimward::test

namespace glimward::test {
namespace {

// One frame of 1/60 s.
class WeatherLevelTest : public PlayLayerLoadTest {
protected:
    // Advances the fixture's clock before drawing, so each frame covers the same time.
    void fixedFrame() {
        clock_.tick();
        director_->drawScene();
    }
};

bool anyChild(CCNode* parent, const std::function<bool(CCNode*)>& match) {
    // A null parent or no children gives false.
    CCArray* children = parent ? parent->children() : nullptr;
    for (uint32_t i = 0; children && i < children->count(); ++i)
        if (match(static_cast<CCNode*>(children->objectAtIndex(i)))) return true;
    return false;
}

TEST_F(WeatherLevelTest, AWeatherLevelWithAWaveAndATimerRuns600FramesWithoutAGLError) {
    PlayScene* scene = load("LevelWeather.plist");
    PlayLayer* layer = scene->playLayer();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    WeatherManager* weather = layer->weatherManager();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(GameManager::sharedState()->weatherManager(), weather);
    ASSERT_NE(weather->weather(kWeatherSnow), nullptr);
    ASSERT_NE(weather->weather(kWeatherRain), nullptr);
    scene->initLevel();
    director_->replaceScene(scene);
    weather->activateWeather(kWeatherSnow, false);
    // The level's weather trigger reaches this manager.
    platform::PlistValue rainOn = platform::PlistValue::dict();
    rainOn.set("toggleON", platform::PlistValue::boolean(true));
    rainOn.set("fade", platform::PlistValue::boolean(true));
    rainOn.set("weatherType", platform::PlistValue::string("rain"));
    // The trigger is built from a plist dictionary and run directly, and it turns on rain in this
    // level's manager.
    TriggerEventWeather::createWeatherTrigger(rainOn)->runEvent();
    EXPECT_TRUE(weather->weather(kWeatherRain)->isActive());
    // Starts a lightning storm with values 1.5 and 0.5.
    weather->activateLightningStormWithDelay(1.5f, 0.5f);

    // The items' hooks reach the level in play: the bomb's ring and the time warp's flash.
    ItemManager* items = GameManager::sharedState()->itemManager();
    // The bomb adds a ring to the action layer at z 161 with a starting radius of 0.
    items->activateItemEffect("kItemElementalBomb");
    EXPECT_TRUE(anyChild(layer->actionLayer(), [](CCNode* node) {
        auto* ring = dynamic_cast<CCCircleAlert*>(node);
        return ring && ring->zOrder() == 161 && ring->radius() == 0;
    }));
    weather->stopLightningStorm();
    // 40 frames after the storm stops, no Lightning node is left on the layer.
    for (int frame = 0; frame < 40; ++frame) fixedFrame();
    EXPECT_FALSE(anyChild(layer, [](CCNode* node) { return dynamic_cast<Lightning*>(node) != nullptr; }));
    items->activateItemEffect("kItemTimeWarp");
    // The time warp adds its own Lightning flash even with the storm stopped.
    EXPECT_TRUE(anyChild(layer, [](CCNode* node) { return dynamic_cast<Lightning*>(node) != nullptr; }));
    weather->activateLightningStormWithDelay(1.5f, 0.5f);

    GLenum error = GL_NO_ERROR;
    // Stops at the first GL error, which is then reported.
    for (int frame = 0; frame < 600 && error == GL_NO_ERROR; ++frame) {
        fixedFrame();
        error = glGetError();
    }
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR));
    auto* snow = static_cast<WeatherEffectFalling*>(weather->weather(kWeatherSnow));
    EXPECT_TRUE(snow->isActive());
    // Snow is still active after 600 frames and has live particles.
    EXPECT_GT(snow->particle()->particleCount(), 0u) << "it snows over the level";
    // After 640 frames in all, the bomb's ring has been removed.
    EXPECT_FALSE(anyChild(layer->actionLayer(), [](CCNode* node) { return dynamic_cast<CCCircleAlert*>(node); }))
        << "the ring has gone";
    director_->replaceScene(CCScene::node());
    director_->drawScene();
    discardAll();
    // Discarding the level also clears the game manager's weather manager.
    EXPECT_EQ(GameManager::sharedState()->weatherManager(), nullptr) << "the weather goes with the level";
}

}  // namespace
}  // namespace glimward::test
