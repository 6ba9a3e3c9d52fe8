// Menus on a running director: which item a touch selects and activates, claiming and falling
// through, registration priority, the two alignments, sprite, label and image items, and what a
// pressed sprite item shows on screen.
#include "DirectorTestSupport.h"

#include "CCActionInterval.h"
#include "CCFileUtils.h"
#include "CCMenu.h"
#include "CCMenuItemImage.h"
#include "CCMenuItemLabel.h"
#include "CCSet.h"
#include "CCSprite.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "CCTouchHandler.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"


namespace enginetest {
namespace {

// Logs "<name> selected", "<name> unselected" and "<name> activate".
class LoggedItem : public CCMenuItem {
public:
    // Has no target or selector, so the base activate calls nothing. The default size is 40 x 20
    // points. The log vector is not owned and must outlive the item.
    static LoggedItem* create(const std::string& name, std::vector<std::string>* log, float w = 40, float h = 20) {
        LoggedItem* item = new LoggedItem();
        item->initWithTarget(nullptr, nullptr);
        item->m_name = name;
        item->m_log = log;
        item->setContentSize(CCSize(w, h));
        item->autorelease();
        return item;
    }
    void selected() override {
        // The base class runs first, so the item's selected state is set before the line is
        // logged.
        CCMenuItem::selected();
        m_log->push_back(m_name + " selected");
    }
    void unselected() override {
        CCMenuItem::unselected();
        m_log->push_back(m_name + " unselected");
    }
    void activate() override {
        // A disabled item logs no "activate", which matches the base activate skipping its
        // callback.
        if (m_bEnabled)
            m_log->push_back(m_name + " activate");
        CCMenuItem::activate();
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

// The target of item callbacks; may remove the sender from its menu.
class Listener : public CCObject {
public:
    // Records each sender. When removeSender is set, it also takes the item out of its menu during
    // the callback.
    void onItem(CCObject* sender) {
        senders.push_back(sender);
        if (removeSender)
            static_cast<CCNode*>(sender)->removeFromParent();
    }
    std::vector<CCObject*> senders;
    bool removeSender = false;
};

// A standard layer below the menus that records which touches fell through.
class FloorLayer : public CCLayer {
public:
    // Turns on touches so the layer sees any touch no menu claims. began counts those touches.
    static FloorLayer* create() {
        FloorLayer* layer = new FloorLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void ccTouchesBegan(CCSet*, CCEvent*) override { ++began; }
    int began = 0;
};

class MenuTest : public ::testing::Test {
protected:
    // The director runs on a manual clock, so each frame advances exactly the time requested.
    void SetUp() override {
        director = CCDirector::sharedDirector();
        director->setClock(&clock);
        // A 320 x 480 window, whose centre (160, 240) is where a new menu is placed.
        ASSERT_NE(EAGLView::viewWithOptions(testWindow(320, 480)), nullptr);
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        previousBundle = CCFileUtils::getBundlePath();
        // Points file lookups at the test binary directory, where writeSolid saves images. The
        // purge drops lookups cached under the old path.
        CCFileUtils::setBundlePath(TEST_BINARY_DIR);
        CCFileUtils::purgeSharedFileUtils();
        scene = CCScene::create();
        floor = FloorLayer::create();
        scene->addChild(floor);
        director->runWithScene(scene);
        // One frame makes the scene the running one before any menu is added.
        frame();
        // Each test reuses one touch in one set. Both are released in TearDown.
        touch = new CCTouch();
        touches = new CCSet();
        touches->addObject(touch);
    }
    void TearDown() override {
        touches->release();
        touch->release();
        // end only requests shutdown, and the extra main loop carries it out.
        director->end();
        director->mainLoop();
        director->setClock(nullptr);
        CCFileUtils::setBundlePath(previousBundle);
        CCFileUtils::purgeSharedFileUtils();
    }
    // Advances the clock by one frame, 1/60 s by default, then runs a main loop.
    void frame(double seconds = 1.0 / 60.0) {
        clock.advance(seconds);
        director->mainLoop();
    }
    // Points are in GL coordinates relative to the window centre, where a new menu has its origin.
    void send(unsigned int phase, CCPoint p) {
        // Converts from centre-relative GL points to window points, with y measured from the top.
        // For example, (0, 100) becomes (160, 140).
        touch->setTouchInfo(0, 160 + p.x, 480 - (240 + p.y));
        director->getTouchDispatcher()->touches(touches, nullptr, phase);
    }
    CCMenu* addMenu(CCMenu* menu) {
        scene->addChild(menu);
        return menu;
    }
    // Fills a w x h image with one opaque colour and saves it as PNG in the test binary directory.
    // It returns the bare name, which resolves through the bundle path.
    static std::string writeSolid(const std::string& name, int w, int h, std::uint8_t r, std::uint8_t g,
                                  std::uint8_t b) {
        platform::Image image;
        image.resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* px = image.pixel(x, y);
                px[0] = r, px[1] = g, px[2] = b, px[3] = 255;
            }
        EXPECT_TRUE(image.savePng(std::string(TEST_BINARY_DIR) + "/" + name));
        return name;
    }

    CCDirector* director = nullptr;
    ManualClock clock;
    CCScene* scene = nullptr;
    FloorLayer* floor = nullptr;
    CCTouch* touch = nullptr;
    CCSet* touches = nullptr;
    std::string previousBundle;
    std::vector<std::string> log;
};

TEST_F(MenuTest, ActivatesOnlyTheItemATouchEndsOn) {
    // A sits at the origin (x -20..20, y -10..10), B right of it (x 30..70).
    struct Case {
        const char* name;
        CCPoint begin;
        std::vector<CCPoint> moves;
        CCPoint end;
        std::vector<std::string> expected;
        int fellThrough;
    };
    // off is 100 above the origin, outside both items.
    const CCPoint onA(0, 0), onB(50, 0), off(0, 100);
    // A begin off every item falls through to the floor, and a later move onto A selects nothing.
    // The right and top edges of A count as inside, but x = 20.5 does not.
    const Case cases[] = {
        {"tap", onA, {}, onA, {"A selected", "A unselected", "A activate"}, 0},
        {"drag off", onA, {off}, off, {"A selected", "A unselected"}, 0},
        {"drag off and back", onA, {off, onA}, onA,
         {"A selected", "A unselected", "A selected", "A unselected", "A activate"}, 0},
        {"drag to B", onA, {onB}, onB, {"A selected", "A unselected", "B selected", "B unselected", "B activate"}, 0},
        {"begin off every item", off, {onA}, onA, {}, 1},
        {"right and top edge count", CCPoint(20, 10), {}, CCPoint(20, 10),
         {"A selected", "A unselected", "A activate"}, 0},
        {"just past the right edge", CCPoint(20.5f, 0), {}, CCPoint(20.5f, 0), {}, 1},
    };
    LoggedItem* a = LoggedItem::create("A", &log);
    LoggedItem* b = LoggedItem::create("B", &log);
    // B spans x 30 to 70 with the default 40-wide size.
    b->setPosition(CCPoint(50, 0));
    // The item list ends with nullptr.
    addMenu(CCMenu::createWithItems(a, b, nullptr));
    for (const Case& c : cases) {
        log.clear();
        floor->began = 0;
        send(CCTOUCHBEGAN, c.begin);
        for (const CCPoint& p : c.moves)
            send(CCTOUCHMOVED, p);
        send(CCTOUCHENDED, c.end);
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(floor->began, c.fellThrough) << c.name;
        // After every touch sequence, no item is left selected.
        EXPECT_FALSE(a->isSelected() || b->isSelected()) << c.name;
    }
}

TEST_F(MenuTest, CallsTheTargetWithTheItemAndSurvivesTheItemBeingRemoved) {
    Listener listener;
    // The listener lives on the stack for the whole test, so the item's target stays valid.
    CCMenuItem* item = CCMenuItem::create(&listener, menu_selector(Listener::onItem));
    item->setContentSize(CCSize(40, 20));
    CCMenu* menu = addMenu(CCMenu::createWithItem(item));
    send(CCTOUCHBEGAN, CCPoint(0, 0));
    send(CCTOUCHENDED, CCPoint(0, 0));
    ASSERT_EQ(listener.senders.size(), 1u);
    EXPECT_EQ(listener.senders[0], item);

    // The item now removes itself during its own callback. The menu must finish the touch without
    // it.
    listener.removeSender = true;
    send(CCTOUCHBEGAN, CCPoint(0, 0));
    send(CCTOUCHENDED, CCPoint(0, 0));
    EXPECT_EQ(listener.senders.size(), 2u);
    // The callback ran and the menu has no children left.
    EXPECT_EQ(menu->getChildrenCount(), 0u);
}

TEST_F(MenuTest, OverlapGoesToTheFirstChildAndDisabledItemsAreNeverSelected) {
    LoggedItem* a = LoggedItem::create("A", &log);
    LoggedItem* b = LoggedItem::create("B", &log);
    // A spans x -20 to 20 and B spans -10 to 30, so x = 15 hits both.
    b->setPosition(CCPoint(10, 0));
    addMenu(CCMenu::createWithItems(a, b, nullptr));
    // Children get z-orders 0 and 1 in the order added. The touch goes to the first, A.
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_EQ(b->getZOrder(), 1);
    send(CCTOUCHBEGAN, CCPoint(15, 0));
    send(CCTOUCHCANCELLED, CCPoint(15, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected"})) << "cancel activates nothing";

    log.clear();
    // With A disabled, the point at 15 selects B. Moving to -15, which is on A only, unselects B
    // and selects nothing.
    a->setEnabled(false);
    send(CCTOUCHBEGAN, CCPoint(15, 0));
    send(CCTOUCHMOVED, CCPoint(-15, 0));  // on the disabled A only
    send(CCTOUCHENDED, CCPoint(-15, 0));
    // Ending on the disabled A activates nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"B selected", "B unselected"}));
}

TEST_F(MenuTest, DisabledOrHiddenMenusLetTouchesFallThrough) {
    LoggedItem* a = LoggedItem::create("A", &log);
    CCMenu* menu = CCMenu::createWithItem(a);
    // The menu sits under a holder node so that a hidden ancestor can be tested.
    CCNode* holder = CCNode::create();
    holder->addChild(menu);
    scene->addChild(holder);
    struct Case {
        const char* name;
        bool menuEnabled, menuVisible, holderVisible;
        int fellThrough;
    };
    // A disabled menu, a hidden menu and a hidden ancestor each leave the touch to the floor.
    // Nothing is logged exactly when it falls through.
    for (const Case& c : {Case{"shown", true, true, true, 0}, {"disabled", false, true, true, 1},
                          {"hidden", true, false, true, 1}, {"hidden ancestor", true, true, false, 1}}) {
        log.clear();
        floor->began = 0;
        menu->setEnabled(c.menuEnabled);
        menu->setVisible(c.menuVisible);
        holder->setVisible(c.holderVisible);
        send(CCTOUCHBEGAN, CCPoint(0, 0));
        send(CCTOUCHENDED, CCPoint(0, 0));
        EXPECT_EQ(floor->began, c.fellThrough) << c.name;
        EXPECT_EQ(log.empty(), c.fellThrough == 1) << c.name;
    }
}

TEST_F(MenuTest, RegistersAtItsTouchPriorityOrMinus128) {
    CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
    CCMenu* menu = CCMenu::create();
    // A new menu is placed at the window centre.
    EXPECT_EQ(menu->getPosition().x, 160);
    EXPECT_EQ(menu->getPosition().y, 240);
    addMenu(menu);
    // After one frame of being on stage, the menu's touch handler is registered.
    frame();
    CCTouchHandler* handler = dispatcher->findHandler(menu);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), kCCMenuHandlerPriority);
    ASSERT_NE(dynamic_cast<CCTargetedTouchHandler*>(handler), nullptr);
    // The menu registers a targeted handler that swallows the touches it claims.
    EXPECT_TRUE(static_cast<CCTargetedTouchHandler*>(handler)->isSwallowsTouches());

    // Changing the priority alone leaves the registered handler as it was.
    menu->setTouchPriority(-200);
    EXPECT_EQ(dispatcher->findHandler(menu)->getPriority(), kCCMenuHandlerPriority) << "until it registers again";
    // Turning touches off and on, followed by a frame, registers the handler again at -200.
    menu->setTouchEnabled(false);
    menu->setTouchEnabled(true);
    frame();
    ASSERT_NE(dispatcher->findHandler(menu), nullptr);
    EXPECT_EQ(dispatcher->findHandler(menu)->getPriority(), -200);
}

// Both items sit at the origin. The popup menu's priority of -200 is lower than the default, so it
// is served first.
TEST_F(MenuTest, ALowerPriorityMenuIsServedFirstAndSwallows) {
    LoggedItem* low = LoggedItem::create("low", &log);
    LoggedItem* popup = LoggedItem::create("popup", &log);
    addMenu(CCMenu::createWithItem(low));
    CCMenu* popupMenu = CCMenu::createWithItem(popup);
    popupMenu->setTouchPriority(-200);
    addMenu(popupMenu);
    send(CCTOUCHBEGAN, CCPoint(0, 0));
    send(CCTOUCHENDED, CCPoint(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"popup selected", "popup unselected", "popup activate"}));
    // The popup swallows the touch, so neither the other menu nor the floor sees it.
    EXPECT_EQ(floor->began, 0);
}

TEST_F(MenuTest, LeavingTheStageWhileTrackingUnselectsWithoutActivating) {
    LoggedItem* a = LoggedItem::create("A", &log);
    CCMenu* menu = addMenu(CCMenu::createWithItem(a));
    send(CCTOUCHBEGAN, CCPoint(0, 0));
    // Keeps the menu alive while it is off the stage.
    menu->retain();
    menu->removeFromParent();
    // Leaving the stage in mid-touch unselects A without activating it.
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected"}));
    scene->addChild(menu);
    menu->release();
    // A frame after being added back lets the menu register again.
    frame();
    log.clear();
    send(CCTOUCHBEGAN, CCPoint(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"A selected"})) << "back to waiting, so a new touch is claimed";
    send(CCTOUCHENDED, CCPoint(0, 0));
}

TEST_F(MenuTest, AlignsItemsAroundItsOriginWithPadding) {
    CCMenu* menu = CCMenu::create();
    LoggedItem* items[3] = {LoggedItem::create("a", &log, 10, 10), LoggedItem::create("b", &log, 20, 20),
                            LoggedItem::create("c", &log, 15, 15)};
    // The alignment uses the scaled size, 30 x 30.
    items[2]->setScale(2);  // counts as 30 x 30
    for (LoggedItem* item : items)
        menu->addChild(item);

    // Heights 10, 20 and 30 plus two gaps of 5 make 70, so the column runs from 35 down to -35.
    // Item centres fall at 35 - 5 = 30, then 30 - 5 - 5 - 10 = 10, then 10 - 10 - 5 - 15 = -20.
    menu->alignItemsVerticallyWithPadding(5);
    const float ys[] = {30, 10, -20};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(items[i]->getPosition().x, 0) << i;
        EXPECT_FLOAT_EQ(items[i]->getPosition().y, ys[i]) << i;
    }
    // The same sums on the widths give -30, -10 and 20 from the left edge at -35.
    menu->alignItemsHorizontallyWithPadding(5);
    const float xs[] = {-30, -10, 20};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(items[i]->getPosition().x, xs[i]) << i;
        EXPECT_FLOAT_EQ(items[i]->getPosition().y, 0) << i;
    }
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    CCSprite* normal = CCSprite::create();
    CCSprite* selected = CCSprite::create();
    CCSprite* disabled = CCSprite::create();
    normal->setContentSize(CCSize(30, 12));
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    // The item takes its size from the normal image.
    EXPECT_EQ(item->getContentSize().width, 30);
    EXPECT_EQ(item->getChildByTag(kNormalTag), normal);
    EXPECT_EQ(item->getChildByTag(kSelectedTag), selected);
    // Encodes the normal, selected and disabled images in that order: '-' if absent, '1' if
    // visible, '0' if hidden.
    auto shown = [&] {
        std::string s;
        for (CCNode* n : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
            s += !n ? '-' : n->isVisible() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "10-");
    item->selected();
    EXPECT_EQ(shown(), "01-");
    item->unselected();
    EXPECT_EQ(shown(), "10-");
    item->setEnabled(false);
    EXPECT_EQ(shown(), "10-") << "no disabled image: the normal one stays";
    item->setDisabledImage(disabled);
    // A disabled image set while disabled shows at once and hides the normal one.
    EXPECT_EQ(shown(), "001");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "100");

