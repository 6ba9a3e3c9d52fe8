// Level times as text: two decimals with a point, rounded as "%.2f" rounds, and read back.
#include "TimeText.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(TimeText, FormatsHundredthsLikePrintf) {
    for (float t : {0.0f, 4.99f, 5.0f, 12.345f, 12.348f, 0.005f, 99.995f, 123456.78f}) {
        char expected[64];
        // The float is widened to double before formatting, so a value such as 12.345f rounds as
        // its nearest double does.
        std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(t));
        EXPECT_EQ(timeText(t), expected) << t;
    }
    EXPECT_EQ(timeText(12.348f), "12.35");
    // The second argument sets the number of decimals.
    EXPECT_EQ(timeText(1.5f, 6), "1.500000");
}

TEST(TimeText, ReadsTheLeadingNumberOrZero) {
    struct Case {
        const char* text;
        float value;
    };
    // A leading space is skipped and a minus sign kept. Reading stops at the first character that
    // cannot continue the number, so "12,35" gives 12. Empty or non-numeric text gives 0.
    for (const Case& c : {Case{"12.35", 12.35f},
                          {" 4.99", 4.99f},
                          {"7", 7.0f},
                          {"3.50s", 3.5f},
                          {"", 0.0f},
                          {"abc", 0.0f},
                          {"12,35", 12.0f},
                          {"-1.00", -1.0f}})
        EXPECT_EQ(timeFromText(c.text), c.value) << c.text;
}

TEST(TimeText, RoundedTimeIsWhatTheTextShows) {
    // roundedTime gives a value whose text matches the original's, e.g. 12.348 becomes 12.35.
    for (float t : {12.348f, 4.994f, 4.995f, 15.0f}) EXPECT_EQ(timeText(roundedTime(t)), timeText(t)) << t;
    EXPECT_EQ(roundedTime(12.348f), 12.35f);
}
