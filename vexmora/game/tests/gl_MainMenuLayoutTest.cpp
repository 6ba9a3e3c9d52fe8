// The main menu as drawn on the phone and on the pad: the column of mode buttons stands centred
// under the title, and the title ends above the first button.
#include "ScreenTestFixture.h"

#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "MenuLayer.h"
#include "ScreenPixels.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

bool isArcadeGreen(ScreenPixels::Rgb p) { return p.g > 120 && p.g > p.r + 50 && p.g > p.b + 30; }
// The title's gold letters and their brown outline; the backdrop behind them is blue.
bool isTitle(ScreenPixels::Rgb p) { return p.r >= 50 && p.r > p.b + 40; }

class MainMenuLayoutTest : public ScreenTestFixture {
protected:
    // The column of the five mode buttons.
    CCMenu* column() {
        return findFirst<CCMenu>(runningLayer<MenuLayer>(), [](CCMenu* m) { return m->getChildrenCount() == 5; });
    }
};

TEST_F(MainMenuLayoutTest, ButtonsStandCentredUnderTheTitleAndClearOfIt) {
    for (bool pad : {false, true}) {
        const char* device = pad ? "pad" : "phone";
        useDevice(pad);
        manager()->setFirstSetup(false);  // no game-service prompt over the menu
        show(MenuLayer::scene());
        CCMenu* buttons = column();
        ASSERT_NE(buttons, nullptr) << device;
        const ScreenPixels screen = ScreenPixels::grab(director);
        const int middle = screen.width / 2;
        const float f = director->getIPadScaleFactor();

        // The arcade button's row through its middle: its green from edge to edge.
        auto* arcade = static_cast<CCNode*>(buttons->getChildren()->objectAtIndex(0));
        const CCPoint centre = buttons->convertToWorldSpace(arcade->getPosition());
        const int row = static_cast<int>(centre.y);
        int left = screen.width, right = -1;
        for (int x = 0; x < screen.width; ++x)
            if (isArcadeGreen(screen.at(x, row))) left = std::min(left, x), right = std::max(right, x);
        ASSERT_LT(left, right) << device << ": the arcade button is drawn";
        EXPECT_NEAR((left + right) / 2.0f, middle, 2 * f) << device << ": the column's middle";
        // The pad shows the layout somewhat larger about the window's middle.
        const float edge = runningLayer<MenuLayer>()->convertToWorldSpace(CCPoint(middle - 120 * f, 0)).x;
        EXPECT_NEAR(left, edge, 3 * f) << device << ": the column's left edge";
        // The other four share its left edge and width, so they stand centred too.
        for (unsigned int i = 1; i < 5; ++i) {
            auto* item = static_cast<CCMenuItemSpriteExtra*>(buttons->getChildren()->objectAtIndex(i));
            EXPECT_FLOAT_EQ(item->getPosition().x, arcade->getPosition().x) << device << " button " << i;
            EXPECT_FLOAT_EQ(item->getContentSize().width, arcade->getContentSize().width) << device << " button " << i;
        }

        // The arcade button's top: the last row upwards that is green across a good part of it.
        int arcadeTop = row;
        for (int y = row + 1; y < screen.height; ++y) {
            int green = 0;
            for (int x = left; x <= right; ++x) green += isArcadeGreen(screen.at(x, y));
            if (green < (right - left) / 3) break;
            arcadeTop = y;
        }
        // The title: every row above the button that shows its letters. Letters behind the button
        // would show on the rows just above it.
        int titleBottom = screen.height, titleLeft = screen.width, titleRight = -1;
        for (int y = arcadeTop + 1; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                if (isTitle(screen.at(x, y))) {
                    titleBottom = std::min(titleBottom, y);
                    titleLeft = std::min(titleLeft, x);
                    titleRight = std::max(titleRight, x);
                }
        ASSERT_LT(titleLeft, titleRight) << device << ": the title is drawn";
        EXPECT_NEAR((titleLeft + titleRight) / 2.0f, middle, 3 * f) << device << ": the title's middle";
        EXPECT_GT(titleBottom, arcadeTop + 4 * f) << device << ": the title ends above the arcade button";
    }
}

}  // namespace
