// The more-games list: splitting, the once-a-day rule, replies that refresh the list or raise the
// flag, codes refused because they could not name a file, and the saved fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CCArray.h"
#include "CCString.h"
#include "MoreGamesManager.h"
#include "PlatformBridge.h"
#include "PlistDictionary.h"
#include "SaveTestFixture.h"

using engine::CCArray;
using engine::CCString;

namespace {

// Brackets make empty tokens visible, so "qz__plim" shows as "[qz][][plim]".
std::string joined(CCArray* tokens) {
    std::string text;
    for (unsigned int i = 0; i < tokens->count(); ++i)
        text += "[" + static_cast<CCString*>(tokens->objectAtIndex(i))->m_sString + "]";
    return text;
}

}  // namespace

class MoreGamesManagerTest : public SaveTestFixture {
protected:
    // Purging first makes every test start from the manager's defaults rather than whatever an
    // earlier test left.
    void SetUp() override {
        SaveTestFixture::SetUp();
        MoreGamesManager::purgeSharedState();
        // Downloads are only logged as started: no server.
        setenv("VEXMORA_SERVER_HOST", "", 1);
        // Promo pictures are looked for in both the bundle folder and the library folder, so both
        // must exist before any picture is written.
        std::filesystem::create_directories(home + "/bundle");
        std::filesystem::create_directories(library());
    }
    void TearDown() override {
        // The test date is put back to 0/0 before the shared state is dropped, so a date fixed by
        // one test does not reach the next.
        MoreGamesManager::setTodayForTesting(0, 0);
        MoreGamesManager::purgeSharedState();
        unsetenv("VEXMORA_SERVER_HOST");
        SaveTestFixture::TearDown();
    }
    MoreGamesManager* manager() { return MoreGamesManager::sharedState(); }
    // Only the file's presence matters. Its name follows the "promo_<code>.png" pattern the
    // manager checks for.
    void picture(const std::string& folder, const std::string& code) {
        std::ofstream(folder + "/promo_" + code + ".png") << "png";
    }
};

// Tokens are split on underscores. Leading and inner empty tokens are kept, but one trailing empty
// token is dropped.
TEST_F(MoreGamesManagerTest, SplitKeepsInnerEmptyTokensAndDropsATrailingBar) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    for (const Case& c : {Case{"", ""},
                          {"qz", "[qz]"},
                          {"qz_plim", "[qz][plim]"},
                          {"qz__plim", "[qz][][plim]"},
                          {"_qz", "[][qz]"},
                          {"qz_", "[qz]"},
                          {"_", "[]"}})
        EXPECT_EQ(joined(MoreGamesManager::splitString(c.text)), c.tokens) << c.text;
}

// The defaults are the list "qz_plim", no flag and a last day of -1. Each isNewDay call stores the
// date it saw. It reports a new day when the day or month differs, so 14/11 then 15/11 is new, and
// 15/11 then 15/0 is new too.
TEST_F(MoreGamesManagerTest, ANewDayIsADifferentDayOrMonthNotYear) {
    EXPECT_EQ(manager()->getMoreGamesString(), "qz_plim");
    EXPECT_FALSE(manager()->getHasNewGames());
    EXPECT_EQ(manager()->getLastDay(), -1);
    struct Step {
        int day, month;
        bool newDay;
    };
    // The same 14 December a year later is not new: the year is not compared.
    const Step steps[] = {{14, 11, true}, {14, 11, false}, {15, 11, true}, {15, 0, true}, {15, 0, false}};
    for (const Step& step : steps) {
        MoreGamesManager::setTodayForTesting(step.day, step.month);
        EXPECT_EQ(manager()->isNewDay(), step.newDay) << step.day << "/" << step.month;
        EXPECT_EQ(manager()->getLastDay(), step.day);
        EXPECT_EQ(manager()->getLastMonth(), step.month);
    }
}

