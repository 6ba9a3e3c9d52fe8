// The tablet layout of the play popups and the level button: built on a phone and on a pad, every
// visible node on the pad sits at twice its phone distance from the window's centre at twice its
// size, and the pad's panels read back at their full size with their buttons clear of them.
#include "ScreenTestFixture.h"

#include "AreaClearedLayer.h"
#include "CCLayer.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScale9Sprite.h"
#include "ChallengeObject.h"
#include "ChallengeSprite.h"
#include "ChallengeTutPopup.h"
#include "LevelIcon.h"
#include "TutorialPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Box {
    std::string kind;
    float x, y, width, height;  // centre and size in points, the centre relative to the window's
};

CCScene* runningScene() { return CCDirector::sharedDirector()->getRunningScene(); }

// The node's box in the points of the scene, which the pad's screen scales as a whole.
CCRect sceneRect(CCNode* node) {
    const CCSize size = node->getContentSize();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const CCPoint& corner :
         {CCPoint(0, 0), CCPoint(size.width, 0), CCPoint(0, size.height), CCPoint(size.width, size.height)}) {
        const CCPoint at = runningScene()->convertToNodeSpace(node->convertToWorldSpace(corner));
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
    }
    return CCRect(left, bottom, right - left, top - bottom);
}

bool overlaps(const CCRect& a, const CCRect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

class PadLayoutTest : public ScreenTestFixture {
protected:
    // Shows what `make` adds to a fresh scene, lets `seconds` pass and lists the visible nodes that
    // draw something (full-window layers aside), depth first.
    std::vector<Box> layoutOn(bool pad, const std::function<void(CCScene*)>& make, double seconds) {
        useDevice(pad);
        CCScene* scene = CCScene::create();
        director->getTouchDispatcher()->removeAllDelegates();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        make(scene);
        runFor(seconds);
        std::vector<Box> boxes;
        const CCSize win = director->getWinSize();
        collect(scene, win, boxes);
        return boxes;
    }

    static void collect(CCNode* node, const CCSize& win, std::vector<Box>& boxes) {
        if (!node->isVisible()) return;
        const CCSize size = node->getContentSize();
        if (!dynamic_cast<CCLayer*>(node) && !dynamic_cast<CCScene*>(node) && size.width > 0 && size.height > 0) {
            const CCRect r = sceneRect(node);
            boxes.push_back({typeid(*node).name(), r.origin.x + r.size.width / 2 - win.width / 2,
                             r.origin.y + r.size.height / 2 - win.height / 2, r.size.width, r.size.height});
        }
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            collect(static_cast<CCNode*>(children->objectAtIndex(i)), win, boxes);
    }

    // The pad shows the phone's layout at twice the size around the window's centre; bitmap text
    // and the demo board's nudge on the pad are allowed a few points.
    void expectDoubled(const std::function<void(CCScene*)>& make, double seconds) {
        const std::vector<Box> phone = layoutOn(false, make, seconds);
        const std::vector<Box> pad = layoutOn(true, make, seconds);
        ASSERT_EQ(phone.size(), pad.size());
        ASSERT_FALSE(phone.empty());
        // The first node out of place is reported; the ones after it usually follow from it.
        for (std::size_t i = 0; i < phone.size(); ++i) {
            const Box& a = phone[i];
            const Box& b = pad[i];
            const float slack = 4 + 0.04f * std::max(b.width, b.height);
            if (a.kind != b.kind || std::fabs(b.x - 2 * a.x) > slack || std::fabs(b.y - 2 * a.y) > slack ||
                std::fabs(b.width - 2 * a.width) > slack || std::fabs(b.height - 2 * a.height) > slack) {
                ADD_FAILURE() << "node " << i << " (" << b.kind << "): phone " << a.width << " x " << a.height << " at "
                              << a.x << ", " << a.y << "; pad " << b.width << " x " << b.height << " at " << b.x << ", "
                              << b.y;
                return;
            }
        }
    }

    // Draws the running scene on black.
    void drawScene() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        director->getRunningScene()->visit();
    }
    // The pixel under a point of the scene (the view has one pixel per window point).
    static void readPixel(const CCPoint& at, unsigned char p[4]) {
        const CCPoint window = runningScene()->convertToWorldSpace(at);
        glReadPixels(static_cast<int>(window.x), static_cast<int>(window.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    }
    static int brightness(float x, float y) {
        unsigned char p[4] = {};
        readPixel(CCPoint(x, y), p);
        return p[0] + p[1] + p[2];
    }
    // A panel of width x height scene points centred at `centre` is lit just inside its four sides and
    // dark just outside them (the backdrop over black).
    void expectPanel(const CCPoint& centre, float width, float height) {
        drawScene();
        const float inset = 14, outside = 10;
        const float hw = width / 2, hh = height / 2;
        for (const CCPoint& in : {CCPoint(centre.x - hw + inset, centre.y), CCPoint(centre.x + hw - inset, centre.y),
                                  CCPoint(centre.x, centre.y - hh + inset), CCPoint(centre.x, centre.y + hh - inset)})
            EXPECT_GT(brightness(in.x, in.y), 60) << "inside at " << in.x << ", " << in.y;
        for (const CCPoint& out :
             {CCPoint(centre.x - hw - outside, centre.y), CCPoint(centre.x + hw + outside, centre.y)})
            EXPECT_LT(brightness(out.x, out.y), 40) << "outside at " << out.x << ", " << out.y;
    }
};

void showChallengeTutorial(CCScene*, int type) {
    if (ChallengeTutPopup* popup = ChallengeTutPopup::create(type)) popup->show();
}

void showTutorialPicture(CCScene*) {
    if (TutorialPopup* popup = TutorialPopup::layerWithFile("tutorial_VX_01.png")) popup->show();
}

void showBanner(CCScene* scene, const char* title) {
    if (AreaClearedLayer* banner = AreaClearedLayer::create(ccColor3B{255, 200, 0}, title)) scene->addChild(banner, 99);
}

// A row of buttons across the window's middle: open with stars, open without, and locked.
void showLevelIcons(CCScene* scene) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const float s = CCDirector::sharedDirector()->getIPadScaleFactor();
    const int ids[] = {1001, 1002, 1005};
    for (int i = 0; i < 3; ++i)
        if (LevelIcon* icon = LevelIcon::create(ids[i], ccColor3B{0, 200, 255}, 1)) {
            icon->setPosition(CCPoint(win.width / 2 + (i - 1) * 90 * s, win.height / 2));
            scene->addChild(icon);
        }
}

// The first direct child of parent that is a T (at z when given).
template <typename T>
T* childOf(CCNode* parent, int z = INT_MIN) {
    CCArray* children = parent->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (T* found = dynamic_cast<T*>(children->objectAtIndex(i)))
            if (z == INT_MIN || found->getZOrder() == z) return found;
    return nullptr;
}

}  // namespace

