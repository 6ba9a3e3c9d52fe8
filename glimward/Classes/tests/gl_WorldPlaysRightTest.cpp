// What a player meets in the first minutes of the campaign, played in-process on the real bundle
// with the keyboard (CampaignWalk.h): hint texts in the HUD panel, skeleton bones, gates that left
// the view, a wheel that fell off the level and an enemy riding a plank. Set WORLD_SHOTS=<folder>
// to keep the pictures the tests look at.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "BlockItem.h"
#include "BlockTextArea.h"
#include "CampaignLevels.h"
#include "CampaignWalk.h"
#include "CCSpriteSheetPlus.h"
#include "ControlLayer.h"
#include "DialogLayer.h"
#include "LevelValues.h"
#include "MovingBlockGate.h"
#include "NPC.h"
#include "RollingBlock.h"

namespace glimward::test {
namespace {

class WorldPlaysRightTest : public CampaignWalkTest {
protected:
    void TearDown() override {
        unsetenv("GLIMWARD_DEVELOPER_FEATURES");
        CampaignWalkTest::TearDown();
    }
    void wait(float seconds) { play({{seconds, ""}}); }
    // A fixture of tests/fixtures/levels, read the way the developer's test level is.
    bool startFixture(const std::string& file) {
        setenv("GLIMWARD_DEVELOPER_FEATURES", "1", 1);
        GameManager::sharedState()->setCurrentURL("file://" + std::string(TEST_SOURCE_DIR) + "/fixtures/levels/" + file);
        return start("URL");
    }
    void shot(const std::string& name) {
        if (const char* folder = std::getenv("WORLD_SHOTS")) gl_->image().savePng(std::string(folder) + "/" + name + ".png");
    }
    // Drawn: in the running scene with every node on the way shown.
    bool drawn(CCNode* node) const {
        for (CCNode* at = node; at; at = at->parent()) {
            if (!at->visible()) return false;
            if (at == scene_) return true;
        }
        return false;
    }
    template <class T>
    std::vector<T*> filed() const {
        std::vector<T*> found;
        for (const std::vector<CCArray*>* grid : {&layer_->sections(), &layer_->inactiveBlocks(), &layer_->npcContainer()})
            for (CCArray* list : *grid)
                for (uint32_t i = 0; i < list->count(); ++i)
                    if (T* object = dynamic_cast<T*>(list->objectAtIndex(i))) found.push_back(object);
        return found;
    }
    NPC* enemy(const std::string& group) const {
        CCArray* members = layer_->getGroup(group);
        return members && members->count() ? dynamic_cast<NPC*>(members->objectAtIndex(0)) : nullptr;
    }
    MovingBlockGate* gateOf(const std::string& group) const {
        CCArray* members = layer_->getGroup(group);
        for (uint32_t i = 0; members && i < members->count(); ++i)
            if (auto* gate = dynamic_cast<MovingBlockGate*>(members->objectAtIndex(i))) return gate;
        return nullptr;
    }
    // Puts the hero there and lets the camera and the sections follow.
    void teleport(CGPoint at, float settle = 0.5f) {
        hero()->setPosition(at);
        wait(settle);
    }
};

// ---- hint texts ----

class EveryLevelTextTest : public WorldPlaysRightTest, public ::testing::WithParamInterface<const char*> {};

// Every text of a level shows the way the level shows it: info texts and guides in the HUD panel,
// speech bubbles by their group, dialog pages in the dialog.
TEST_P(EveryLevelTextTest, EveryTextAppearsWhereTheLevelShowsIt) {
    const std::string file = GetParam();
    ASSERT_TRUE(start(file));
    wait(2.5f);
    const platform::PlistValue level = readBundledLevel(file);
    std::set<std::string> dialogs;
    const platform::PlistValue& triggers = level.get("triggerContainer");
    for (size_t i = 0; i < triggers.size(); ++i)
        if (levelString(triggers.at(i), "Type") == "TriggerDialog")
            for (const char* key : {"passGroup", "failGroup"}) dialogs.insert(levelString(triggers.at(i), key));
    const platform::PlistValue& texts = level.get("textContainer");
    ASSERT_GT(texts.size(), 0u);
    // Dialogs hold the level: they come last.
    std::vector<const platform::PlistValue*> order;
    for (size_t i = 0; i < texts.size(); ++i)
        if (!dialogs.count(levelString(texts.at(i), "groupID"))) order.push_back(&texts.at(i));
    for (size_t i = 0; i < texts.size(); ++i)
        if (dialogs.count(levelString(texts.at(i), "groupID"))) order.push_back(&texts.at(i));
    for (const platform::PlistValue* text : order) {
        const std::string group = levelString(*text, "groupID");
        CCArray* members = layer_->getGroup(group);
        ASSERT_TRUE(members && members->count()) << file << " " << group;
        auto* first = dynamic_cast<BlockTextArea*>(members->objectAtIndex(0));
        ASSERT_NE(first, nullptr) << group;
        if (levelBool(*text, "chat")) {
            layer_->activateGroupID(group, kGroupActivate, true, false, kCallDirect);
        } else if (dialogs.count(group)) {
            layer_->startDialog(group, "", "", nullptr);
        } else {
            layer_->fadeInInfoText(first);
        }
        wait(1.0f);
        bool shown = false;
        for (uint32_t i = 0; i < members->count(); ++i)
            if (auto* page = dynamic_cast<BlockTextArea*>(members->objectAtIndex(i)); page && drawn(page)) shown = true;
        EXPECT_TRUE(shown) << file << ": \"" << levelString(*text, "textString") << "\" does not show";
        if (!levelBool(*text, "chat") && !dialogs.count(group)) {
            EXPECT_EQ(first->parent(), layer_->controlLayer()) << group;
            shot(file.substr(0, 8) + "-" + group);
        }
    }
}

// Level004 has no texts.
INSTANTIATE_TEST_SUITE_P(Campaign, EveryLevelTextTest,
                         ::testing::Values("Level001.plist", "Level002.plist", "Level003.plist", "Level005.plist"));

// The first hint of the game, walked into: light letters on the dark panel under the top edge.
TEST_F(WorldPlaysRightTest, TheFirstHintIsReadInThePanel) {
    ASSERT_TRUE(start("Level001.plist"));
    play({{2.2f, ""}, {2.0f, "Right", 200}, {0.8f, ""}});
    shot("hint-run");
    ASSERT_NE(layer_->activeInfoText(), nullptr) << "the hero stands in the first hint";
    int letters = 0;
    const platform::Image picture = gl_->image();
    for (int y = 222; y < 298; ++y)
        for (int x = 32; x < 448; ++x) {
            const std::uint8_t* p = picture.pixel(x, picture.height - 1 - y);
            if (p[0] > 200 && p[1] > 200) ++letters;
        }
    EXPECT_GT(letters, 100) << "the panel shows no text";
}

// ---- debris ----

// A beaten skeleton bursts into bones that are seen, fly, and are gone once they come to rest:
// none falls through the ground.
TEST_F(WorldPlaysRightTest, ASkeletonBurstsIntoBonesThatFlyAndGo) {
    ASSERT_TRUE(start("Level001.plist"));
    wait(2.2f);
    teleport(CGPointMake(2060, 110));
    NPC* skeleton = enemy("skeleton");
    ASSERT_NE(skeleton, nullptr);
    for (int swing = 0; swing < 12 && !skeleton->dead(); ++swing) play({{0.1f, "X"}, {0.3f, ""}});
    ASSERT_TRUE(skeleton->dead());
    wait(0.3f);
    shot("bones");
    std::vector<BlockItem*> bones;
    for (BlockItem* piece : filed<BlockItem>())
        if (!piece->pickable()) bones.push_back(piece);
    ASSERT_FALSE(bones.empty());
    int drawnBones = 0;
    for (BlockItem* bone : bones) {
        if (drawn(bone)) ++drawnBones;
        EXPECT_EQ(bone->parent(), static_cast<CCNode*>(layer_->effectsSheet())) << "the sheet holding the bone frames";
    }
    EXPECT_EQ(drawnBones, int(bones.size()));
    // Seen: around each bone's spot on screen the colour is another than once the bones are gone.
    constexpr float kUnderHintPanel = 200;
    const platform::Image flying = gl_->image();
    std::vector<CGPoint> spots;
    for (BlockItem* bone : bones) spots.push_back(bone->parent()->convertToWorldSpace(bone->position()));
    wait(6);
    const platform::Image gone = gl_->image();
    size_t onScreen = 0;
    for (const CGPoint& at : spots) {
        // The hint panel covers the screen's top.
        if (at.x < 2 || at.y < 2 || at.x >= flying.width - 2 || at.y >= kUnderHintPanel) continue;
        ++onScreen;
        int change = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = int(at.x) + dx, y = flying.height - 1 - int(at.y) - dy;
                const std::uint8_t* a = flying.pixel(x, y);
                const std::uint8_t* b = gone.pixel(x, y);
                change = std::max(change, std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
            }
        EXPECT_GT(change, 40) << "no bone seen at " << at.x << ", " << at.y;
    }
    EXPECT_GT(onScreen, bones.size() / 2);
    int left = 0;
    for (BlockItem* piece : filed<BlockItem>()) left += !piece->pickable();
    EXPECT_EQ(left, 0) << "bones at rest leave the section lists";
}

// ---- gates ----

// A shut gate whose section leaves the view and comes back is still shut; an opened one still open.
TEST_F(WorldPlaysRightTest, AGateComesBackIntoViewAsItLeft) {
    ASSERT_TRUE(start("Level002.plist"));
    wait(2.2f);
    MovingBlockGate* gate = gateOf("gate1");
    ASSERT_NE(gate, nullptr);
    teleport(CGPointMake(gate->startPos().x - 150, 110), 1.0f);
    EXPECT_TRUE(drawn(gate));
    EXPECT_FLOAT_EQ(gate->position().y, gate->startPos().y) << "shut at first";
    teleport(CGPointMake(gate->startPos().x - 1100, 110), 1.0f);
    teleport(CGPointMake(gate->startPos().x - 150, 110), 2.0f);
    shot("gate-back");
    EXPECT_FLOAT_EQ(gate->position().y, gate->startPos().y) << "it opened by coming back into view";

    gate->resumeObject(kCallDirect);
    wait(1.5f);
    EXPECT_FLOAT_EQ(gate->position().y, gate->endPos().y) << "the switch opens it";
    teleport(CGPointMake(gate->startPos().x - 1100, 110), 1.0f);
    teleport(CGPointMake(gate->startPos().x - 150, 110), 2.0f);
    EXPECT_FLOAT_EQ(gate->position().y, gate->endPos().y) << "open when it comes back";
}

// Level 5's knight opens its gate by dying; the checkpoint past the gate keeps the gate open, and
// after a death there the knight stays beaten too: no guard comes back behind an open gate.
TEST_F(WorldPlaysRightTest, TheKnightStaysBeatenWhileItsGateStaysOpenAfterADeath) {
    ASSERT_TRUE(start("Level005.plist"));
    wait(2.2f);
    NPC* knight = enemy("knight");
    ASSERT_NE(knight, nullptr);
    MovingBlockGate* gate = gateOf("knightGate");
    ASSERT_NE(gate, nullptr);
    teleport(CGPointMake(knight->position().x - 150, 110), 1.0f);
    knight->NPCDeath();
    wait(2.5f);
    EXPECT_FLOAT_EQ(gate->position().y, gate->endPos().y) << "the knight's death opens its gate";
    teleport(CGPointMake(2100, 200), 1.0f);
    layer_->playerDied(false);
    wait(2.0f);
    EXPECT_NEAR(hero()->position().x, 2100, 20) << "back at the checkpoint past the gate";
    EXPECT_FLOAT_EQ(gate->position().y, gate->endPos().y) << "the kept gate stays open";
    EXPECT_TRUE(knight->dead()) << "the gate is open, so its knight stays beaten";
    teleport(CGPointMake(knight->spawnPosition().x, 110), 1.0f);
    EXPECT_FALSE(drawn(knight));
    EXPECT_FALSE(knight->activated());

    // Run out of lives and the level starts over: the knight and its shut gate are back together.
    layer_->playerDied(true);
    wait(2.0f);
    EXPECT_FALSE(knight->dead());
    EXPECT_FLOAT_EQ(gate->position().y, gate->startPos().y);
}

// ---- a fixture of riders and a wheel (fixtures/levels/LevelRidersAndWheel.plist) ----

// The wheel drops past the ledge's end and off the bottom while its spawn is on screen: it is
// back there and rolling at once, not only when the camera next brings the spot into view.
TEST_F(WorldPlaysRightTest, AWheelThatFellOffIsBackAtOnceWhileItsSpawnIsOnScreen) {
    ASSERT_TRUE(startFixture("LevelRidersAndWheel.plist"));
    RollingBlock* wheel = filed<RollingBlock>().empty() ? nullptr : filed<RollingBlock>().front();
    ASSERT_NE(wheel, nullptr);
    const CGPoint spawn = wheel->spawnPosition();
    int resets = 0;
    float lastY = wheel->position().y;
    for (int f = 0; f < 60 * 8; ++f) {
        wait(1.0f / 60);
        if (wheel->position().y > lastY + 100) {
            ++resets;
            wait(2.0f / 60);
            EXPECT_TRUE(wheel->activated()) << "reset " << resets;
            EXPECT_TRUE(drawn(wheel)) << "reset " << resets;
            EXPECT_LT(wheel->position().y, spawn.y) << "it falls again";
        }
        lastY = wheel->position().y;
    }
    EXPECT_GE(resets, 2);
}

// ---- a piranha under the hero (fixtures/levels/LevelPiranhaReset.plist) ----

// A waiting piranha is hidden and harmless, when the level starts and after a death sends the hero
// back: the hero stands right over its spot for most of its wait, and only its leap is seen.
TEST_F(WorldPlaysRightTest, AWaitingPiranhaIsHiddenAndHarmlessAlsoAfterAReset) {
    ASSERT_TRUE(startFixture("LevelPiranhaReset.plist"));
    NPC* piranha = enemy("piranha");
    ASSERT_NE(piranha, nullptr);
    auto waitsUnseen = [&](const char* when) {
        const int health = hero()->health();
        for (int f = 0; f < 60; ++f) {
            wait(1.0f / 60);
            ASSERT_TRUE(piranha->activated()) << when;
            EXPECT_FALSE(drawn(piranha)) << when << ", frame " << f;
            EXPECT_FALSE(layer_->collisionReg()->containsObject(piranha)) << when << ", frame " << f;
        }
        EXPECT_EQ(hero()->health(), health) << when << ": the hidden piranha hurt the hero";
        EXPECT_EQ(piranha->position().y, piranha->spawnPosition().y) << when;
        EXPECT_NEAR(piranha->position().x, piranha->spawnPosition().x, 1) << when;
    };
    waitsUnseen("at the start");
    bool leapt = false;
    for (int f = 0; f < 90 && !leapt; ++f) {
        wait(1.0f / 60);
        leapt = drawn(piranha) && piranha->position().y > piranha->spawnPosition().y + 20;
    }
    ASSERT_TRUE(leapt) << "it leaps once its wait is over";
    EXPECT_TRUE(layer_->collisionReg()->containsObject(piranha)) << "a leaping piranha can be met";
    layer_->playerDied(false);
    waitsUnseen("after a reset during its leap");
    EXPECT_EQ(piranha->rotation(), 0);
}

// A skeleton locked to a sliding plank rides it.
TEST_F(WorldPlaysRightTest, AnEnemyLockedToAPlankRidesIt) {
    ASSERT_TRUE(startFixture("LevelRidersAndWheel.plist"));
    NPC* rider = enemy("rider");
    ASSERT_NE(rider, nullptr);
    BaseGameEntity* plank = nullptr;
    for (Block* block : filed<Block>())
        if (block->m_ID() == 7) plank = block;
    ASSERT_NE(plank, nullptr);
    teleport(CGPointMake(100, 110), 0.1f);
    const float offset = rider->position().x - plank->position().x;
    const float plankFrom = plank->position().x;
    wait(1.5f);
    ASSERT_GT(plank->position().x - plankFrom, 50) << "the plank slides";
    EXPECT_NEAR(rider->position().x - plank->position().x, offset, 6) << "the skeleton stays on its spot on the plank";
}

}  // namespace
}  // namespace glimward::test
