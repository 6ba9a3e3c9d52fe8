// The achievements list in its framed panel, read from the bundle's AchievementsDesc.plist and
// drawn on a real view: row colours, separator lines, grey icons and the progress label.
#include "AchievementCell.h"
#include "AchievementGLSupport.h"
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCLabelBMFont.h"
#include "CCString.h"
#include "CustomListView.h"
#include "PlimListLayer.h"
#include "MultilineBitmapFont.h"
#include "TextArea.h"

using namespace engine;

class AchievementsListTest : public AchievementGLTest {
protected:
    // The bundle's achievements in a 300 x 280 panel centred on the screen.
    CustomListView* showList(CCArray* entries) {
        // The list is 280 by 300 scaled by f(). The position below centres a 300 by 280 panel, so
        // with a 320 by 480 window and f() of 1 it sits at (10, 100).
        CustomListView* list =
            CustomListView::create(entries, 280 * f(), 300 * f(), 0, CustomListView::kListTypeAchievements);
        PlimListLayer* panel = PlimListLayer::create(list, "Achievements");
        panel->setPosition(CCPoint((win().width - 300 * f()) / 2, (win().height - 280 * f()) / 2));
        director->getRunningScene()->addChild(panel);
        // Sixty frames run before the list is returned, so the tests read cells and pixels only
        // after that many updates.
        for (int i = 0; i < 60; ++i) frame();
        return list;
    }
    // Looks up a cell by the row of its index path, not by its place in the cell array. It returns
    // null when the table has no cell for that row.
    static AchievementCell* row(CustomListView* list, int index) {
        CCArray* cells = list->getTableView()->getCells();
        for (unsigned int i = 0; i < cells->count(); ++i) {
            auto* cell = static_cast<AchievementCell*>(cells->objectAtIndex(i));
            if (cell->getIndexPath().getRow() == index) return cell;
        }
        return nullptr;
    }
    // Depth-first search below a node, not counting the node itself. Each matching child comes
    // before the matches beneath it, in child order, and a node with no children array adds
    // nothing.
    template <class T>
    static std::vector<T*> find(CCNode* node) {
        std::vector<T*> found;
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (auto* match = dynamic_cast<T*>(child)) found.push_back(match);
            for (T* deeper : find<T>(child)) found.push_back(deeper);
        }
        return found;
    }
    // Reads the first text area under the row's content layer and gives an empty string when there
    // is none or it has no label.
    static std::string description(AchievementCell* cell) {
        std::vector<TextArea*> areas = find<TextArea>(cell->getContentLayer());
        if (areas.empty() || !areas[0]->getLabel()) return "";
        // The wrapped lines, joined again.
        std::string text;
        for (CCLabelBMFont* line : find<CCLabelBMFont>(areas[0]->getLabel()))
            text += (text.empty() || text.back() == ' ' ? "" : " ") + std::string(line->getString());
        return text;
    }
};

