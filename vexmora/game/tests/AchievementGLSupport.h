#pragma once
// For the achievement banner and list GL tests: the widget fixture with the game's sheets, the
// bundle's achievement descriptions, a silent audio device and a fresh home, plus pixel read-back.
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>

#include "AchievementManager.h"
#include "AchievementNotifier.h"
#include "GameSoundManager.h"
#include "PlatformBridge.h"
#include "WidgetTestFixture.h"
#include "audio/SimpleAudioEngine.h"

#include <GLES2/gl2.h>

class AchievementGLTest : public WidgetTestFixture {
protected:
    using Pixel = std::array<int, 4>;

    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string pattern = std::string(TEST_BINARY_DIR) + "/home-XXXXXX";
        home = mkdtemp(&pattern[0]) ? pattern : std::string();
        ASSERT_FALSE(home.empty());
        setenv("VEXMORA_HOME", home.c_str(), 1);
        setenv("VEXMORA_BUNDLE", (std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle").c_str(), 1);
        WidgetTestFixture::SetUp();
        loadSheets();
        AchievementManager::purgeSharedState();
    }
    void TearDown() override {
        AchievementNotifier::purgeSharedState();
        WidgetTestFixture::TearDown();
        AchievementManager::purgeSharedState();
        // After the scene has gone: leaving it may still reach the sound manager.
        GameSoundManager::purgeSharedManager();
        audio::SimpleAudioEngine::end();
        setScaleFactors(1, 1);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    void loadSheets() {
        for (const char* sheet : {"VX_GameSheet", "VX_GameSheet2"}) {
            const std::string base(sheet);
            engine::CCTextureCache::sharedTextureCache()->addImage((base + ".png").c_str());
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((base + ".plist").c_str());
        }
    }
    // Draws the running scene on black without presenting it.
    void drawScene() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        director->getRunningScene()->visit();
    }
    // One pixel at a GL point in view points (the offscreen view is one pixel per point here).
    static Pixel pixel(float x, float y) {
        unsigned char p[4] = {};
        glReadPixels(static_cast<int>(x), static_cast<int>(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    static bool near(const Pixel& p, int r, int g, int b, int tolerance = 12) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }

    std::string home;
};
