// Level 5 from the generated bundle: it loads with every kind known and every name found, the
// arena holds the groups the bunny boss switches, and a scripted keyboard player at a fixed step
// (seeded) gets past the knight, beats the boss through play and walks out of the exit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "AppDelegate.h"
#include "Block.h"
#include "CampaignWalk.h"
#include "base/CCArray.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "ControlLayer.h"
#include "DirectorGL.h"
#include "EndLevelLayer.h"
#include "FileSaveManager.h"
#include "GameStoreManager.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "NPC.h"
#include "NPCBunnyBoss.h"
#include "NPCKnightChampion.h"
#include "base/NSAutoreleasePool.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "TutorialPopup.h"
#include "Player.h"
#include "platform/InputTranslator.h"
#include "platform/LogCapture.h"
#include "platform/Plist.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

class CampaignLevel005Test : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        director_->runWithScene(CCScene::node());
        AppDelegate::get()->setPaused(false);
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        director_->openGLView()->setInputTranslator(&keys_);
    }
    void TearDown() override {
        if (!HasFailure()) recorder_.write();
        director_->openGLView()->setInputTranslator(nullptr);
        PlayLayer::setLevelSeed(std::nullopt);
        if (scene_) scene_->release();
        NSAutoreleasePool::currentPool()->drain();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
    PlayLayer* load() {
        scene_ = PlayScene::sceneWithLevel("Level005.plist");
        scene_->retain();
        PlayLayer* layer = scene_->playLayer();
        drawUntil([layer] { return layer->loadOutcome() != PlayLayer::LoadOutcome::kLoading; });
        return layer;
    }
    void frame() {
        clock_.tick();
        director_->drawScene();
        ++levelFrame_;
    }
    // A key goes down or up through the platform's translator, as the window would deliver it.
    void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        recorder_.key(levelFrame_, SDL_GetKeyName(code), down);
        std::vector<platform::InputEvent> out;
        keys_.translate(e, out);
        for (const platform::InputEvent& event : out) director_->openGLView()->handleInputEvent(event);
    }
    void hold(SDL_Keycode code, bool down) {
        bool& held = held_[code];
        if (held != down) key(code, down);
        held = down;
    }
    bool ended() const {
        CCArray* children = scene_->children();
        for (uint32_t i = 0; children && i < children->count(); ++i)
            if (dynamic_cast<EndLevelLayer*>(children->objectAtIndex(i))) return true;
        return false;
    }
    // The lesson popup over the level, when one is shown.
    TutorialPopup* shownPopup() const { return shownLessonPopup(director_->runningScene()); }
    template <class T>
    T* first(PlayLayer* layer, const char* group) {
        CCArray* members = layer->getGroup(group);
        return members && members->count() ? dynamic_cast<T*>(members->objectAtIndex(0)) : nullptr;
    }

    platform::InputTranslator keys_;
    std::map<SDL_Keycode, bool> held_;
    PlayScene* scene_ = nullptr;
    KeyRecorder recorder_;
    long levelFrame_ = 0;  // frames drawn since the level went on screen
};

TEST_F(CampaignLevel005Test, TheArenaLoadsWithEveryKindAndNameAndTheBossGroups) {
    platform::LogCapture log;
    PlayLayer* layer = load();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded) << log.all();
    for (const char* bad : {"Unknown", "unknown", "not built", "no frame", "missing", "cannot", "Cannot", "not defined"})
        EXPECT_FALSE(log.contains(bad)) << bad << "\n" << log.all();
    struct Group {
        const char* name;
        unsigned members;
    };
    for (const Group& g : {Group{"BBlock", 2}, {"icePlat", 2}, {"hintArrow", 2}, {"arrowIce", 1}, {"BBA1", 2},
                           {"BBA2", 2}, {"BBA3", 2}, {"BBHit01", 1}, {"BBHit02", 1}, {"BBSpawn01", 1},
                           {"BBSpawn02", 1}, {"BBSpawn03", 1}, {"spawnSBT", 1}, {"knightGate", 1}}) {
        CCArray* members = layer->getGroup(g.name);
        ASSERT_NE(members, nullptr) << g.name;
        EXPECT_EQ(members->count(), g.members) << g.name;
    }
    EXPECT_NE(first<NPCBunnyBoss>(layer, "bunny"), nullptr);
    EXPECT_NE(first<NPCKnightChampion>(layer, "knight"), nullptr);
    // The knight's gate reaches the level's top: no jump, not even one off the knight's helmet, clears it.
    auto* gate = first<Block>(layer, "knightGate");
    ASSERT_NE(gate, nullptr);
    const CGRect bars = gate->boundingBox();
    EXPECT_GE(bars.origin.y + bars.size.height, 720) << "the gate's top is at " << bars.origin.y + bars.size.height;
}

