// The game's buttons in a real menu: the bouncing press and release over time, darkening, the
// click sound, disabled items, and the toggler's two states.
#include "CCMenuItemSpriteExtra.h"
#include "WidgetTestFixture.h"

#include "CCMenu.h"
#include "CCSprite.h"
#include "GameSoundManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/LogCapture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Target for menu_selector callbacks. It records every sender. When `toggler` or `item` is set, it
// also records the toggler's state or the item's scale at the moment the callback runs. That lets
// tests see what the item had already changed, or had not yet changed, before it told its target.
struct Listener : CCObject {
    void onPress(CCObject* sender) {
        senders.push_back(sender);
        // The toggler test expects {false, true} here. The state is read inside the callback, so
        // the toggler flips only after its target has run.
        if (toggler) stateSeen.push_back(toggler->isActive());
        // The press test expects the resting 0.8 here, which shows the item reset its scale before
        // calling the target.
        if (item) scaleSeen = item->getScale();
    }
    std::vector<CCObject*> senders;
    CCMenuItemToggler* toggler = nullptr;
    std::vector<bool> stateSeen;
    CCNode* item = nullptr;
    float scaleSeen = 0;
};

class MenuItemTest : public WidgetTestFixture {
protected:
    void SetUp() override {
        // Setting the variable to "null" selects OpenAL Soft's null output driver, so sound runs
        // without a device. The last argument 0 leaves any value already in the environment alone.
        // It is set before the base SetUp.
        setenv("ALSOFT_DRIVERS", "null", 0);
        WidgetTestFixture::SetUp();
        // Cleared after the base SetUp so lines logged while the fixture starts never count toward
        // clicksOf.
        capture.lines.clear();  // only what the items log
    }
    void TearDown() override {
        // The shared sound manager and the audio engine are torn down before the base fixture, so
        // the next test starts with fresh sound singletons.
        GameSoundManager::purgeSharedManager();
        audio::SimpleAudioEngine::end();
        WidgetTestFixture::TearDown();
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. A missing file yields null, which the callers' create then has to cope with.
    static CCSprite* image(const char* file = "buttonBG2.png") {
        CCSprite* sprite = CCSprite::create(file);
        EXPECT_NE(sprite, nullptr);
        return sprite;
    }
    // The item in a menu at the middle of the screen.
    template <class Item>
    Item* inMenu(Item* item) {
        // Each call makes a new menu and adds it to the scene, so touches reach the item through a
        // real menu's dispatch.
        CCMenu* menu = CCMenu::create();
        menu->addChild(item);
        scene->addChild(menu);
        return item;
    }
    // Frames of 1/60 s for about `seconds`.
    void advance(double seconds) {
        // Steps of 1/60 s while t stays below seconds less 1e-9. For 0.15 that gives frames at t =
        // 0 through 8/60, which is 9 frames or 0.15 s. The epsilon keeps accumulated rounding from
        // adding a tenth frame when 9/60 lands a hair under 0.15.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    }
    // The item's position turned into world space by its parent; the tests touch this point to hit
    // the item.
    CCPoint centreOf(CCNode* item) { return item->getParent()->convertToWorldSpace(item->getPosition()); }
    // Number of captured log lines matching the sound's name, as LogCapture counts them.
    int clicksOf(const std::string& sound) { return capture.count(sound); }

    Listener listener;
    platform::LogCapture capture;
};

TEST_F(MenuItemTest, ButtonTakesItsImagesScaledSizeAndCentresIt) {
    CCSprite* normal = image();
    normal->setScale(2.0f);
    CCMenuItemSpriteExtra* item =
        CCMenuItemSpriteExtra::create(normal, nullptr, &listener, menu_selector(Listener::onPress));
    ASSERT_NE(item, nullptr);
    const CCSize size = normal->getContentSize();
    // A 2x scale on the image doubles the item's size. The image sits at its unscaled size, which
    // is the item's centre. For a 40 x 20 image, the item is 80 x 40 and the image sits at (40,
    // 20) with a 0.5 anchor.
    EXPECT_FLOAT_EQ(item->getContentSize().width, size.width * 2);
    EXPECT_FLOAT_EQ(item->getContentSize().height, size.height * 2);
    EXPECT_FLOAT_EQ(normal->getPosition().x, size.width);
    EXPECT_FLOAT_EQ(normal->getPosition().y, size.height);
    EXPECT_FLOAT_EQ(normal->getAnchorPoint().x, 0.5f);
    // Defaults: press scale 1.26, rest scale 1, click volume 0.6, animated, not darkened, and a
    // default click sound.
    EXPECT_FLOAT_EQ(item->scaleMultiplier(), 1.26f);
    EXPECT_FLOAT_EQ(item->originalScale(), 1.0f);
    EXPECT_FLOAT_EQ(item->volume(), 0.6f);
    EXPECT_TRUE(item->shouldAnimate());
    EXPECT_FALSE(item->shouldDarken());
    EXPECT_STREQ(item->clickSound(), "click05.caf");
    // Without a normal image, create returns null; the null selector plays no part here.
    EXPECT_EQ(CCMenuItemSpriteExtra::create(nullptr, nullptr, &listener, nullptr), nullptr);
}

TEST_F(MenuItemTest, PressGrowsWithABounceAndReleaseShrinksBackBeforeTheTargetRuns) {
    CCMenuItemSpriteExtra* item =
        inMenu(CCMenuItemSpriteExtra::create(image(), nullptr, &listener, menu_selector(Listener::onPress)));
    listener.item = item;
    const CCPoint at = centreOf(item);

    touch(CCTOUCHBEGAN, at);
    EXPECT_TRUE(item->isSelected());
    // 0.15 s into the press the scale lies strictly between rest and press, so the growth is
    // timed, not instant.
    advance(0.15);
    EXPECT_GT(item->getScale(), 1.0f);
    EXPECT_LT(item->getScale(), 1.26f);
    // 0.32 s in all covers the 0.3 s growth with a frame to spare.
    advance(0.17);
    EXPECT_FLOAT_EQ(item->getScale(), 1.26f) << "0.3 s to the pressed scale";

    // a new resting scale shows from the next release on
    item->setOriginalScale(0.8f);
    // Changing the resting scale leaves the current pressed scale as it is.
    EXPECT_FLOAT_EQ(item->getScale(), 1.26f);

    // dragging off releases with a 0.4 s bounce back to the resting scale; no action stacks
    touch(CCTOUCHMOVED, CCPoint(5, 5));
    // Off, back on and off again gives three unselect/select/unselect steps. Only one action runs
    // afterwards, so each new one replaces the last instead of stacking.
    touch(CCTOUCHMOVED, at);
    touch(CCTOUCHMOVED, CCPoint(5, 5));
    EXPECT_EQ(item->numberOfRunningActions(), 1u);
    // Halfway through the 0.4 s bounce the scale is still above 0.8. After 0.42 s it has settled
    // exactly.
    advance(0.2);
    EXPECT_GT(item->getScale(), 0.8f);
    advance(0.22);
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
    // Ending the touch off the item does not activate it.
    touch(CCTOUCHENDED, CCPoint(5, 5));
    EXPECT_TRUE(listener.senders.empty());

    touch(CCTOUCHBEGAN, at);
    // Releasing on the item 0.1 s into the press, while it is still growing, activates it. The
    // grow action is stopped, so no action is left running.
    advance(0.1);
    touch(CCTOUCHENDED, at);
    ASSERT_EQ(listener.senders.size(), 1u);
    EXPECT_EQ(listener.senders[0], item);
    EXPECT_FLOAT_EQ(listener.scaleSeen, 0.8f) << "activation rests the scale at once";
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
}

TEST_F(MenuItemTest, DarkeningOrPlainSwitchingWhenNotAnimating) {
    struct Case {
        bool darken;
        unsigned char pressed;
    };
    // One case darkens the normal image to red 200 on press; the other leaves it at 255. Both show
    // the selected image, because without animation selection swaps images.
    for (const Case& c : {Case{true, 200}, {false, 255}}) {
        CCSprite* normal = image();
        CCSprite* selected = image();
        CCMenuItemSpriteExtra* item =
            CCMenuItemSpriteExtra::create(normal, selected, &listener, menu_selector(Listener::onPress));
        // With animation off, selecting starts no scale action.
        item->setShouldAnimate(false);
        item->setShouldDarken(c.darken);
        item->selected();
        EXPECT_EQ(normal->getColor().r, c.pressed);
        EXPECT_TRUE(selected->isVisible());
        EXPECT_EQ(item->numberOfRunningActions(), 0u);
        item->unselected();
        // Unselecting restores full colour and swaps back to the normal image in both cases.
        EXPECT_EQ(normal->getColor().r, 255);
        EXPECT_TRUE(normal->isVisible());
        EXPECT_FALSE(selected->isVisible());
    }
}

TEST_F(MenuItemTest, DisabledButtonIgnoresPressReleaseAndActivation) {
    CCSprite* normal = image();
    CCSprite* selected = image();
    CCMenuItemSpriteExtra* item =
        CCMenuItemSpriteExtra::create(normal, selected, &listener, menu_selector(Listener::onPress));
    item->setClickSound("disabledClick.caf");
    // While disabled, selected() neither swaps images nor starts an action, and activate() neither
    // calls the target nor plays the set sound.
    item->setEnabled(false);
    item->selected();
    EXPECT_FALSE(selected->isVisible());
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    item->unselected();
    item->activate();
    EXPECT_TRUE(listener.senders.empty());
    EXPECT_EQ(clicksOf("disabledClick.caf"), 0);
}

TEST_F(MenuItemTest, ActivationPlaysItsOwnCopyOfTheClickSoundOrNone) {
    CCMenuItemSpriteExtra* item =
        CCMenuItemSpriteExtra::create(image(), nullptr, &listener, menu_selector(Listener::onPress));
    char name[32];
    // The buffer is rewritten after the call, yet the item still reports the first name. So the
    // item kept its own copy of the string, not the pointer.
    std::strcpy(name, "missingClick.caf");
    item->setClickSound(name);
    std::strcpy(name, "overwritten.caf");
    EXPECT_STREQ(item->clickSound(), "missingClick.caf");
    item->activate();
    EXPECT_EQ(clicksOf("missingClick.caf"), 1) << "the audio engine was asked for the sound";
    EXPECT_EQ(listener.senders.size(), 1u);

    // With no sound set, activation logs nothing at all.
    item->setClickSound(nullptr);
    EXPECT_EQ(item->clickSound(), nullptr);
    const std::size_t lines = capture.lines.size();
    item->activate();
    EXPECT_EQ(capture.lines.size(), lines) << "silent";
    EXPECT_EQ(listener.senders.size(), 2u) << "but the target still fires";
}

TEST_F(MenuItemTest, TogglerFlipsOnEachTapAfterTellingItsTarget) {
    CCSprite* off = image();
    // The "on" image differs from the "off" one, so the toggler's size shows which image it is
    // sized to.
    CCSprite* on = image("square01_001.png");
    CCMenuItemToggler* toggler =
        inMenu(CCMenuItemToggler::itemFromNormalSprite(off, on, &listener, menu_selector(Listener::onPress)));
    ASSERT_NE(toggler, nullptr);
    listener.toggler = toggler;
    EXPECT_FALSE(toggler->isActive());
    EXPECT_TRUE(toggler->normalButton()->isVisible());
    EXPECT_FALSE(toggler->selectedButton()->isVisible());
    const CCSize offSize = off->getContentSize(), onSize = on->getContentSize();
    EXPECT_FLOAT_EQ(toggler->getContentSize().width, offSize.width);

    // A tap on the toggler's centre goes through the menu. The toggler switches to the on button
    // and takes that image's size.
    tap(centreOf(toggler));
    EXPECT_TRUE(toggler->isActive());
    EXPECT_TRUE(toggler->selectedButton()->isVisible());
    EXPECT_FALSE(toggler->normalButton()->isVisible());
    EXPECT_FLOAT_EQ(toggler->getContentSize().width, onSize.width) << "the larger on image";
    // Both buttons are re-centred on the new size, at half the on image's width and height.
    for (CCMenuItemSpriteExtra* button : {toggler->normalButton(), toggler->selectedButton()}) {
        EXPECT_FLOAT_EQ(button->getPosition().x, onSize.width / 2);
        EXPECT_FLOAT_EQ(button->getPosition().y, onSize.height / 2);
    }
    tap(centreOf(toggler));
    EXPECT_FALSE(toggler->isActive());
    ASSERT_EQ(listener.senders.size(), 2u);
    EXPECT_EQ(listener.senders[0], toggler);
    // Two taps reached the target with the toggler itself as sender.
    EXPECT_EQ(listener.stateSeen, (std::vector<bool>{false, true})) << "the state before each tap";

    // toggle(true) sets the state directly, without a tap or a callback.
    toggler->toggle(true);
    EXPECT_TRUE(toggler->isActive());
    // Disabling the toggler disables both of its buttons. A tap then neither flips the state nor
    // reaches the target.
    toggler->setEnabled(false);
    EXPECT_FALSE(toggler->normalButton()->isEnabled());
    EXPECT_FALSE(toggler->selectedButton()->isEnabled());
    tap(centreOf(toggler));
    EXPECT_TRUE(toggler->isActive()) << "a disabled toggler keeps its state";
    EXPECT_EQ(listener.senders.size(), 2u);
}

TEST_F(MenuItemTest, TogglerPressAnimatesTheShownButton) {
    CCMenuItemToggler* toggler =
        CCMenuItemToggler::itemFromNormalSprite(image(), image(), &listener, menu_selector(Listener::onPress));
    // Added straight to the scene, not to a menu; selected() and unselected() are called directly.
    scene->addChild(toggler);
    toggler->selected();
    EXPECT_TRUE(toggler->isSelected());
    // 0.32 s covers the 0.3 s press. Only the button on show (the normal one while off) grows; the
    // hidden one stays at 1.
    advance(0.32);
    EXPECT_FLOAT_EQ(toggler->normalButton()->getScale(), 1.26f);
    EXPECT_FLOAT_EQ(toggler->selectedButton()->getScale(), 1.0f);
    toggler->unselected();
    // 0.42 s covers the 0.4 s bounce back to rest.
    advance(0.42);
    EXPECT_FLOAT_EQ(toggler->normalButton()->getScale(), 1.0f);
}

}  // namespace