TEST_F(PadLayoutTest, PopupsBannerAndLevelButtonsArePhoneLayoutsAtTwiceTheSize) {
    manager()->setColorBlindMode(true);
    manager()->completedLevel(1001, 1.0f, 1);
    manager()->completedLevel(1002, 1.0f, 1);
    struct Case {
        const char* name;
        std::function<void(CCScene*)> make;
        double seconds;
    };
    const Case cases[] = {
        // Row Right and Invert Row carry the colour-blind digits on their icons; the demo has run.
        {"challenge tutorial, row right", [](CCScene* s) { showChallengeTutorial(s, kChallengeShiftRowRight); }, 4.5},
        {"challenge tutorial, invert row", [](CCScene* s) { showChallengeTutorial(s, kChallengeInvertRow); }, 2.5},
        {"challenge tutorial popping in", [](CCScene* s) { showChallengeTutorial(s, kChallengeShiftLeft); }, 0.2},
        {"tutorial picture", showTutorialPicture, 2.0},
        {"area banner", [](CCScene* s) { showBanner(s, "Area 3"); }, 1.0},
        {"area banner, long title", [](CCScene* s) { showBanner(s, "Challenge 12 And Then Some"); }, 1.0},
        {"level buttons", showLevelIcons, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectDoubled(c.make, c.seconds);
    }
}

TEST_F(PadLayoutTest, PadPanelsAreFullSizeWithTheirButtonsAndTitlesClear) {
    useDevice(true);
    const CCSize win = director->getWinSize();
    CCScene* scene = gameviewtest::runSceneWith(director, CCNode::create());
    frame();

    ChallengeTutPopup* challenge = ChallengeTutPopup::create(kChallengeShiftRowLeft);
    ASSERT_NE(challenge, nullptr);
    challenge->show();
    runFor(4.5);
    ASSERT_TRUE(challenge->getButtonMenu()->isVisible());
    expectPanel(CCPoint(win.width / 2, win.height / 2 + 100), 490, 580);
    // The orange frame of the demo window, 336 points wide, 20 points under the panel's centre.
    drawScene();
    unsigned char p[4] = {};
    readPixel(CCPoint(win.width / 2 - 166, win.height / 2 + 80), p);
    EXPECT_GT(p[0], 200) << "the demo window's left side";
    EXPECT_GT(p[1], 130);
    const CCRect panel = sceneRect(childOf<extension::CCScale9Sprite>(challenge->getInternalLayer()));
    CCArray* buttons = challenge->getButtonMenu()->getChildren();
    ASSERT_EQ(buttons->count(), 2u);
    for (unsigned int i = 0; i < buttons->count(); ++i)
        EXPECT_FALSE(overlaps(sceneRect(static_cast<CCNode*>(buttons->objectAtIndex(i))), panel)) << "button " << i;
    challenge->removeFromParent();

    AreaClearedLayer* banner = AreaClearedLayer::create(ccColor3B{255, 255, 255}, "Challenge 12 And Then Some");
    ASSERT_NE(banner, nullptr);
    scene->addChild(banner, 99);
    runFor(1.0);
    expectPanel(CCPoint(win.width / 2, win.height / 2 + 120), 490, 440);
    CCArray* parts = banner->getChildren();
    ASSERT_NE(parts, nullptr);
    CCNode* inner = static_cast<CCNode*>(parts->objectAtIndex(0));
    CCLabelBMFont* title = childOf<CCLabelBMFont>(inner);
    CCSprite* trophy = childOf<CCSprite>(inner, 1);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(trophy, nullptr);
    EXPECT_FALSE(overlaps(sceneRect(title), sceneRect(trophy))) << "the title clears the trophy";
    EXPECT_LE(sceneRect(title).size.width, 420.5f) << "a long title shrinks to 210 points times 2";
    banner->removeFromParent();

    TutorialPopup* tutorial = TutorialPopup::layerWithFile("tutorial_VX_01.png");
    ASSERT_NE(tutorial, nullptr);
    tutorial->show();
    runFor(2.0);
    CCSprite* picture = childOf<CCSprite>(tutorial->getInternalLayer(), 1);
    ASSERT_NE(picture, nullptr);
    const CCRect shown = sceneRect(picture);
    expectPanel(CCPoint(win.width / 2, win.height / 2 + 60), shown.size.width, shown.size.height);
    const CCRect next = sceneRect(static_cast<CCNode*>(tutorial->getNextButton()));
    EXPECT_FALSE(overlaps(next, shown)) << "Next sits under the picture";
    EXPECT_GT(next.origin.y, 0) << "and on screen";
}
