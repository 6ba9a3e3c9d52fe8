// The shipped enemy definitions built through the real factory from the real bundle: every kind
// finds its sheet frames, particle files and sounds, and the multi-part kinds get the named parts
// their code asks for and animate them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "CCAnimatedSprite.h"
#include "nodes/CCScene.h"
#include "CCSpritePart.h"
#include "textures/CCTextureCache.h"
#include "DirectorGL.h"
#include "NPCWorldTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

bool inBundle(const std::string& name) {
    return std::filesystem::is_regular_file(std::filesystem::path(GLIMWARD_BUNDLE_DIR) / name);
}

class EnemyDefinitionsGLTest : public NPCWorldGLTest {
protected:
    void SetUp() override {
        NPCWorldGLTest::SetUp();
        CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
        NPCManager::purgeSharedManager();
        // The sheets a level loads before its enemies are made (its shared sheets, the shots', the
        // beams' and the enemies' own), each sharing its texture with what is drawn from it.
        const platform::PlistValue& all = definitions();
        std::set<std::string> sheets = {"particleImgSheet", "BubbleSheet", "lightSheet", "CommonSheet_01",
                                         "Effects_spritesheet_01", "laserTest"};
        for (size_t k = 0; k < all.size(); ++k) sheets.insert(all.at(k).getString("spriteSheet"));
        for (const std::string& sheet : sheets) {
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(sheet + ".pvr.ccz");
            ASSERT_NE(texture, nullptr) << sheet;
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet + ".plist", texture);
        }
    }
    static const platform::PlistValue& definitions() { return NPCManager::instance()->definitions(); }
};

TEST_F(EnemyDefinitionsGLTest, EveryKindBuildsWithItsFramesEffectsAndSounds) {
    const platform::PlistValue& all = definitions();
    ASSERT_GE(all.size(), NPCManager::aiTypes().size());
    std::set<std::string> typesBuilt;
    for (size_t k = 0; k < all.size(); ++k) {
        const std::string kind = all.keyAt(k);
        const platform::PlistValue& d = all.at(k);
        platform::LogCapture log;
        NPC* npc = spawn<NPC>(kind);
        ASSERT_NE(npc, nullptr) << kind;
        typesBuilt.insert(d.getString("AIType"));
        EXPECT_NE(npc->sprite(), nullptr) << kind;
        EXPECT_NE(npc->texture(), nullptr) << kind << ": sheet " << d.getString("spriteSheet");
        // A body of no size can never be hit: a kind drawn in parts gives its size in its definition.
        EXPECT_GT(npc->spriteWidth() * npc->spriteHeight(), 0) << kind << " has a body to hit";
        for (const std::string& line : log.lines) ADD_FAILURE() << kind << " logged: " << line;

        const platform::PlistValue& anims = d.get("animations");
        EXPECT_GT(anims.size(), 0u) << kind;
        for (size_t a = 0; a < anims.size(); ++a) {
            EXPECT_TRUE(npc->animManager()->hasAnimation(anims.keyAt(a))) << kind << " " << anims.keyAt(a);
            const std::string sound = anims.at(a).getString("sound");
            if (!sound.empty()) EXPECT_TRUE(inBundle(sound)) << kind << " " << anims.keyAt(a) << ": " << sound;
        }
        for (const char* key : {"getHitSound", "getHitEffect", "deathEffect", "deathEffect2", "animDesc"})
            if (d.contains(key)) EXPECT_TRUE(inBundle(d.getString(key))) << kind << " " << key;
        // Every kind a player fights shows it was hit and that it died.
        if (!d.getBool("ignoreDamage") && d.getString("AIType") != "Cinematic" && d.getString("AIType") != "Blacksmith") {
            EXPECT_TRUE(d.contains("getHitSound")) << kind;
            EXPECT_TRUE(d.contains("getHitEffect")) << kind;
            EXPECT_TRUE(d.contains("deathEffect")) << kind;
            EXPECT_GT(d.getInt("health"), 0) << kind;
        }
    }
    for (const std::string& type : NPCManager::aiTypes()) EXPECT_EQ(typesBuilt.count(type), 1u) << type;
}

// Kinds whose code reaches for named parts: each part is there, with a picture, and a looping
// animation steps the composite through its frames.
// Every piece of death debris a shipped kind asks for is a bundle frame that the kind's own sheet
// or the effects sheet draws.
TEST_F(EnemyDefinitionsGLTest, EveryKindsDeathDebrisIsDrawnFromItsSheetOrTheEffects) {
    const platform::PlistValue& all = definitions();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCTexture2D* effects = CCTextureCache::sharedTextureCache()->addImage("Effects_spritesheet_01.pvr.ccz");
    std::set<std::string> withDebris;
    for (size_t k = 0; k < all.size(); ++k) {
        const std::string kind = all.keyAt(k);
        CCTexture2D* own = CCTextureCache::sharedTextureCache()->addImage(all.at(k).getString("spriteSheet") + ".pvr.ccz");
        for (int piece = 1; piece <= 4; ++piece) {
            const std::string name = NPC::debrisFrame(kind, piece);
            if (name.empty()) continue;
            withDebris.insert(kind);
            CCSpriteFrame* frame = frames->spriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << kind << " asks for " << name;
            EXPECT_TRUE(frame->texture() == own || frame->texture() == effects) << kind << ": " << name;
        }
    }
    EXPECT_EQ(withDebris, (std::set<std::string>{"KnightChampion", "Skeleton"}));
}

