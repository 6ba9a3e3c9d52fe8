// The slide-in panel frame on a real view: the down state, the slide in and out, the backdrop, the
// touch capture and its force priority (also when a panel leaves with its scene), the delegate and
// the back key.
#include "PanelTestSupport.h"
#include "ScreenPixels.h"

#include "CCKeypadDispatcher.h"
#include "CCLayerColor.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <vector>

using namespace engine;

namespace {

// Counts calls to enterAnimFinished so the tests can tell whether the entry slide ran to its end;
// the slide-in test expects 0 at 0.25 s and 1 after 0.55 s.
class PlainPanel : public SlideInLayer {
public:
    static PlainPanel* create() { return createPanel<PlainPanel>("PlainPanel"); }
    void enterAnimFinished() override { ++entered; }
    int entered = 0;
};

// Records the inner layer's y at the moment the panel announces it will hide, so a test can
// compare it with the y just before closing.
struct HideListener : SlideInLayerProtocol {
    void willHideLayer(SlideInLayer* layer) override {
        internalY.push_back(layer->getInternalLayer()->getPosition().y);
    }
    std::vector<float> internalY;
};

class SlideInLayerTest : public PanelTestFixture {
protected:
    // Opens a fresh panel on the fixture's scene; after a failed create, openPanel receives null,
    // which the last test shows adds nothing.
    PlainPanel* openPlain() {
        PlainPanel* panel = PlainPanel::create();
        EXPECT_NE(panel, nullptr);
        SlideInLayer::openPanel(panel, scene);
        return panel;
    }
};

}  // namespace

// Runs once on the phone layout and then, after reattachPanels(true), on the pad layout. Creating
// alone, before any open, must leave the panel one window height down, fully transparent and
// hidden, and must already switch force priority on.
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

