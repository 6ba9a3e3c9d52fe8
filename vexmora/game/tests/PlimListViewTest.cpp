// Kept out of the gl binary: linking the platform bridge there makes LeakSanitizer's exit scan crash
// in an unrelated test (MemoryGridTest.SeededRandom...); the unit binary already links it.
// The list view on a real view: where its rows start, whether it scrolls, game rows without a
// picture, their separator lines read back, and the download links they open.
#include "PlimListView.h"
#include "ScrollWidgetTestSupport.h"

#include "CCArray.h"
#include "CCLayerColor.h"
#include "CCString.h"
#include "GameCell.h"
#include "ListCell.h"
#include "platform/LogCapture.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;
using namespace scrolltest;

namespace {

class PlimListViewTest : public ScrollWidgetTest {
protected:
    // A list of `count` entries, 300 x 240 at (10, 100), over a white backdrop.
    PlimListView* runList(int count, int listType) {
        CCArray* entries = CCArray::create();
        for (int i = 0; i < count; ++i) entries->addObject(CCString::create("nopicture" + std::to_string(i)));
        PlimListView* list = PlimListView::create(entries, 240, 300, 0, listType);
        EXPECT_NE(list, nullptr);
        list->setPosition(CCPoint(10, 100));
        CCLayer* root = CCLayer::create();
        root->addChild(CCLayerColor::create(ccColor4B{255, 255, 255, 255}));
        root->addChild(list);
        show(root);
        return list;
    }
    static CCTableViewCell* row(PlimListView* list, unsigned int i) {
        return static_cast<CCTableViewCell*>(list->getTableView()->getCells()->objectAtIndex(i));
    }
    // World y of a row's top edge.
    static float rowTop(PlimListView* list, unsigned int i) {
        CCTableViewCell* cell = row(list, i);
        return cell->convertToWorldSpace(CCPoint(0, cell->getContentSize().height)).y;
    }
};

TEST_F(PlimListViewTest, FirstRowStartsBelowTheTopPadding) {
    struct Case {
        int count, listType;
        float rowHeight, topPadding;
    };
    for (const Case& c : {Case{1, 7, 117, 5}, {3, 7, 117, 5}, {1, 0, 40, 30}, {9, 0, 40, 30}}) {
        PlimListView* list = runList(c.count, c.listType);
        EXPECT_FLOAT_EQ(list->getRowHeight(), c.rowHeight);
        EXPECT_EQ(list->getTableView()->getCells()->count(), static_cast<unsigned int>(c.count));
        // One row is brought up into the top row's place; a stack of several rises one point
        // above its container, whose top then sits the padding below the list's top.
        CCTableView* table = list->getTableView();
        const float containerTop =
            100 + table->getContainer()->getPosition().y + table->getContainer()->getContentSize().height;
        if (c.count == 1) {
            EXPECT_FLOAT_EQ(rowTop(list, 0), 340 - c.topPadding) << "type " << c.listType;
        } else {
            EXPECT_FLOAT_EQ(containerTop, 340 - c.topPadding) << c.count << " entries of type " << c.listType;
            EXPECT_FLOAT_EQ(rowTop(list, 0) - containerTop, 1) << c.count;
        }
        EXPECT_NE(dynamic_cast<GameCell*>(row(list, 0)) != nullptr, c.listType != 7);
        EXPECT_NE(dynamic_cast<ListCell*>(row(list, 0)) != nullptr, c.listType == 7);
    }
}

TEST_F(PlimListViewTest, ScrollsOnlyWhenRowsOverflowAndStopsJustBelowTheLastRow) {
    PlimListView* fits = runList(5, 0);
    EXPECT_FALSE(fits->getTableView()->isTouchEnabled());
    drag(CCPoint(150, 150), CCPoint(150, 250));
    EXPECT_FLOAT_EQ(fits->getTableView()->getContainer()->getPosition().y, fits->getTableView()->minContainerY());
    touch(CCTOUCHENDED, CCPoint(150, 250));

    PlimListView* list = runList(12, 0);
    EXPECT_TRUE(list->getTableView()->isTouchEnabled());
    drag(CCPoint(150, 110), CCPoint(150, 330), 4);
    drag(CCPoint(150, 110), CCPoint(150, 330), 4);
    wait(2.0);
    touch(CCTOUCHENDED, CCPoint(150, 330));
    frames(30);
    EXPECT_FLOAT_EQ(list->getTableView()->getContainer()->getPosition().y, 2);
    // The last row's bottom edge sits the padding over the list's bottom.
    EXPECT_FLOAT_EQ(row(list, 11)->convertToWorldSpace(CCPoint(0, 0)).y, 100 + 2);
}

TEST_F(PlimListViewTest, GameRowWithoutPictureShowsOnlyItsSeparatorLine) {
    PlimListView* list = runList(2, 7);
    GameCell* cell = dynamic_cast<GameCell*>(row(list, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getContentLayer()->getChildrenCount(), 0u);
    drawScene();
    const int lineY = static_cast<int>(rowTop(list, 1));
    const Pixel line = pixel(160, lineY - 1);
    const Pixel inside = pixel(160, lineY - 30);
    EXPECT_EQ(inside[0], 255);
    // Black at 75/255 over white.
    EXPECT_NEAR(line[0], 255 - 75, 6);
    EXPECT_NEAR(line[1], 255 - 75, 6);
}

TEST_F(PlimListViewTest, DownloadLinksTakeLettersAndDigitsOnly) {
    struct Case {
        const char* code;
        bool linked;
    };
    setenv("VEXMORA_SERVER_HOST", "https://games.test/", 1);
    platform::LogCapture log;
    for (const Case& c : {Case{"qz", true},
                          {"Plim42", true},
                          {"", false},
                          {"a/../b", false},
                          {"a b", false},
                          {"x?y=1", false},
                          {"caf\xc3\xa9", false}}) {
        const std::string link = GameCell::downloadLink(c.code);
        if (c.linked) {
            const std::string tail = std::string("/download/") + c.code + "1";
            EXPECT_EQ(link, "https://games.test/download/" + std::string(c.code) + "1");
        } else {
            EXPECT_EQ(link, "") << c.code;
        }
        GameCell* cell = new GameCell("cell-identifier", 300, 117);
        cell->autorelease();
        log.lines.clear();
        cell->setupWithGame(c.code);
        EXPECT_EQ(cell->getLink(), link);
        EXPECT_EQ(log.lines.empty(), c.linked) << c.code;
        cell->openLink(nullptr);  // without a link nothing is opened
    }
    unsetenv("VEXMORA_SERVER_HOST");
}

}  // namespace