TEST_F(EnemyDefinitionsGLTest, MultiPartKindsHaveTheirNamedPartsAndAnimateThem) {
    struct Case {
        const char* kind;
        std::vector<const char*> parts;
        const char* animation;
    };
    const Case cases[] = {
        {"BunnyBoss", {"BBLight", "BBSpit"}, "idle"},
        {"Champion", {"brain"}, "walk"},
        {"KnightChampion", {"weapon"}, "walk"},
        {"Flamer", {"gun", "backpack"}, "walk"},
        {"Laser", {"gun", "backpack"}, "walk"},
        {"Bomber", {"bomb"}, "walk"},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        NPC* npc = spawn<NPC>(c.kind);
        ASSERT_NE(npc, nullptr) << c.kind;
        CCAnimatedSprite* body = npc->animatedSprite();
        ASSERT_NE(body, nullptr) << c.kind;
        EXPECT_EQ(npc->sprite(), body) << c.kind;
        for (const char* name : c.parts) {
            CCSpritePart* part = body->getSpriteForKey(name);
            ASSERT_NE(part, nullptr) << c.kind << " " << name;
            EXPECT_GT(part->textureRect().size.width, 0) << c.kind << " " << name << " has a picture";
            EXPECT_EQ(part->texture(), npc->texture()) << c.kind << " " << name << " shares the sheet";
        }
        EXPECT_EQ(log.count("part"), 0) << log.all();
        EXPECT_EQ(log.count("no sprite frame"), 0) << log.all();

        EXPECT_EQ(npc->animManager()->getAnimType(c.animation), 1) << c.kind;
        npc->animManager()->executeAnimation(c.animation);
        std::set<std::string> shown;
        for (int frame = 0; frame < 90; ++frame) {
            tick(1.0f / 60);
            shown.insert(body->displayedFrame());
        }
        shown.erase("");
        EXPECT_GE(shown.size(), 2u) << c.kind << " steps through its frames";
        // The first named part is placed (shown) in a frame of a looping animation.
        EXPECT_TRUE(body->getSpriteForKey(c.parts[0])->visible()) << c.kind;
        EXPECT_TRUE(npc->animManager()->activeAnimation() == c.animation) << c.kind;
    }
}

// The boss's spit shows only while it spits; the knight's hammer swings through the attack.
TEST_F(EnemyDefinitionsGLTest, PartsMoveWithTheirAnimations) {
    NPC* boss = spawn<NPC>("BunnyBoss");
    ASSERT_NE(boss, nullptr);
    CCAnimatedSprite* bossBody = boss->animatedSprite();
    ASSERT_NE(bossBody, nullptr);
    bossBody->setDisplayFrame("BunnyBoss_idle_001.png");
    EXPECT_FALSE(bossBody->getSpriteForKey("BBSpit")->visible());
    bossBody->setDisplayFrame("BunnyBoss_attackspit_002.png");
    EXPECT_TRUE(bossBody->getSpriteForKey("BBSpit")->visible());
    EXPECT_TRUE(bossBody->getSpriteForKey("BBLight")->visible());

    NPC* knight = spawn<NPC>("KnightChampion");
    ASSERT_NE(knight, nullptr);
    CCAnimatedSprite* knightBody = knight->animatedSprite();
    ASSERT_NE(knightBody, nullptr);
    std::set<int> angles;
    for (const char* frame : {"Knight_attackBig_001.png", "Knight_attackBig_002.png", "Knight_attackBig_003.png"}) {
        knightBody->setDisplayFrame(frame);
        angles.insert(int(knightBody->getSpriteForKey("weapon")->rotation()));
    }
    EXPECT_EQ(angles.size(), 3u) << "the hammer turns through the swing";
}

// Drawn for real: the bomber's body and the bomb it carries over its head both reach the screen,
// the bomb above the body, and nothing is drawn above the bomb.
class EnemyPartsDrawGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(240, 160, 1));
        scene_ = CCScene::node();
        director_->runWithScene(scene_);
        NPCManager::purgeSharedManager();
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("EnemySheet_01.pvr.ccz");
        ASSERT_NE(texture, nullptr);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("EnemySheet_01.plist", texture);
    }
    void TearDown() override {
        NPCManager::purgeSharedManager();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    int brightness(int x, int y) const {
        const platform::Rgba p = gl_->pixel(x, 160 - y);
        return p[0] + p[1] + p[2];
    }
    CCScene* scene_ = nullptr;
};

TEST_F(EnemyPartsDrawGLTest, TheBomberIsDrawnWithItsBombOverItsHead) {
    platform::PlistValue e = platform::PlistValue::dict();
    e.set("npcType", platform::PlistValue::string("Bomber"));
    e.set("position", platform::PlistValue::string("{120, 60}"));
    NPC* npc = NPCManager::instance()->createNPC(e);
    ASSERT_NE(npc, nullptr);
    CCAnimatedSprite* body = npc->animatedSprite();
    ASSERT_NE(body, nullptr);
    npc->setPosition(CGPointMake(120, 60));
    npc->setVisible(true);
    body->setVisible(true);
    body->setDisplayFrame("Bomber_walk_001.png");
    scene_->addChild(npc);
    director_->drawScene();
    EXPECT_GT(brightness(120, 60), 60) << "the body";
    EXPECT_GT(brightness(120, 88), 30) << "the bomb";
    EXPECT_LT(brightness(120, 110), 10) << "nothing above the bomb";
    EXPECT_LT(brightness(60, 60), 10) << "nothing beside the body";
    scene_->removeChild(npc, true);
}

}  // namespace
}  // namespace glimward::test