// The player's plan, read each frame from where the hero and the two bosses are: run right (closing the
// lesson before the knight once read), hit the knight until it falls, climb the step through the opened
// gate, hit the boss's belly, and while its head is open stand on the ice steps and shoot it in the
// stance its glow does not refuse.
TEST_F(CampaignLevel005Test, AKeyboardPlayerBeatsTheKnightAndTheBossAndLeaves) {
    platform::LogCapture log;
    platform::seedRandom(5005);
    GameManager* game = GameManager::sharedState();
    game->setPlayerHealth(12);
    // The level's randomness as the binary's --seed 7 gives it, and the powers a new save slot holds.
    PlayLayer::setLevelSeed(7);
    for (const char* item : {"kItemFireStance", "kItemMelee", "kItemMelee3"})
        game->itemManager()->createAndAddItem(item);
    PlayLayer* layer = load();
    ASSERT_EQ(layer->loadOutcome(), PlayLayer::LoadOutcome::kLoaded);
    scene_->initLevel();
    director_->replaceScene(scene_);
    recorder_.begin("Level005.plist");
    frame();  // the HUD enters and installs the key bindings
    ASSERT_FALSE(director_->openGLView()->keyBindings().empty());
    auto* knight = first<NPCKnightChampion>(layer, "knight");
    auto* boss = first<NPCBunnyBoss>(layer, "bunny");
    ASSERT_TRUE(knight && boss);
    Player* hero = layer->player();
    NPC* scout = first<NPC>(layer, "scout");
    ASSERT_TRUE(scout);

    enum { kRight = SDLK_RIGHT, kLeft = SDLK_LEFT, kJump = SDLK_SPACE, kAttack = SDLK_x, kStance = SDLK_c };
    // Taps: a key held for a few frames, then released for a few.
    auto tap = [&](SDL_Keycode code, int frameNo, int period) { hold(code, frameNo % period < period / 2); };
    auto walkTo = [&](float x, float slack) {
        const float dx = x - hero->position().x;
        hold(kRight, dx > slack);
        hold(kLeft, dx < -slack);
        return std::fabs(dx) <= slack;
    };
    bool knightSeenDead = false, bossSeenDazed = false, scoutPutAway = false;
    const int kFrames = 60 * 400;
    // A lesson popup is read this long, then closed with the back key.
    const int kReadFrames = 18;
    int popupFrames = 0, popupsRead = 0;
    int n = 0;
    for (; n < kFrames && !ended(); ++n) {
        const float x = hero->position().x, y = hero->position().y;
        bool jump = false, attack = false, stance = false;
        if (shownPopup()) {
            for (SDL_Keycode code : {kRight, kLeft, kJump, kAttack, kStance}) hold(code, false);
            if (++popupFrames == kReadFrames) {
                recorder_.back(levelFrame_);
                AppDelegate::get()->backKeyPressed();
                ++popupsRead;
            }
            frame();
            continue;
        }
        popupFrames = 0;
        // While the game walks the hero (the entry, the exit) the controls are off: let go of everything.
        // A beaten hero lets go too (the HUD is off through the black fade), and presses afresh once
        // back at the checkpoint.
        if (hero->brainOverride() || layer->controlLayer()->UIDeactivated() ||
            layer->controlLayer()->UIDeactivatedFull() || hero->health() <= 0) {
            for (SDL_Keycode code : {kRight, kLeft, kJump, kAttack, kStance}) hold(code, false);
            frame();
            continue;
        }
        if (!knight->dead() && x < 2000) {
            if (x < 1150) {
                walkTo(1300, 4);
            } else {
                // Close to the knight: face it and strike; otherwise walk up beside it.
                const float kx = knight->position().x;
                if (std::fabs(x - kx) < 70) {
                    hold(kRight, x < kx && n % 20 < 2);
                    hold(kLeft, x > kx && n % 20 < 2);
                    attack = true;
                } else {
                    walkTo(kx + (x < kx ? -50.0f : 50.0f), 15);
                }
            }
        } else if (!boss->dead() && x < 3000) {
            // The scout's commands put it away before the knight; a death past it sets it back.
            if (!knightSeenDead) scoutPutAway = scout->sleeping() && !scout->activated();
            knightSeenDead = true;
            if (x < 2200) {
                walkTo(2300, 4);
                jump = x > 1940 && x < 2010;
            } else if (boss->headActive()) {
                bossSeenDazed = true;
                // Up the two ice steps, then shoot from the upper one.
                if (y < 150) {
                    walkTo(2640, 20);
                    jump = std::fabs(x - 2640) < 40;
                } else if (y < 205) {
                    walkTo(2760, 10);
                    jump = x > 2650;
                } else {
                    // Standing there facing the boss: a player who stepped back turns with a tap.
                    if (walkTo(2770, 6) && hero->getDirection() < 0) hold(kRight, n % 20 < 2);
                    const bool wantFire = boss->bbLight() == 1;
                    if ((hero->stance() == "Fire") != wantFire) stance = true;
                    else attack = true;
                }
            } else {
                walkTo(boss->position().x - 105, 8);
                attack = true;
            }
        } else {
            walkTo(3400, 4);
        }
        if (jump) tap(kJump, n, 30); else hold(kJump, false);
        if (attack) tap(kAttack, n, 10); else hold(kAttack, false);
        if (stance) tap(kStance, n, 40); else hold(kStance, false);
        if (const char* shots = std::getenv("CAMPAIGN_SHOTS"); shots && n % 30 == 0)
            gl_->image().savePng(std::string(shots) + "/l5_" + std::to_string(n / 30) + ".png");
        if (std::getenv("CAMPAIGN_TRACE") && n % 30 == 0)
            std::printf("t=%5.1f hero (%6.1f, %6.1f) hp %d knight (%6.1f, %6.1f) hp %d state %d boss hp %d\n", n / 60.0, x, y,
                        hero->health(), knight->position().x, knight->position().y, knight->health(),
                        knight->m_pActiveState(), boss->health());

        frame();
    }
    for (SDL_Keycode code : {kRight, kLeft, kJump, kAttack, kStance}) hold(code, false);
    if (ended()) recorder_.endPanel(levelFrame_);
    EXPECT_EQ(popupsRead, 1) << "the lesson before the knight, read once";
    EXPECT_TRUE(scoutPutAway) << "the scout ran off and was put away by its commands";
    EXPECT_TRUE(knightSeenDead) << "the knight fell";
    EXPECT_TRUE(bossSeenDazed) << "the boss's head was reached";
    EXPECT_TRUE(boss->dead()) << "boss health " << boss->health() << ", hero at " << hero->position().x;
    EXPECT_TRUE(ended()) << "after " << n / 60 << " s the hero is at " << hero->position().x << ", "
                         << hero->position().y << " with health " << hero->health();
    for (const char* bad : {"no frame", "missing", "cannot", "Cannot", "not defined", "not built"})
        EXPECT_FALSE(log.contains(bad)) << bad << "\n" << log.all();
}


