/*
 * Feeds SwapWatch simulated swap return times and checks whether it judges that swaps wait for the
 * refresh; the clock starts at 100 seconds and moves by the case's gap before each swapReturned.
 */
#include "platform/SwapWatch.h"

#include <gtest/gtest.h>

#include <functional>

// The seconds between one swap's return and the next, by swap number, as a display would give them.
TEST(SwapWatch, TrustsOnlySwapsSeenToWaitForTheRefresh) {
    const double refresh = 1.0 / 60.0;
    struct Case { const char* what; double refresh; std::function<double(int)> gap; int swaps; bool waits; };
    // As the cases have it, ten fast gaps settle "not waiting" while fewer leave the default
    // "waits". Slow early frames delay that verdict, occasional fast gaps or long frames do not
    // overturn waiting, and a switch to fast swaps late in a run does.
    const Case cases[] = {
        {"waits for each refresh", refresh, [=](int) { return refresh; }, 200, true},
        {"returns at once (Mesa on X11)", refresh, [](int) { return 0.009; }, 11, false},
        {"not yet judged", refresh, [](int) { return 0.001; }, 10, true},
        {"slow first frames, then at once", refresh, [](int n) { return n <= 10 ? 0.04 : 0.001; }, 11, true},
        {"slow first frames, then at once, watched on", refresh, [](int n) { return n <= 10 ? 0.04 : 0.001; }, 21,
         false},
        {"waits, now and then a queued buffer", refresh, [=](int n) { return n % 5 == 0 ? 0.001 : refresh; }, 200,
         true},
        {"frames longer than a refresh", refresh, [](int) { return 0.03; }, 200, true},
        {"a 144 Hz display that waits", 1.0 / 144, [](int) { return 1.0 / 144; }, 200, true},
        {"waited, then stopped", refresh, [=](int n) { return n <= 100 ? refresh : 0.002; }, 200, false},
    };
    for (const Case& c : cases) {
        platform::SwapWatch watch(c.refresh);
        double t = 100.0;
        for (int n = 0; n < c.swaps; ++n) {
            t += c.gap(n);
            watch.swapReturned(t);
        }
        EXPECT_EQ(watch.swapWaits(), c.waits) << c.what;
    }
}