    // Colour and opacity set on the item reach each of its three images.
    item->setColor(ccColor3B{10, 20, 30});
    item->setOpacity(40);
    for (CCSprite* s : {normal, selected, disabled}) {
        EXPECT_EQ(s->getColor().g, 20);
        EXPECT_EQ(s->getOpacity(), 40);
    }
}

TEST_F(MenuTest, PressedSpriteItemDrawsItsSelectedImage) {
    writeSolid("menu_red.png", 40, 40, 255, 0, 0);
    writeSolid("menu_blue.png", 40, 40, 0, 0, 255);
    Listener listener;
    CCMenuItemImage* item =
        CCMenuItemImage::create("menu_red.png", "menu_blue.png", &listener, menu_selector(Listener::onItem));
    ASSERT_NE(item, nullptr);
    addMenu(CCMenu::createWithItem(item));
    // The screenshot is written during the next frame, so the helper runs one frame before reading
    // the pixel. It reads the window centre, where the item sits.
    auto centre = [&](const char* name) {
        const std::string path = std::string(TEST_BINARY_DIR) + "/" + name;
        EAGLView::sharedEGLView()->requestScreenshot(path);
        frame();
        platform::Image image;
        EXPECT_TRUE(image.loadPng(path));
        const std::uint8_t* px = image.pixel(160, 240);
        return std::vector<int>{px[0], px[1], px[2]};
    };
    EXPECT_EQ(centre("menu_up.png"), (std::vector<int>{255, 0, 0}));
    send(CCTOUCHBEGAN, CCPoint(0, 0));
    // While the touch is down, the selected blue image is drawn.
    EXPECT_EQ(centre("menu_down.png"), (std::vector<int>{0, 0, 255}));
    send(CCTOUCHENDED, CCPoint(0, 0));
    EXPECT_EQ(centre("menu_released.png"), (std::vector<int>{255, 0, 0}));
    // Releasing on the item calls the listener once.
    EXPECT_EQ(listener.senders.size(), 1u);
}

