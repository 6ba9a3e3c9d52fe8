// The achievements and more-games panels on a real view: the bundle's achievements drawn in the
// list, the games list with its colour and flag, and the pictures it loaded dropped on close.
#include "AchievementCell.h"
#include "AchievementGLSupport.h"
#include "AchievementsLayer.h"
#include "CCArray.h"
#include "CCString.h"
#include "MoreGamesLayer.h"
#include "MoreGamesManager.h"
#include "PlimListLayer.h"
#include "platform/Image.h"

using namespace engine;

class PanelListsTest : public AchievementGLTest {
protected:
    void SetUp() override {
        AchievementGLTest::SetUp();
        // The more-games manager is purged in both SetUp and TearDown, so each test starts with a
        // new list and new-games flag. The Library directory is created for the pictures.
        MoreGamesManager::purgeSharedState();
        std::filesystem::create_directories(home + "/Library");
    }
    void TearDown() override {
        MoreGamesManager::purgeSharedState();
        AchievementGLTest::TearDown();
    }
    void advance(double seconds) {
        // Same frame stepping as elsewhere: 1/60 s frames, with 1e-9 of slack against rounding
        // adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    }
    void picture(const std::string& name) {
        platform::Image image;
        // An 8 x 8 image saved as PNG under Library, where the panel looks for a game's picture.
        image.resize(8, 8);
        ASSERT_TRUE(image.savePng(home + "/Library/" + name));
    }
    template <class T>
    T* openPanel(T* panel) {
        SlideInLayer::openPanel(panel, nullptr);
        // 0.6 s lets the panel finish sliding in.
        advance(0.6);
        return panel;
    }
    // A point inside the list panel, clear of its rows: the bottom-left corner area.
    Pixel listPanelPixel(PlimListLayer* panel) {
        // The scene is drawn first, because pixel reads what the last draw left.
        drawScene();
        const CCPoint at = panel->convertToWorldSpace(CCPoint(150 * f(), 4 * f()));
        return pixel(at.x, at.y);
    }
};

TEST_F(PanelListsTest, AchievementsPanelDrawsTheBundleListInAlternatingRows) {
    AchievementsLayer* panel = openPanel(AchievementsLayer::create());
    ASSERT_NE(panel, nullptr);
    std::vector<AchievementCell*> rows;
    CCArray* children = panel->getInternalLayer()->getChildren();
    PlimListLayer* list = nullptr;
    for (unsigned int i = 0; i < children->count(); ++i)
        if (auto* found = dynamic_cast<PlimListLayer*>(static_cast<CCNode*>(children->objectAtIndex(i)))) list = found;
    ASSERT_NE(list, nullptr);
    // The list is centred across the window: a 300-point list starts at (width − 300 f) / 2.
    EXPECT_NEAR(list->getPosition().x, (win().width - 300 * f()) / 2, 0.01f);
    drawScene();
    const CCPoint tab = list->convertToWorldSpace(CCPoint(150 * f(), 280 * f() + 13 * f()));
    // A point 70 f left of the tab's centre, 13 f above the list's top, must not be black, so the
    // title tab is drawn.
    EXPECT_FALSE(near(pixel(tab.x - 70 * f(), tab.y), 0, 0, 0, 30)) << "the title tab";
    // Two rows from the top of the list: brown, then light brown.
    const CCPoint first = list->convertToWorldSpace(CCPoint(285 * f(), 280 * f() - 20 * f() - 40 * f()));
    // Rows are sampled 40 f and 120 f under a point 20 f below the list's top, near the right edge
    // at x = 285 f.
    const CCPoint second = list->convertToWorldSpace(CCPoint(285 * f(), 280 * f() - 20 * f() - 120 * f()));
    const Pixel a = pixel(first.x, first.y), b = pixel(second.x, second.y);
    EXPECT_TRUE(near(a, 161, 88, 44)) << a[0] << "," << a[1] << "," << a[2];
    EXPECT_TRUE(near(b, 194, 114, 62)) << b[0] << "," << b[1] << "," << b[2];
    panel->hideLayer(nullptr);
    advance(0.6);
}

TEST_F(PanelListsTest, MoreGamesPanelListsPresentGamesLowersTheFlagAndTakesItsColour) {
    picture("promo_ab.png");
    picture("promo_vx.png");
    struct Case {
        const char* list;
        bool colour;
        const char* games;
        int r, g, b;
    };
    // "qz_plim" names no game with a picture, so nothing is listed. In "vx_ab_qz", only "ab" has a
    // picture and is listed, even though a "vx" picture exists.
    const Case cases[] = {{"qz_plim", false, "", 161, 88, 44},   // no picture: an empty list in its frame
                          {"vx_ab_qz", true, "ab", 0, 60, 90}};  // this game's own code is never listed
    for (const Case& c : cases) {
        MoreGamesManager::sharedState()->setMoreGamesString(c.list);
        MoreGamesManager::sharedState()->setHasNewGames(true);
        MoreGamesLayer* panel = MoreGamesLayer::create();
        ASSERT_NE(panel, nullptr);
        if (c.colour) panel->setListColor(MoreGamesLayer::kMainMenuListColor);
        openPanel(panel);
        // Opening the panel clears the new-games flag.
        EXPECT_FALSE(MoreGamesManager::sharedState()->getHasNewGames()) << c.list;
        std::string games;
        for (unsigned int i = 0; i < panel->getGames()->count(); ++i)
            games += static_cast<CCString*>(panel->getGames()->objectAtIndex(i))->m_sString;
        EXPECT_EQ(games, c.games);
        const Pixel p = listPanelPixel(panel->getListPanel());
        EXPECT_TRUE(near(p, c.r, c.g, c.b)) << c.list << ": " << p[0] << "," << p[1] << "," << p[2];
        panel->hideLayer(nullptr);
        advance(0.6);
    }
}

TEST_F(PanelListsTest, ClosingTheMoreGamesPanelDropsTheHdPictureItLoaded) {
    reattach(true);
    loadSheets();
    // A content scale of 2 makes the panel load the "-hd" picture, which the texture cache keys by
    // its full path.
    setScaleFactors(1, 2);
    picture("promo_ab-hd.png");
    MoreGamesManager::sharedState()->setMoreGamesString("ab");
    MoreGamesLayer* panel = openPanel(MoreGamesLayer::create());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getGames()->count(), 1u);
    const std::string key = home + "/Library/promo_ab-hd.png";
    ASSERT_NE(CCTextureCache::sharedTextureCache()->textureForKey(key.c_str()), nullptr) << "the row shows the picture";
    panel->hideLayer(nullptr);
    // After the 0.6 s slide-out and one more frame, the picture's texture is no longer in the
    // cache.
    advance(0.6);
    frame();
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(key.c_str()), nullptr);
}
