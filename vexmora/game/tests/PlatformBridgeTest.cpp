/*
 * Exercises the platform bridge the game calls for device services: identifiers, network
 * reachability, analytics, mail, the game service, the rating prompt, scale factors, file lookup,
 * promo downloads, the main work queue and image decoding. Each test runs on SaveTestFixture,
 * which supplies library(), home, the captured log lines in `logged` and loggedContaining(). Tests
 * that install a global hook or scale put it back to its default before they end, so later tests
 * see the defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "CCScheduler.h"
#include "GameManager.h"
#include "GameKitHelper.h"
#include "MainQueue.h"
#include "PlatformBridge.h"
#include "GameFolders.h"
#include "PromoDownloader.h"
#include "SaveTestFixture.h"
#include "platform/Image.h"
#include "platform/Plist.h"
#include "platform/SaveCipher.h"

namespace {

using PlatformBridgeTest = SaveTestFixture;

// Reads a whole file capped at the plist size limit. The read's result is not checked; callers
// compare the contents directly.
std::string readText(const std::string& path) {
    std::string bytes;
    platform::readFile(path, bytes, platform::kMaxPlistFileBytes);
    return bytes;
}

// Creates a one-byte file, enough for existence checks.
void touch(const std::string& folder, const std::string& name) {
    platform::writeFileAtomically(folder + "/" + name, "x");
}

}  // namespace

// Version-4 form: uppercase hex, the third group starts with 4, and the fourth group starts with
// 8, 9, A or B. Fifty calls must give fifty distinct strings.
TEST_F(PlatformBridgeTest, UUIDsAreFreshVersionFourStrings) {
    std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string uuid = createUUIDString();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 50u);
}

// The identifier is kept in library()/DeviceIdentifier with a trailing newline, and a second call
// returns the same value. No captured log line may contain it in full.
TEST_F(PlatformBridgeTest, DeviceIdentifierIsMadeOnceAndNeverLoggedWhole) {
    std::string first = getDeviceIdentifier();
    EXPECT_EQ(getDeviceIdentifier(), first);
    EXPECT_EQ(readText(library() + "/DeviceIdentifier"), first + "\n");
    for (const std::string& line : logged) EXPECT_EQ(line.find(first), std::string::npos) << line;

    // A damaged file is replaced by a new identifier.
    platform::writeFileAtomically(library() + "/DeviceIdentifier", "garbage");
    // After the file is damaged, a new identifier is made, and it stays stable on the next call.
    std::string second = getDeviceIdentifier();
    EXPECT_NE(second, first);
    EXPECT_EQ(getDeviceIdentifier(), second);
}

TEST_F(PlatformBridgeTest, NetworkCheckAsksThePlatform) {
    for (bool reachable : {true, false}) {
        // isNetworkAvailable returns whatever the installed check returns. Resetting it to nullptr
        // afterwards keeps the stub from leaking into later tests.
        setNetworkCheck([reachable] { return reachable; });
        EXPECT_EQ(isNetworkAvailable(), reachable);
    }
    setNetworkCheck(nullptr);
}

// Expects three lines: one for the session and one per event. The session line shows only the
// key's first four characters followed by "...". A newline inside an event becomes a space, so one
// event stays on one line.
TEST_F(PlatformBridgeTest, AnalyticsAppendsOneLinePerEventAndHidesTheKey) {
    const std::string key = "ANALYTICSKEY123456789";
    startAnalyticsSession(key);
    logAnalyticsEvent("Menu: Play");
    logAnalyticsEvent("two\nlines");
    std::ifstream log(library() + "/analytics.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].find(key), std::string::npos);
    EXPECT_NE(lines[0].find("session ANAL..."), std::string::npos);
    EXPECT_NE(lines[1].find("event Menu: Play"), std::string::npos);
    EXPECT_NE(lines[2].find("event two lines"), std::string::npos);
}

// A sent mail becomes a file in library()/Outbox, with CRLF header lines and a blank line before
// the body; the loop keeps the last file read.
TEST_F(PlatformBridgeTest, MailGoesToTheOutboxAndHeaderBreaksAreRefused) {
    sendMail("Hello", "Body text\nsecond line", "player@example.com");
    EXPECT_FALSE(loggedContaining("Send mail failed"));
    std::string outbox = library() + "/Outbox";
    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) written = readText(entry.path());
    EXPECT_NE(written.find("To: player@example.com\r\n"), std::string::npos);
    EXPECT_NE(written.find("Subject: Hello\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\n\r\nBody text"), std::string::npos);
    EXPECT_NE(written.find("second line"), std::string::npos);

    // A subject holding CR LF would add a header line, so this send must be refused and log "Send
    // mail failed".
    sendMail("Hi\r\nBcc: someone@example.com", "x", "");
    EXPECT_TRUE(loggedContaining("Send mail failed"));
}

// Only the highest percentage reported for an achievement is stored: 50 then 20 leaves 50. At 50
// it counts as in progress, not earned. The helper and the shared game state are reset on both
// sides of the test.
TEST_F(PlatformBridgeTest, GameServiceKeepsTheBestReport) {
    GameKitHelper::resetForTesting();
    GameManager::sharedState()->setGameCenterEnabled(true);
    EXPECT_FALSE(isGameCenterAuthenticated());
    authenticateGameCenter();
    EXPECT_TRUE(isGameCenterAuthenticated());
    reportGameCenterAchievement("vx.first", 50);
    reportGameCenterAchievement("vx.first", 20);
    platform::PlistValue stored = platform::Plist::loadFile(library() + "/GameService.plist");
    EXPECT_EQ(stored.get("achievements").size(), 1u);
    EXPECT_DOUBLE_EQ(stored.get("achievements").getReal("vx.first"), 50.0);
    showGameCenterAchievements();
    EXPECT_TRUE(loggedContaining("0 earned, 1 in progress"));
    GameKitHelper::resetForTesting();
    GameManager::purgeSharedState();
}

TEST_F(PlatformBridgeTest, RatingPromptReachesItsDelegate) {
    int prompted = 0;
    // The handler is called synchronously, exactly once per prompt, and is cleared before the
    // count is checked.
    setRatingPromptHandler([&prompted] { ++prompted; });
    showRatingPrompt();
    setRatingPromptHandler(nullptr);
    EXPECT_EQ(prompted, 1);
    EXPECT_TRUE(shouldResumeAudio());
}

// High resolution when either the content scale or the iPad scale is 2. The scales are set back to
// 1 afterwards.
TEST_F(PlatformBridgeTest, HighResolutionWhenEitherScaleIsTwo) {
    struct Case {
        float content, iPad;
        bool high;
    };
    for (const Case& c : {Case{1, 1, false}, {2, 1, true}, {1, 2, true}, {2, 2, true}}) {
        setScaleFactors(c.content, c.iPad);
        EXPECT_EQ(isHighResolution(), c.high) << c.content << " " << c.iPad;
    }
    setScaleFactors(1, 1);
}

// loadPromoSprite takes the name by reference and, at high resolution, rewrites it to
// "promo_ab-hd.png" even though it finds nothing to show. At scale 1 the name is left as given.
TEST_F(PlatformBridgeTest, PromoSpriteNameTurnsHdOnHighResolution) {
    std::string name = "promo_ab.png";
    setScaleFactors(2, 1);
    EXPECT_EQ(loadPromoSprite(name), nullptr);  // no sprites yet: nothing to show
    EXPECT_EQ(name, "promo_ab-hd.png");
    setScaleFactors(1, 1);
    std::string plain = "promo_ab.png";
    loadPromoSprite(plain);
    EXPECT_EQ(plain, "promo_ab.png");
}

// Lookup finds files in home/bundle and in the library folder. outside.png really exists under
// home, so "../outside.png" checks that a name cannot climb out; empty and absolute names are also
// not found.
TEST_F(PlatformBridgeTest, FilesAreFoundInTheBundleFirstThenLibrary) {
    std::filesystem::create_directories(home + "/bundle");
    touch(home + "/bundle", "in_bundle.png");
    touch(GameFolders::libraryDirectory(), "in_library.png");
    touch(home, "outside.png");
    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& c : {Case{"in_bundle.png", true},
                          {"in_library.png", true},
                          {"absent.png", false},
                          {"../outside.png", false},
                          {"", false},
                          {"/etc/passwd", false}})
        EXPECT_EQ(fileExistsInBundleOrLibrary(c.name), c.found) << c.name;
}

TEST_F(PlatformBridgeTest, PromoDownloadsAcceptOnlyLetterAndDigitCodes) {
    struct Case {
        const char* fileName;
        const char* code;
    };
    // Each case breaks the naming rule in one way: path characters, a space, an empty code, a
    // query string, a prefix other than "promo_", or a newline in the code.
    for (const Case& c : {Case{"promo_../x.png", "ab"},
                          {"promo_ab.png", "a/b"},
                          {"promo_a b.png", "ab"},
                          {"promo_.png", ""},
                          {"promo_ab.png?x=1", "ab"},
                          {"other_ab.png", "ab"},
                          {"promo_ab.png", "ab\n"}}) {
        // Cleared per case so a refusal logged by an earlier case cannot satisfy this one.
        logged.clear();
        downloadPromoImage(c.fileName, c.code);
        EXPECT_TRUE(loggedContaining("Promo download refused")) << c.fileName << " " << c.code;
        EXPECT_FALSE(loggedContaining("Starting download")) << c.fileName;
    }
}

// Posted work runs in order on a scheduler tick. Work posted while a tick is running waits for the
// next tick, so the first update gives "ab" and the second "abc".
TEST_F(PlatformBridgeTest, MainQueueRunsPostedWorkInOrderOnEachTick) {
    std::string order;
    MainQueue* queue = MainQueue::sharedQueue();
    queue->post([&order] { order += "a"; });
    queue->post([&order, queue] {
        order += "b";
        queue->post([&order] { order += "c"; });  // runs on the next tick
    });
    engine::CCScheduler* scheduler = new engine::CCScheduler();
    queue->attachToScheduler(scheduler);
    scheduler->update(0.016f);
    EXPECT_EQ(order, "ab");
    scheduler->update(0.016f);
    EXPECT_EQ(order, "abc");
    // The shared queue is process-wide, so it is detached from this scheduler before the scheduler
    // is released.
    scheduler->unscheduleUpdateForTarget(queue);
    scheduler->release();
}

TEST_F(PlatformBridgeTest, DownloadedPicturesAreStoredAsStraightColourPng) {
    // A half-transparent red pixel beside an opaque blue one: the PNG written back keeps both as drawn.
    platform::Image source;
    source.resize(2, 1);
    // RGBA bytes: red 200 at alpha 128, then opaque blue.
    const std::uint8_t pixels[] = {200, 0, 0, 128, 0, 0, 255, 255};
    std::copy(std::begin(pixels), std::end(pixels), source.pixels.begin());
    std::string bytes, png;
    ASSERT_TRUE(source.encodePng(bytes));
    ASSERT_TRUE(PromoDownloader::decodeImageToPng(bytes, png));
    const std::string path = testing::TempDir() + "/promo_roundtrip.png";
    std::ofstream(path, std::ios::binary) << png;
    platform::Image back;
    ASSERT_TRUE(back.loadPng(path));
    ASSERT_EQ(back.width, 2);
    // With premultiplied colour, red would come back near 200*128/255, about 100; a tolerance of 2
    // allows only rounding.
    EXPECT_NEAR(back.pixel(0, 0)[0], 200, 2) << "colour not darkened by its alpha";
    EXPECT_EQ(back.pixel(0, 0)[3], 128);
    EXPECT_EQ(back.pixel(1, 0)[2], 255);

    // A JPEG becomes a PNG; bytes that are no picture give nothing.
    std::ifstream jpeg(std::string(TEST_SOURCE_DIR) + "/../../../platform/tests/fuzz/corpus_fuzz_image/small.jpg",
                       std::ios::binary);
    const std::string jpegBytes((std::istreambuf_iterator<char>(jpeg)), std::istreambuf_iterator<char>());
    // An empty result means the sample file was not found, so the test stops here rather than
    // checking nothing.
    ASSERT_FALSE(jpegBytes.empty());
    ASSERT_TRUE(PromoDownloader::decodeImageToPng(jpegBytes, png));
    // The output must start with the PNG signature.
    EXPECT_EQ(png.compare(0, 4, "\x89PNG"), 0);
    // Empty bytes, an HTML error page and the first 40 bytes of a valid PNG must all fail to
    // decode.
    for (const std::string& junk : {std::string(), std::string("<html>not found</html>"), bytes.substr(0, 40)})
        EXPECT_FALSE(PromoDownloader::decodeImageToPng(junk, png)) << junk.size();
}