TEST_F(MenuTest, ImageItemNeedsItsNormalImage) {
    platform::LogCapture log;
    writeSolid("menu_ok.png", 8, 8, 0, 255, 0);
    // A missing normal image file, or a null name, makes create return null.
    EXPECT_EQ(CCMenuItemImage::create("menu_missing.png", "menu_ok.png", nullptr, nullptr), nullptr);
    EXPECT_EQ(CCMenuItemImage::create(nullptr, "menu_ok.png", nullptr, nullptr), nullptr);
    bool logged = false;
    for (const std::string& line : log.lines)
        logged = logged || line.find("menu_missing.png") != std::string::npos;
    EXPECT_TRUE(logged);

    CCMenuItemImage* item = CCMenuItemImage::create("menu_ok.png", "menu_missing.png", nullptr, nullptr);
    ASSERT_NE(item, nullptr) << "only the normal image is required";
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    // The item takes its size from the 8-pixel normal image.
    EXPECT_EQ(item->getContentSize().width, 8);
}

TEST_F(MenuTest, LabelItemZoomsWhilePressedAndGreysWhenDisabled) {
    Listener listener;
    CCSprite* text = CCSprite::create();
    text->setContentSize(CCSize(40, 20));
    text->setColor(ccColor3B{200, 100, 50});
    // The label item takes its size from the sprite, 40 x 20.
    CCMenuItemLabel* item = CCMenuItemLabel::create(text, &listener, menu_selector(Listener::onItem));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize().width, 40);
    addMenu(CCMenu::createWithItem(item));

    send(CCTOUCHBEGAN, CCPoint(0, 0));
    // Twelve frames of 1/60 s add up to 0.2 s, longer than the 0.1 s zoom, so the scale reaches
    // its end value.
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f) << "pressed: 1.2 x in 0.1 s";
    // Sliding off the item unselects it and zooms back to 1.0.
    send(CCTOUCHMOVED, CCPoint(0, 100));
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f) << "slid off: back in 0.1 s";
    send(CCTOUCHENDED, CCPoint(0, 100));
    // Ending off the item calls nothing.
    EXPECT_TRUE(listener.senders.empty());

    send(CCTOUCHBEGAN, CCPoint(0, 0));
    // Two frames leave the zoom part way.
    frame();
    frame();
    send(CCTOUCHENDED, CCPoint(0, 0));
    // Activation resets the scale to 1.0 at once and leaves no zoom running.
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f) << "activation snaps back at once";
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_EQ(listener.senders.size(), 1u);

    item->setEnabled(false);
    // While disabled, the label shows the disabled colour instead of its own.
    EXPECT_EQ(text->getColor().r, 126);
    item->setEnabled(true);
    // Enabling again restores the colour set before, 200, 100, 50.
    EXPECT_EQ(text->getColor().r, 200);
    EXPECT_EQ(text->getColor().g, 100);
}

}  // namespace
}  // namespace enginetest
