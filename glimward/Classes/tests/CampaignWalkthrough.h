#pragma once
// Plays a campaign level from the generated bundle with the keyboard: keys go through the
// platform's input translator and the view, so they reach the hero as the held touches the
// control layer binds them to. A route is a table of steps, each holding some keys for a while.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "CCLabelBMFont.h"
#include "CCScene.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "DirectorGL.h"
#include "EndLevelLayer.h"
#include "GameManager.h"
#include "NSAutoreleasePool.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "Player.h"
#include "platform/InputTranslator.h"
#include "platform/LogCapture.h"
#include "SaveTestHome.h"

namespace glimward::test {

// One step of a route: these keys are held (all others up) for this many seconds, or, with an
// `untilX`, until the hero has passed that x (the seconds then bound the wait). Keys by letter:
// L left, R right, J jump, A attack, S stance switch.
struct RouteStep {
    float seconds;
    const char* keys;
    float untilX = 0;
};

class CampaignWalkthrough : public DirectorGLTest {
protected:
    static constexpr int kFreshHealth = 12;  // a new save slot's six hearts

    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        director_->runWithScene(CCScene::node());
        AppDelegate::get()->setPaused(false);
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        director_->openGLView()->setInputTranslator(&translator_);
    }
    void TearDown() override {
        director_->openGLView()->setInputTranslator(nullptr);
        if (scene_) scene_->release();
        scene_ = nullptr;
        NSAutoreleasePool::currentPool()->drain();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }

    // Loads the level (seeded), runs it on the director; false when the loader failed.
    bool start(const std::string& level, unsigned seed) {
        srandom(seed);
        GameManager::sharedState()->setPlayerHealth(kFreshHealth);
        scene_ = PlayScene::sceneWithLevel(level);
        scene_->retain();
        for (int frame = 0; frame < 3000 && layer()->loadOutcome() == PlayLayer::LoadOutcome::kLoading; ++frame) {
            director_->drawScene();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (layer()->loadOutcome() != PlayLayer::LoadOutcome::kLoaded) return false;
        scene_->initLevel();
        director_->replaceScene(scene_);
        frame();
        frame();
        return true;
    }
    // One frame of 1/60 s, ending as the run loop's frames do.
    void frame() {
        clock_.tick();
        director_->drawScene();
        NSAutoreleasePool::currentPool()->drain();
    }
    PlayLayer* layer() const { return scene_->playLayer(); }

    // Log lines that say the level asked for something the game or the bundle lacks. The laser
    // extender's base has no lit frame of its own (its circle lights up instead), so that one line
    // is expected.
    static std::vector<std::string> faults(const platform::LogCapture& log) {
        std::vector<std::string> found;
        for (const std::string& line : log.lines) {
            if (line.find("laser_extender_base.png_on.png") != std::string::npos) continue;
            if (line.rfind("platform: font", 0) == 0) continue;  // the system's font stand-in
            for (const char* bad : {"Unknown", "not built yet", "not found", "no frame", "missing", "cannot", "no such"})
                if (line.find(bad) != std::string::npos) {
                    found.push_back(line);
                    break;
                }
        }
        return found;
    }

    // True once the end-of-level panel is up.
    bool finished() const {
        if (CCArray* children = scene_->children())
            for (NSObject* child : *children)
                if (dynamic_cast<EndLevelLayer*>(child)) return true;
        return false;
    }

    // Plays the route at the director's fixed step; returns as soon as the level is finished.
    // With `trace`, prints the hero's position every half second (for laying out a route).
    void play(const std::vector<RouteStep>& route, bool trace = false) {
        int frame = 0;
        for (const RouteStep& step : route) {
            hold(step.keys);
            for (int i = 0; i < static_cast<int>(step.seconds * 60 + 0.5f); ++i, ++frame) {
                if (step.untilX > 0 && layer()->player() && layer()->player()->position().x >= step.untilX) break;
                this->frame();
                if (trace && frame % 30 == 0 && layer()->player()) {
                    const CGPoint at = layer()->player()->position();
                    std::printf("t=%5.1f x=%7.1f y=%6.1f\n", frame / 60.0, at.x, at.y);
                }
                if (finished()) {
                    hold("");
                    return;
                }
            }
        }
        hold("");
    }

private:
    // Presses the keys not yet down and lifts those no longer wanted.
    void hold(const char* keys) {
        std::vector<SDL_Keycode> wanted;
        for (const char* k = keys; *k; ++k) wanted.push_back(keycode(*k));
        std::vector<platform::InputEvent> out;
        for (SDL_Keycode key : down_)
            if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) translator_.translate(keyEvent(SDL_KEYUP, key), out);
        for (SDL_Keycode key : wanted)
            if (std::find(down_.begin(), down_.end(), key) == down_.end()) translator_.translate(keyEvent(SDL_KEYDOWN, key), out);
        down_ = wanted;
        for (const platform::InputEvent& event : out) director_->openGLView()->handleInputEvent(event);
    }
    static SDL_Keycode keycode(char letter) {
        switch (letter) {
            case 'L': return SDLK_LEFT;
            case 'R': return SDLK_RIGHT;
            case 'J': return SDLK_SPACE;
            case 'A': return SDLK_x;
            case 'S': return SDLK_s;
        }
        ADD_FAILURE() << "no key for " << letter;
        return SDLK_UNKNOWN;
    }
    static SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }

    SaveTestHome home_;
    platform::InputTranslator translator_;
    std::vector<SDL_Keycode> down_;
    PlayScene* scene_ = nullptr;
};

}  // namespace glimward::test
