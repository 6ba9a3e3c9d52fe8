#pragma once
// A running director over an offscreen ES 1.1 window (portrait or landscape, scale 1 or 2) with
// the 2D projection and the Morvane bundle, for GL tests of nodes that need the director.
#include <gtest/gtest.h>

#include <memory>

#include "CCDirectorIOS.h"
#include "CCFileUtils.h"
#include "CCTextureCache.h"
#include "CCTouchDispatcher.h"
#include "EAGLView.h"
#include "EngineTest.h"
#include "platform/Clock.h"
#include "platform/OffscreenGL.h"

namespace glimward::test {

class DirectorGLTest : public EngineTest {
protected:
    // False when no ES 1.1 window can be had.
    bool startDirector(int widthPoints, int heightPoints, int scale, bool landscape = false) {
        CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
        gl_.reset();
        platform::WindowOptions options;
        options.glVersion = platform::GLVersion::ES11;
        options.landscape = landscape;
        options.device.widthPoints = widthPoints;
        options.device.heightPoints = heightPoints;
        options.device.scale = scale;
        gl_ = platform::OffscreenGL::create(options);
        if (!gl_) return false;
        CCDirector::setDirectorType(kCCDirectorTypeDisplayLink);
        director_ = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
        director_->setClock(&clock_);
        director_->setFramePacing(false);
        EAGLView* view = EAGLView::viewWithWindow(&gl_->window());
        if (!view) return false;
        director_->setOpenGLView(view);
        director_->enableRetinaDisplay(scale == 2);
        director_->setDepthTest(false);
        director_->setProjection(kCCDirectorProjection2D);
        return true;
    }
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::setBundlePath("");
        EngineTest::TearDown();
    }

    std::unique_ptr<platform::OffscreenGL> gl_;
    platform::FixedStepClock clock_;
    CCDirectorIOS* director_ = nullptr;
};

}  // namespace glimward::test
