/*
 * Tests that AppLifecycle turns window events into the phone-style moments on an AppMoments
 * receiver. Each moment must come once, in a fixed order, whatever order the window events arrive
 * in. Other events are refused. Sleepers registered through free functions are put to sleep after
 * the game's background steps and woken before its return. Each move logs the frame count.
 * Recorder notes each call as a word, so whole sequences can be compared.
 */
#include "platform/AppLifecycle.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Type = platform::InputEvent::Type;

struct Recorder : platform::AppMoments {
    std::vector<std::string> told;
    void applicationWillResignActive() override { told.push_back("resign"); }
    void applicationDidBecomeActive() override { told.push_back("active"); }
    void applicationDidEnterBackground() override { told.push_back("background"); }
    void applicationWillEnterForeground() override { told.push_back("foreground"); }
    void applicationDidReceiveMemoryWarning() override { told.push_back("memory"); }
};

// Only the type matters to deliver in these tests; the other fields keep their defaults.
platform::InputEvent event(Type type) {
    platform::InputEvent e;
    e.type = type;
    return e;
}

}  // namespace

TEST(AppLifecycle, WindowEventsInAnyOrderTellEachMomentOnceInThePhonesOrder) {
    struct Case {
        const char* what;
        std::vector<Type> events;
        bool openedURL;
        std::vector<std::string> expected;
    };
    // Each case starts from a fresh lifecycle. So gaining focus at the start tells nothing, which
    // shows a new lifecycle already counts as active. A minimise without an earlier focus loss
    // still tells "resign" first. A repeated minimise or restore tells nothing more.
    const Case cases[] = {
        {"focus gained at start", {Type::FocusGained}, false, {}},
        {"focus away and back", {Type::FocusLost, Type::FocusGained}, false, {"resign", "active"}},
        {"minimised, then restored and focused",
         {Type::FocusLost, Type::Minimised, Type::Restored, Type::FocusGained},
         false,
         {"resign", "background", "foreground", "active"}},
        {"minimised without losing focus first, focus back before the restore",
         {Type::Minimised, Type::FocusGained, Type::Restored},
         false,
         {"resign", "background", "foreground", "active"}},
        {"minimised twice over", {Type::Minimised, Type::Minimised, Type::Restored, Type::Restored},
         false,
         {"resign", "background", "foreground", "active"}},
        {"back from an opened address", {Type::FocusLost, Type::FocusGained}, true,
         {"resign", "foreground", "active"}},
        {"short of memory in the background", {Type::Minimised, Type::LowMemory, Type::Restored}, false,
         {"resign", "background", "memory", "foreground", "active"}},
    };
    for (const Case& c : cases) {
        platform::AppLifecycle lifecycle;
        Recorder recorder;
        // After openedURL, a plain focus return also tells "foreground", although no "background"
        // came before it.
        if (c.openedURL) lifecycle.openedURL();
        for (Type type : c.events) EXPECT_TRUE(lifecycle.deliver(event(type), recorder)) << c.what;
        EXPECT_EQ(recorder.told, c.expected) << c.what;
        // Every case ends restored and focused, so whatever the order of events, the lifecycle
        // must finish active and out of the background.
        EXPECT_TRUE(lifecycle.active()) << c.what;
        EXPECT_FALSE(lifecycle.inBackground()) << c.what;
    }
}

TEST(AppLifecycle, OtherEventsAreNotItsOwn) {
    platform::AppLifecycle lifecycle;
    Recorder recorder;
    // deliver returns false for events it does not handle, and the receiver hears nothing of them.
    for (Type type : {Type::TouchBegan, Type::BackKey, Type::QuitRequested, Type::KeyDown})
        EXPECT_FALSE(lifecycle.deliver(event(type), recorder));
    EXPECT_TRUE(recorder.told.empty());
}

TEST(AppLifecycle, SleepersSleepAfterTheGamesBackgroundStepsAndWakeBeforeItsReturn) {
    platform::AppLifecycle lifecycle;
    Recorder recorder;
    // The sleeper writes into the same list as the game's moments. That lets the expected list
    // check the interleaving: "sleep" after "background", and "wake" before "foreground".
    const int id = platform::addBackgroundSleeper([&](bool asleep) { recorder.told.push_back(asleep ? "sleep" : "wake"); });
    for (Type type : {Type::FocusLost, Type::Minimised, Type::Minimised, Type::Restored, Type::FocusGained})
        lifecycle.deliver(event(type), recorder);
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"resign", "background", "sleep", "wake", "foreground", "active"}));

    // One added in the background sleeps at once; one removed is told nothing more.
    recorder.told.clear();
    lifecycle.deliver(event(Type::Minimised), recorder);
    std::vector<std::string> late;
    // A sleeper added while the game is already in the background is called with true at once.
    const int lateId = platform::addBackgroundSleeper([&](bool asleep) { late.push_back(asleep ? "sleep" : "wake"); });
    EXPECT_EQ(late, std::vector<std::string>{"sleep"});
    // The removed sleeper gets no "wake" on the restore below. Its "sleep" in the expected list
    // came from the minimise before it was removed.
    platform::removeBackgroundSleeper(id);
    lifecycle.deliver(event(Type::Restored), recorder);
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"resign", "background", "sleep", "foreground", "active"}));
    EXPECT_EQ(late, (std::vector<std::string>{"sleep", "wake"}));

    // A lifecycle that goes while in the background wakes them.
    {
        // Destroying a lifecycle that is in the background wakes the sleepers. This one's minimise
        // adds the second "sleep", and its end adds the second "wake".
        platform::AppLifecycle gone;
        gone.deliver(event(Type::Minimised), recorder);
    }
    EXPECT_EQ(late, (std::vector<std::string>{"sleep", "wake", "sleep", "wake"}));
    // Sleepers outlive any one lifecycle, so the test removes its own to leave nothing for later
    // tests.
    platform::removeBackgroundSleeper(lateId);
}

TEST(AppLifecycle, EachMoveToAndFromTheBackgroundLogsTheFramesDrawn) {
    // framesDrawn is read at each move to fill the log line. The two counts differ, so each
    // expected line shows which move wrote it.
    struct Counting : Recorder {
        long long frames = 0;
        long long framesDrawn() const override { return frames; }
    };
    platform::LogCapture log;
    platform::AppLifecycle lifecycle;
    Counting game;
    game.frames = 812;
    lifecycle.deliver(event(Type::Minimised), game);
    game.frames = 813;
    lifecycle.deliver(event(Type::Restored), game);
    EXPECT_TRUE(log.contains("lifecycle: entered the background after 812 frames drawn")) << log.all();
    EXPECT_TRUE(log.contains("lifecycle: returning to the foreground after 813 frames drawn")) << log.all();
}