// Level 5 played for one behaviour: not a walk the campaign players replay.
class Level005PlayTest : public CampaignWalkTest {};

// The rows ("keys:control:word|...") of a lesson picture, as the bundle's manifest draws them.
std::string lessonRows(const std::string& picture) {
    std::ifstream manifest(std::string(TEST_SOURCE_DIR) + "/../../Resources/bundle.manifest");
    for (std::string line; std::getline(manifest, line);) {
        if (line.rfind("image " + picture + " ", 0) != 0) continue;
        const size_t from = line.find("rows=\"");
        if (from == std::string::npos) return "";
        const size_t begin = from + 6;
        return line.substr(begin, line.find('"', begin) - begin);
    }
    return "";
}

// The knight's lesson shows C using the item, and a new slot's item button is empty: it also
// shows the key that opens the items to place one, and that way works from a new slot's stock.
TEST_F(Level005PlayTest, TheKnightsLessonSaysHowTheItemButtonIsFilled) {
    const std::string rows = lessonRows("tutorial_warren_tired.png");
    ASSERT_NE(rows.find("C:item:"), std::string::npos) << rows;
    EXPECT_NE(rows.find("|Esc:"), std::string::npos) << "no way to place an item in: " << rows;

    // The shop's catalogue, as the game reads it at start, says which items go on the button.
    platform::PlistValue catalogue;
    ASSERT_TRUE(platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath("ShopItems.plist"), catalogue));
    catalogue = FileSaveManager::dissolveGroups(catalogue);
    GameStoreManager::sharedState()->useCatalogue(&catalogue);
    ItemManager* items = GameManager::sharedState()->itemManager();
    for (const char* stock : {"kItemTimeWarp", "kItemElementalBomb"}) items->addCount(10, stock);  // a new slot's
    const auto held = [items] { return items->getItemCount("kItemTimeWarp") + items->getItemCount("kItemElementalBomb"); };
    sendKeyPresses();
    ASSERT_TRUE(start("Level005.plist"));
    play({{3.5f, ""}, {0.1f, "C"}, {0.3f, ""}});
    EXPECT_EQ(held(), 20) << "the empty button uses nothing";
    // Escape opens the items; Right picks one, Down a slot, Return places it; Escape plays on, C uses it.
    play({{0.1f, "Escape"}, {0.5f, ""}, {0.1f, "Right"}, {0.1f, ""}, {0.1f, "Down"}, {0.1f, ""},
          {0.1f, "Return"}, {0.1f, ""}, {0.1f, "Escape"}, {0.5f, ""}, {0.1f, "C"}, {0.3f, ""}});
    EXPECT_EQ(held(), 19);
    GameStoreManager::sharedState()->useCatalogue(nullptr);
}

}  // namespace
}  // namespace glimward::test
