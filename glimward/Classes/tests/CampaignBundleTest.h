#pragma once
// A director on the headless ES 1.1 window reading the generated game bundle, with an empty game
// state and the loader free to run: the ground the campaign checks stand on.
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "support/CCFileUtils.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "CampaignLevels.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "SaveTestHome.h"
#include "ShellGLTest.h"
#include "platform/PlistValue.h"

namespace glimward::test {

class CampaignBundleTest : public ShellGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startShell(campaignBundle(), false));
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
    }
    void TearDown() override {
        director_->replaceScene(CCScene::node());
        frames(2);
        AppDelegate::get()->setLoadingScene(nullptr);
        game_->setPlayLayer(nullptr);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }

    SaveTestHome home_;
};

}  // namespace glimward::test