TEST_F(AchievementsListTest, RowsShowStateAndAlternateBrowns) {
    AchievementManager* achievements = AchievementManager::sharedState();
    achievements->reportAchievementWithID("vexmora.ach.area.01", 100);
    achievements->reportAchievementWithID("vexmora.ach.area.02", 40);
    for (int i = 0; i < 400; ++i) frame();  // the banner of the first report comes and goes
    CCArray* entries = achievements->getAllAchievementsSorted();
    // The bundle's description list is expected to hold 65 achievements.
    ASSERT_EQ(entries->count(), 65u);
    CustomListView* list = showList(entries);
    EXPECT_FLOAT_EQ(list->getRowHeight(), 80 * f());

    struct Expect {
        int row;
        bool grey;
        const char* text;
        const char* percent;
        int r, g, b;
    };
    // Row 0 was reported at 100 and shows a full-colour icon. Row 1 at 40 shows "40%", and row 2
    // was never reported. Rows 0 and 2 share one brown and row 1 has the other, so the colours
    // alternate.
    const Expect rows[] = {{0, false, "Completed Area 1.", nullptr, 161, 88, 44},
                           {1, true, "Complete all 12 levels of Area 2.", "40%", 194, 114, 62},
                           {2, true, "Complete all 16 levels of Area 3.", nullptr, 161, 88, 44}};
    drawScene();
    for (const Expect& e : rows) {
        AchievementCell* cell = row(list, e.row);
        ASSERT_NE(cell, nullptr) << e.row;
        std::vector<CCSprite*> sprites = find<CCSprite>(cell->getContentLayer());
        ASSERT_FALSE(sprites.empty());
        CCSprite* icon = sprites[0];
        // Unearned icons are dimmed to opacity 100 and tinted to a red of 75; earned ones stay at
        // 255 on both.
        EXPECT_EQ(icon->getOpacity(), e.grey ? 100 : 255) << e.row;
        EXPECT_EQ(icon->getColor().r, e.grey ? 75 : 255) << e.row;
        EXPECT_FLOAT_EQ(icon->getScale(), 1.2f);
        EXPECT_EQ(description(cell), e.text) << e.row;
        std::string percent;
        for (CCLabelBMFont* label : find<CCLabelBMFont>(cell->getContentLayer()))
            if (label->getParent() == cell->getContentLayer()) percent = label->getString();
        EXPECT_EQ(percent, e.percent ? e.percent : "") << e.row;

        // Right of the texts the row's own brown shows; the top edge carries the light separator.
        const CCPoint background = cell->convertToWorldSpace(CCPoint(280 * f(), 40 * f()));
        const Pixel fill = pixel(background.x, background.y);
        EXPECT_TRUE(near(fill, e.r, e.g, e.b)) << e.row << ": " << fill[0] << "," << fill[1] << "," << fill[2];
        // The first row's top edge lies under the panel's top frame.
        if (e.row == 0) continue;
        // Samples half a point below the row's top at 80 * f(), where the light separator line is
        // drawn.
        const CCPoint edge = cell->convertToWorldSpace(CCPoint(150 * f(), 80 * f() - 0.5f));
        const Pixel line = pixel(edge.x, edge.y);
        EXPECT_TRUE(near(line, 255, 179, 112, 20))
            << e.row << ": " << line[0] << "," << line[1] << "," << line[2] << " at " << edge.y;
    }
}

TEST_F(AchievementsListTest, TitlesAreScaledDownToTwoHundredPoints) {
    struct Case {
        const char* title;
        bool shrinks;
    };
    const Case cases[] = {{"Warm Up", false},
                          {"A very long achievement title that cannot fit in the row at all", true}};
    CCArray* entries = CCArray::create();
    for (const Case& c : cases) {
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::create("vexmora.test"), "identifier");
        entry->setObject(CCString::create(c.title), "title");
        entries->addObject(entry);
    }
    CustomListView* list = showList(entries);
    for (int i = 0; i < 2; ++i) {
        AchievementCell* cell = row(list, i);
        ASSERT_NE(cell, nullptr);
        CCLabelBMFont* title = nullptr;
        for (CCLabelBMFont* label : find<CCLabelBMFont>(cell->getContentLayer()))
            if (label->getString() == std::string(cases[i].title)) title = label;
        ASSERT_NE(title, nullptr) << i;
        // A long title is scaled until its drawn width is exactly 200 * f(); a short one keeps the
        // 0.7 scale.
        if (cases[i].shrinks)
            EXPECT_NEAR(title->getContentSize().width * title->getScale(), 200 * f(), 0.01f);
        else
            EXPECT_FLOAT_EQ(title->getScale(), 0.7f);
        // These entries carry only an identifier and a title, and their description shows as a
        // single space.
        EXPECT_EQ(description(cell), " ") << "a missing description shows as empty text";
    }
}
