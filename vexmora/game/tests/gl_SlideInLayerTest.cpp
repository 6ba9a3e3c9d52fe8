// The slide-in panel frame on a real view: the down state, the slide in and out, the touch capture
// and its force priority (also when a panel leaves with its scene), the delegate and the back key.
#include "PanelTestSupport.h"

#include "CCKeypadDispatcher.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"

#include <vector>

using namespace engine;

namespace {

class PlainPanel : public SlideInLayer {
public:
    static PlainPanel* create() { return createPanel<PlainPanel>("PlainPanel"); }
    void enterAnimFinished() override { ++entered; }
    int entered = 0;
};

struct HideListener : SlideInLayerProtocol {
    void willHideLayer(SlideInLayer* layer) override {
        internalY.push_back(layer->getInternalLayer()->getPosition().y);
    }
    std::vector<float> internalY;
};

class SlideInLayerTest : public PanelTestFixture {
protected:
    PlainPanel* openPlain() {
        PlainPanel* panel = PlainPanel::create();
        EXPECT_NE(panel, nullptr);
        SlideInLayer::openPanel(panel, scene);
        return panel;
    }
};

}  // namespace

TEST_F(SlideInLayerTest, ACreatedPanelStaysDownInvisibleAndTransparent) {
    for (bool pad : {false, true}) {
        if (pad) reattachPanels(true);
        SCOPED_TRACE(pad ? "pad" : "phone");
        PlainPanel* panel = PlainPanel::create();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(panel->getOpacity(), 0);
        EXPECT_EQ(panel->getInternalLayer()->getPosition().y, -win().height);
        EXPECT_FLOAT_EQ(panel->getCloseMenu()->getPosition().y, win().height / 2 + 210 * f());
        EXPECT_FLOAT_EQ(panel->getCloseButton()->getScale(), 0.85f);
        EXPECT_TRUE(forcePriorityOn());
        EXPECT_EQ(director->getTouchDispatcher()->getTargetPrio(), SlideInLayer::kForcedTouchPriority);
    }
}

TEST_F(SlideInLayerTest, SlidesInThenOutAndRemovesItselfWithForcePriorityOnThenOff) {
    PanelBehind* behind = PanelBehind::create();
    scene->addChild(behind);
    PlainPanel* panel = openPlain();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(priorityOf(panel), SlideInLayer::kForcedTouchPriority);
    EXPECT_EQ(priorityOf(panel->getCloseMenu()), SlideInLayer::kForcedTouchPriority);
    advance(0.25);
    const float midY = panel->getInternalLayer()->getPosition().y;
    EXPECT_GT(midY, -win().height);
    EXPECT_LT(midY, 0);
    EXPECT_EQ(panel->entered, 0);
    advance(0.3);
    EXPECT_EQ(panel->getInternalLayer()->getPosition().y, 0);
    EXPECT_EQ(panel->getOpacity(), SlideInLayer::kDimOpacity);
    EXPECT_EQ(panel->entered, 1);

    tap(CCPoint(20, 20));
    EXPECT_EQ(behind->touches, 0) << "the panel swallows touches its widgets leave";

    panel->retain();
    tapNode(panel->getCloseButton());
    EXPECT_FALSE(forcePriorityOn());
    EXPECT_FALSE(panel->isKeypadEnabled());
    advance(0.25);
    EXPECT_EQ(panel->getParent(), scene) << "still sliding out";
    EXPECT_GT(panel->getOpacity(), 0);
    advance(0.3);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    panel->release();

    tap(CCPoint(20, 20));
    EXPECT_EQ(behind->touches, 1);
    PanelBehind* later = PanelBehind::create();
    scene->addChild(later);
    EXPECT_EQ(priorityOf(later), 0) << "handlers added after closing get their own priority";
}

TEST_F(SlideInLayerTest, ClosingDuringTheEntrySlideTurnsBackFromWhereItIs) {
    PlainPanel* panel = openPlain();
    advance(0.2);
    const float y = panel->getInternalLayer()->getPosition().y;
    const unsigned char opacity = panel->getOpacity();
    HideListener listener;
    panel->retain();
    panel->setDelegate(&listener);
    panel->hideLayer(nullptr);
    ASSERT_EQ(listener.internalY.size(), 1u);
    EXPECT_EQ(listener.internalY[0], y) << "the delegate hears before the slide starts";
    advance(0.1);
    EXPECT_LT(panel->getInternalLayer()->getPosition().y, y);
    EXPECT_LE(panel->getOpacity(), opacity);
    advance(0.6);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(panel->entered, 0);
    panel->release();
}

TEST_F(SlideInLayerTest, BackKeyClosesThePanel) {
    PlainPanel* panel = openPlain();
    panel->retain();
    advance(0.6);
    director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_FALSE(forcePriorityOn());
    advance(0.6);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

TEST_F(SlideInLayerTest, LeavingWithTheSceneSwitchesForcePriorityOff) {
    openPlain();
    advance(0.6);
    ASSERT_TRUE(forcePriorityOn());
    CCScene* next = CCScene::create();
    director->replaceScene(next);
    frame();
    EXPECT_FALSE(forcePriorityOn());
    PanelBehind* behind = PanelBehind::create();
    next->addChild(behind);
    EXPECT_EQ(priorityOf(behind), 0);
}

TEST_F(SlideInLayerTest, ForcePriorityStaysWhileAnotherPanelIsUp) {
    PlainPanel* first = openPlain();
    advance(0.6);
    PlainPanel* second = openPlain();
    first->removeFromParentAndCleanup(true);
    EXPECT_TRUE(forcePriorityOn());
    second->hideLayer(nullptr);
    EXPECT_FALSE(forcePriorityOn());
}

TEST_F(SlideInLayerTest, OpeningANullPanelDoesNothing) {
    SlideInLayer::openPanel(nullptr, scene);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
