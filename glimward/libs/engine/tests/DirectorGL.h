#pragma once
// A running director over an offscreen ES 1.1 window (portrait or landscape, scale 1 or 2) with
// the 2D projection and the Morvane bundle, for GL tests of nodes that need the director.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "director/CCConfiguration.h"
#include "platform/CCDirectorIOS.h"
#include "support/CCFileUtils.h"
#include "textures/CCTextureCache.h"
#include "platform/CCTouchDispatcher.h"
#include "platform/EAGLView.h"
#include "EngineTest.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Clock.h"
#include "platform/OffscreenGL.h"

namespace glimward::test {

// A loader thread gets this long to finish in a sanitizer build on a loaded machine; a wait for it
// ends as soon as it is done.
constexpr double kLoaderWaitSeconds = 120;

inline platform::WindowOptions es1WindowOptions(int widthPoints, int heightPoints, int scale, bool landscape = false) {
    platform::WindowOptions options;
    options.glVersion = platform::GLVersion::ES11;
    options.hidden = true;
    options.landscape = landscape;
    options.device.widthPoints = widthPoints;
    options.device.heightPoints = heightPoints;
    options.device.scale = scale;
    return options;
}

// The display-link director drawing into the window at its scale with the 2D projection, its
// frames timed by the clock and not paced, its view asking for `depthFormat` (depth test off);
// null when the view cannot be made.
inline CCDirectorIOS* startDirectorOnWindow(platform::Window& window, platform::Clock* clock,
                                            unsigned depthFormat = 0) {
    CCDirector::setDirectorType(kCCDirectorTypeDisplayLink);
    auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    director->setClock(clock);
    director->setFramePacing(false);
    EAGLView* view = EAGLView::viewWithWindow(&window, kEAGLColorFormatRGB565, depthFormat, false, false, 0);
    if (!view) return nullptr;
    director->setOpenGLView(view);
    director->enableRetinaDisplay(window.scale() == 2);
    director->setDepthTest(false);
    director->setProjection(kCCDirectorProjection2D);
    return director;
}

class DirectorGLTest : public EngineTest {
protected:
    // False when no ES 1.1 window can be had.
    bool startDirector(int widthPoints, int heightPoints, int scale, bool landscape = false) {
        CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
        gl_.reset();
        gl_ = platform::OffscreenGL::create(es1WindowOptions(widthPoints, heightPoints, scale, landscape));
        if (!gl_) return false;
        director_ = startDirectorOnWindow(gl_->window(), &clock_);
        return director_ != nullptr;
    }
    // Frames drawn, the clock not stepped, while a loader thread works, until `done` holds or
    // kLoaderWaitSeconds pass; each frame takes what the loader handed back. The longest frame's
    // seconds go to *slowestFrame when given.
    template <class Done>
    void drawUntil(Done done, double* slowestFrame = nullptr) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point giveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                             std::chrono::duration<double>(kLoaderWaitSeconds));
        if (slowestFrame) *slowestFrame = 0;
        while (!done() && Clock::now() < giveUp) {
            const Clock::time_point start = Clock::now();
            director_->drawScene();
            if (slowestFrame)
                *slowestFrame = std::max(*slowestFrame, std::chrono::duration<double>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // `count` frames of the fixed-step clock, each drawn and its autoreleased objects freed.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.tick();
            director_->drawScene();
            NSAutoreleasePool::currentPool()->drain();
        }
    }
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
        CCFileUtils::setBundlePath("");
        EngineTest::TearDown();
    }

    std::unique_ptr<platform::OffscreenGL> gl_;
    platform::FixedStepClock clock_;
    CCDirectorIOS* director_ = nullptr;
};

}  // namespace glimward::test