TEST_F(SlideInLayerTest, TheBackdropIsOnePlainSheetFromTheBottomPastTheCloseButton) {
    struct Device {
        const char* name;
        int width, height;
        bool pad;
    };
    // Each device reattaches the panels at its own size, so the window height and f() change
    // between cases.
    for (const Device& device :
         {Device{"phone", 320, 480, false}, Device{"tall phone", 320, 568, false}, Device{"pad", 768, 1024, true}}) {
        SCOPED_TRACE(device.name);
        reattachPanels(device.width, device.height, device.pad);
        // Pure red behind the panel shows wherever the panel lets the screen through.
        scene->addChild(CCLayerColor::create(ccColor4B{255, 0, 0, 255}));
        PlainPanel* panel = openPlain();
        // 0.6 s is past the full entry slide, which the slide-in test shows ends between 0.25 s
        // and 0.55 s.
        advance(0.6);
        const ScreenPixels screen = ScreenPixels::grab(director);

        // The backdrop art, the inner layer's child under everything else.
        CCLayer* inner = panel->getInternalLayer();
        CCSprite* art = nullptr;
        // The backdrop is the inner layer's child at z-order -2; if several children had it, the
        // last one found would win.
        for (unsigned int i = 0; i < inner->getChildrenCount(); ++i) {
            auto* child = static_cast<CCNode*>(inner->getChildren()->objectAtIndex(i));
            if (child->getZOrder() == -2) art = dynamic_cast<CCSprite*>(child);
        }
        ASSERT_NE(art, nullptr);
        CCMenuItemSpriteExtra* close = panel->getCloseButton();
        // The close button's top is the menu's centre plus half the button's scaled height.
        const float closeTop =
            panel->getCloseMenu()->getPosition().y + close->getContentSize().height * close->getScale() / 2;
        const float artBottom = art->getPosition().y - art->getAnchorPoint().y * art->getContentSize().height;
        const float artTopY = artBottom + art->getContentSize().height * art->getScaleY();
        EXPECT_FLOAT_EQ(artBottom, win().height / 2 - 240 * f()) << "it stands on the design area's bottom";
        EXPECT_GT(artTopY, closeTop) << "it reaches past the close button";

        // In window points: the design area's bottom, the backdrop's top, each within the window.
        const int bottom = static_cast<int>(std::ceil(inner->convertToWorldSpace(CCPoint(0, artBottom)).y));
        const int artTop = static_cast<int>(inner->convertToWorldSpace(CCPoint(0, artTopY)).y);
        const int top = std::min(screen.height, artTop);
        // The window's edges and the quarters, clear of the close button in the middle.
        const int columns[] = {1, screen.width / 4, screen.width * 3 / 4, screen.width - 2};
        // The left-edge pixel just above the bottom is the reference colour; red under 40 there
        // means the backdrop hides the red layer.
        const ScreenPixels::Rgb backdrop = screen.at(columns[0], bottom + 1);
        EXPECT_LT(backdrop.r, 40) << "no red through the backdrop";
        for (int x : columns) {
            // Every third row, each channel must stay within 3 of the reference. ASSERT stops at
            // the first stray pixel instead of reporting hundreds.
            for (int y = bottom + 1; y < top - 1; y += 3) {
                const ScreenPixels::Rgb p = screen.at(x, y);
                ASSERT_TRUE(std::abs(p.r - backdrop.r) <= 3 && std::abs(p.g - backdrop.g) <= 3 &&
                            std::abs(p.b - backdrop.b) <= 3)
                    << "(" << x << ", " << y << ") is " << p.r << "," << p.g << "," << p.b << ", the backdrop "
                    << backdrop.r << "," << backdrop.g << "," << backdrop.b;
            }
            // Below the design area's bottom something nearly black must cover the red.
            for (int y = 0; y < bottom; y += 3) EXPECT_LT(screen.at(x, y).r, 10) << "the filler below, at " << y;
        }
        // Above the backdrop only the dimmed screen shows.
        for (int y = artTop + 1; y < screen.height; y += 3) {
            const ScreenPixels::Rgb p = screen.at(screen.width / 2, y);
            // A black dim layer of opacity a over pure red leaves 255 − a in the red channel, so
            // this checks that only the dim shows there.
            EXPECT_NEAR(p.r, 255 - SlideInLayer::kDimOpacity, 4) << y;
            EXPECT_LT(p.g + p.b, 10) << y;
        }
        // Clearing the scene keeps one device's panel and red layer from leaking into the next
        // case.
        scene->removeAllChildrenWithCleanup(true);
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

    // A corner tap that hits no panel widget must still be swallowed, leaving the layer behind
    // untouched.
    tap(CCPoint(20, 20));
    EXPECT_EQ(behind->touches, 0) << "the panel swallows touches its widgets leave";

    // The panel removes itself when the slide-out ends; retaining keeps the pointer usable for the
    // checks that follow.
    panel->retain();
    tapNode(panel->getCloseButton());
    // Force priority and the keypad go off at once on closing, not when the slide-out finishes.
    EXPECT_FALSE(forcePriorityOn());
    EXPECT_FALSE(panel->isKeypadEnabled());
    advance(0.25);
    EXPECT_EQ(panel->getParent(), scene) << "still sliding out";
    EXPECT_GT(panel->getOpacity(), 0);
    advance(0.3);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    panel->release();

    // Once the panel is gone, the same corner tap reaches the layer behind.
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
    // Closed at 0.2 s, partway into the entry slide; the delegate is called synchronously, before
    // the inner layer moves.
    panel->hideLayer(nullptr);
    ASSERT_EQ(listener.internalY.size(), 1u);
    EXPECT_EQ(listener.internalY[0], y) << "the delegate hears before the slide starts";
    advance(0.1);
    EXPECT_LT(panel->getInternalLayer()->getPosition().y, y);
    EXPECT_LE(panel->getOpacity(), opacity);
    advance(0.6);
    EXPECT_EQ(panel->getParent(), nullptr);
    // The entry slide never finished, so its end callback must not run.
    EXPECT_EQ(panel->entered, 0);
    panel->release();
}

TEST_F(SlideInLayerTest, BackKeyClosesThePanel) {
    PlainPanel* panel = openPlain();
    panel->retain();
    advance(0.6);
    // The back key arrives through the keypad dispatcher, just as the device key would.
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
    // One frame lets the replacement scene take over, which makes the old panel leave.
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
    // Removing the first panel while the second is still up must not switch force priority off;
    // only hiding the last one does.
    first->removeFromParentAndCleanup(true);
    EXPECT_TRUE(forcePriorityOn());
    second->hideLayer(nullptr);
    EXPECT_FALSE(forcePriorityOn());
}

TEST_F(SlideInLayerTest, OpeningANullPanelDoesNothing) {
    SlideInLayer::openPanel(nullptr, scene);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
