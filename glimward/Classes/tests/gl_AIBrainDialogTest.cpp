/*
 * Checks that a dialog command on an NPC's brain shows the text block stored under the "speech"
 * group in the play layer, then fades its text area in, holds it and fades it out, using ticks of
 * simulated 1/60 s frames. The fixture builds a 480 x 320 play layer and registers it with
 * GameManager. Teardown runs in reverse order, then purges the font caches and clears the bundle
 * path so the next test starts clean.
 */
#include <string>

#include "AIBrain.h"
#include "AICommand.h"
#include "BitmapFontCache.h"
#include "BlockTextArea.h"
#include "support/CCFileUtils.h"
#include "labels/CCLabelBMFont.h"
#include "GLCanvas.h"
#include "GameManager.h"
#include "NPC.h"
#include "PlayLayer.h"
#include "TextArea.h"

namespace glimward::test {
namespace {

const std::string kMono = std::string(TEST_SOURCE_DIR) + "/fixtures/text/mono.fnt";

// The dialog command on a real text block of the play layer's group.
class AIBrainDialogTest : public GLCanvasTest {
protected:
    void SetUp() override {
        GLCanvasTest::SetUp();
        layer_ = new PlayLayer();
        layer_->init();
        layer_->initVarsWithScreenSize(CGSizeMake(480, 320));
        GameManager::sharedState()->setPlayLayer(layer_);
    }
    void TearDown() override {
        GameManager::sharedState()->setPlayLayer(nullptr);
        layer_->cleanup();
        layer_->release();
        BitmapFontCache::purgeSharedFontCache();
        CCLabelBMFont::purgeCachedData();
        CCFileUtils::setBundlePath("");
        GLCanvasTest::TearDown();
    }
    // The frame count is seconds * 60 rounded: 0.2 s gives 12 frames, 0.25 s gives 15, 0.6 s gives
    // 36 and 0.35 s gives 21.
    static void run(float seconds) {
        for (int frame = 0; frame < int(seconds * 60 + 0.5f); ++frame) tick(1.0f / 60);
    }

    PlayLayer* layer_ = nullptr;
};

TEST_F(AIBrainDialogTest, DialogFadesInOverAFewTenthsHoldsThenFadesOut) {
    BlockTextArea* text = BlockTextArea::createTextAreaWithString("hello there", 100, 0, CGPoint{0, 1}, kMono);
    ASSERT_NE(text, nullptr);
    // The block starts hidden, so the visibility check below shows that running the command is
    // what makes it visible.
    text->setVisible(false);
    text->onEnter();
    layer_->storeBlockInGroup(text, "speech");
    NPC* speaker = NPC::node();
    AIBrain* brain = AIBrain::brainWithOwner(speaker);
    brain->queueCommand(AICommandDialog::createDialogCommand("speech", 1.0f));
    brain->runNextCommand();
    EXPECT_TRUE(text->visible());
    TextArea* area = text->textArea();
    // After 12 frames (0.2 s) the opacity must sit strictly between 60 and 200, which means the
    // fade-in is under way.
    run(0.2f);
    EXPECT_GT(area->opacity(), 60);
    EXPECT_LT(area->opacity(), 200);
    // By 27 frames (0.45 s) the text must be fully opaque.
    run(0.25f);
    EXPECT_EQ(area->opacity(), 255);
    run(0.6f);  // 1.05 s: the fade-out has begun
    EXPECT_LT(area->opacity(), 255);
    run(0.35f);  // past 1.3 s
    EXPECT_EQ(area->opacity(), 0);
    text->onExit();
}

}  // namespace
}  // namespace glimward::test