TEST_F(MoreGamesManagerTest, RepliesRefreshTheListAndRaiseTheFlagOnlyForNewPresentGames) {
    // Only qz, plim and ab have pictures; vx and cd do not.
    picture(home + "/bundle", "qz");
    picture(library(), "plim");
    picture(library(), "ab");
    struct Case {
        const char* reply;
        bool accepted;
        const char* list;
        bool flag;
        const char* download;  // file whose download starts, or ""
    };
    const Case cases[] = {
        {"vx_qz_plim", true, "vx_qz_plim", false, ""},
        {"qz_plim_ab", true, "qz_plim_ab", true, ""},                 // ab is new and its picture is there
        {"qz_plim_cd\n", true, "qz_plim_cd", false, "promo_cd.png"},  // picture missing: download only
        {"qz_../x_plim", true, "qz_plim", false, ""},                 // a code that climbs folders is skipped
        {"<html>Error</html>", false, "qz_plim", false, ""},
        {"___", false, "qz_plim", false, ""},
    };
    for (const Case& c : cases) {
        // Each reply is parsed against a freshly purged manager with an empty log, so cases cannot
        // affect one another.
        MoreGamesManager::purgeSharedState();
        logged.clear();
        EXPECT_EQ(manager()->parseMoreGames(c.reply), c.accepted) << c.reply;
        EXPECT_EQ(manager()->getMoreGamesString(), c.list) << c.reply;
        EXPECT_EQ(manager()->getHasNewGames(), c.flag) << c.reply;
        // An empty download field means no download may be logged at all.
        EXPECT_EQ(loggedContaining("Starting download"), *c.download != 0) << c.reply;
        if (*c.download) EXPECT_TRUE(loggedContaining(std::string("Starting download ") + c.download));
    }
    // The skipped code must never have been turned into a picture file name.
    EXPECT_FALSE(loggedContaining("promo_../x"));
}

TEST_F(MoreGamesManagerTest, RefusedCodesAreLoggedShortAndPrintable) {
    const std::string longCode = std::string(40, 'a');
    // The 40-character code and the code holding a control byte followed by 300 letters are both
    // refused, leaving only "qz".
    manager()->parseMoreGames("qz_" + longCode + "_b\x01" + std::string(300, 'z'));
    EXPECT_EQ(manager()->getMoreGamesString(), "qz");
    EXPECT_TRUE(loggedContaining("skipped the code"));
    // Every logged line must stay under 200 characters and carry no control byte, even when it
    // reports the over-long code.
    for (const std::string& line : logged) {
        EXPECT_LT(line.size(), 200u) << line;
        EXPECT_EQ(line.find('\x01'), std::string::npos);
    }
}

TEST_F(MoreGamesManagerTest, ThePanelListsPresentGamesButNeverThisOne) {
    picture(home + "/bundle", "qz");
    picture(library(), "ab");
    picture(library(), "vx");
    // vx has a picture but is left out, plim has none, and ".." and the empty token are refused,
    // so only qz and ab remain.
    manager()->setMoreGamesString("vx_qz_plim_ab_.._");
    EXPECT_EQ(joined(manager()->getMoreGames()), "[qz][ab]");
}

TEST_F(MoreGamesManagerTest, HighResolutionScreensUseTheHdPictureNames) {
    // A screen scale of 2 switches to "-hd" picture names, so the plain qz file written below does
    // not count as present.
    setScaleFactors(2.0f, 1.0f);
    EXPECT_EQ(MoreGamesManager::promoImageName("qz"), "promo_qz-hd.png");
    picture(library(), "qz");  // only the low-resolution file: not present for this screen
    manager()->setMoreGamesString("qz");
    EXPECT_EQ(manager()->getMoreGames()->count(), 0u);
    // The scale is reset so later tests see plain picture names again.
    setScaleFactors(1.0f, 1.0f);
    EXPECT_EQ(MoreGamesManager::promoImageName("qz"), "promo_qz.png");
}

TEST_F(MoreGamesManagerTest, SavedFieldsComeBackAndAMissingListIsTheDefault) {
    manager()->setMoreGamesString("qz_ab");
    manager()->setHasNewGames(true);
    MoreGamesManager::setTodayForTesting(3, 4);
    // Calling isNewDay stores 3/4 as the last date so it is included in the save.
    manager()->isNewDay();
    PlistDictionary saved;
    manager()->saveToDictionary(&saved);
    MoreGamesManager::purgeSharedState();
    manager()->loadFromDictionary(&saved);
    EXPECT_EQ(manager()->getMoreGamesString(), "qz_ab");
    EXPECT_TRUE(manager()->getHasNewGames());
    EXPECT_EQ(manager()->getLastDay(), 3);
    EXPECT_EQ(manager()->getLastMonth(), 4);

    PlistDictionary empty;
    // An empty dictionary restores the default list and a cleared flag, but leaves the last day at
    // 0, not the fresh -1.
    manager()->loadFromDictionary(&empty);
    EXPECT_EQ(manager()->getMoreGamesString(), "qz_plim");
    EXPECT_FALSE(manager()->getHasNewGames());
    EXPECT_EQ(manager()->getLastDay(), 0);
}
