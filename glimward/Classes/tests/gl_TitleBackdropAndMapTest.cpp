// The bundle's own title backdrop and level map, drawn: the cave scene's torches, lights and
// crystals show over its far wall, and the map's five levels sit on a route whose dots lead from
// level 1 to level 5. Screenshots of both are kept in the build tree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "base/CCArray.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "LevelScene.h"
#include "MenuSceneBackground.h"
#include "base/NSAutoreleasePool.h"
#include "RVScrollView.h"
#include "ShellGLTest.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "LevelValues.h"
#include <algorithm>
#include <cstdio>

namespace glimward::test {
namespace {

class TitleBackdropAndMapTest : public ShellGLTest {
protected:
    // The game's own window: a portrait device turned to landscape.
    void SetUp() override { ASSERT_TRUE(startTurnedShell(GLIMWARD_BUNDLE_DIR, true, 320, 480, 1)); }
    // The frame on screen, kept beside the test binary's build tree.
    platform::Image shot(const std::string& name) {
        platform::Image image = gl_->image();
        EXPECT_TRUE(image.savePng(std::string(GLIMWARD_BUNDLE_DIR) + "/../" + name)) << name;
        return image;
    }
};

float brightness(const platform::Rgba& p) { return (p[0] + p[1] + p[2]) / 3.0f; }

TEST_F(TitleBackdropAndMapTest, TheCaveBackdropDrawsLitRocksTorchesAndCrystals) {
    platform::LogCapture log;
    MenuSceneBackground* backdrop = MenuSceneBackground::createMenuSceneBackground(0);
    ASSERT_TRUE(backdrop);
    CCScene* scene = CCScene::node();
    scene->addChild(backdrop);
    director_->replaceScene(scene);
    frames(90);
    for (const char* bad : {"no frame", "missing", "cannot", "Cannot", "not found", "Unknown"})
        EXPECT_FALSE(log.contains(bad)) << bad << "\n" << log.all();
    platform::Image image = shot("glimward-title-backdrop.png");
    auto at = [&](int x, int y) {  // GL points, origin bottom-left
        const std::uint8_t* p = image.pixel(x, image.height - 1 - y);
        return platform::Rgba{p[0], p[1], p[2], p[3]};
    };
    const platform::Rgba torchGlow = at(90, 130), crystal = at(372, 50), wall = at(240, 200);
    // The window keeps 8 bits a channel: the glow's own colour, not one rounded to 5 bits.
    EXPECT_GT(torchGlow[0], torchGlow[2] + 20) << "warm light around the left torch";
    EXPECT_GT(brightness(torchGlow), brightness(wall) + 15);
    EXPECT_GT(crystal[2], crystal[0] + 60) << "a blue crystal on the right";
    EXPECT_LT(brightness(wall), 90) << "the far wall stays dark";
    backdrop->beforeQuitCleanup();
}

TEST_F(TitleBackdropAndMapTest, TheMapLaysTheFiveLevelsOnOneRoute) {
    CCScene* scene = LevelScene::scene();
    ASSERT_TRUE(scene);
    director_->replaceScene(scene);
    frames(3);
    LevelScene* map = nullptr;
    for (uint32_t i = 0; i < scene->children()->count() && !map; ++i)
        map = dynamic_cast<LevelScene*>(scene->children()->objectAtIndex(i));
    ASSERT_TRUE(map);
    platform::PlistValue definitions;
    ASSERT_TRUE(platform::Plist::readFile(std::string(GLIMWARD_BUNDLE_DIR) + "/mapDefinitions.plist", definitions));
    const CGSize picture = CGSizeMake(1024, 512);
    std::vector<CGPoint> starts;
    for (int level = 1; level <= 5; ++level) {
        char key[8];
        std::snprintf(key, sizeof key, "%03d", level);
        const CGPoint start = levelPoint(definitions.get("Levels").get(key), "Start");
        CCNode* button = map->menu()->getChildByTag(level);
        ASSERT_TRUE(button) << level;
        EXPECT_TRUE(CGPointEqualToPoint(button->position(), start)) << level;
        // Whole on the picture, clear of its edges.
        EXPECT_TRUE(start.x >= 40 && start.x <= picture.width - 40 && start.y >= 40 && start.y <= picture.height - 40)
            << level;
        if (!starts.empty()) EXPECT_GT(start.x, starts.back().x) << "the route heads on across the map";
        starts.push_back(start);
    }
    // The dots chain the buttons in order: from each button a walk over dots less than 22 apart
    // reaches the next (the last dot may stop short of a button by two spacings), and every dot belongs to that chain.
    std::vector<CGPoint> dots;
    CCArray* children = map->batchNode()->children();
    for (uint32_t i = 0; children && i < children->count(); ++i)
        dots.push_back(static_cast<CCNode*>(children->objectAtIndex(i))->position());
    ASSERT_GE(dots.size(), 40u);
    std::vector<bool> used(dots.size(), false);
    auto near = [](CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y) < 22; };
    for (size_t leg = 0; leg + 1 < starts.size(); ++leg) {
        CGPoint at = starts[leg];
        int steps = 0;
        while (!near(at, starts[leg + 1]) && steps++ < 200) {
            size_t next = dots.size();
            float best = 1e9f;
            for (size_t i = 0; i < dots.size(); ++i) {
                const float step = std::hypot(dots[i].x - at.x, dots[i].y - at.y);
                if (!used[i] && near(at, dots[i]) && step < best) best = step, next = i;
            }
            ASSERT_LT(next, dots.size()) << "the path from level " << leg + 1 << " breaks off at " << at.x << ", " << at.y;
            used[next] = true;
            at = dots[next];
        }
        EXPECT_TRUE(near(at, starts[leg + 1])) << "level " << leg + 2 << " is reached";
    }
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "no stray dots";

    // Drawn: the first view shows levels 1 to 3 and the dots between them over the map picture.
    platform::Image image = shot("glimward-level-map.png");
    auto bright = [&](CGPoint p) {
        const std::uint8_t* px = image.pixel(int(p.x), image.height - 1 - int(p.y));
        return (px[0] + px[1] + px[2]) / 3.0f;
    };
    int litDots = 0, shownDots = 0;
    for (const CGPoint& dot : dots) {
        if (dot.x < 8 || dot.x > 472 || dot.y < 8 || dot.y > 312) continue;
        ++shownDots;
        litDots += bright(dot) > bright(CGPointMake(dot.x + 6, dot.y + 6)) + 20;
    }
    EXPECT_GE(shownDots, 20);
    EXPECT_GE(litDots, shownDots * 3 / 4) << "the dots stand out from the map";
}

}  // namespace
}  // namespace glimward::test
