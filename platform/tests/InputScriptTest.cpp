#include "platform/InputScript.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <fstream>

#include "LogCapture.h"

using platform::InputEvent;
using Type = platform::InputEvent::Type;

TEST(InputScript, ReadsEveryKindOfLine) {
    struct Case { const char* line; Type type; int id; float x, y; const char* text; };
    const Case cases[] = {
        {"0 down 10 20", Type::TouchBegan, 0, 10, 20, ""},
        {"3 move 10.5 -2 2", Type::TouchMoved, 2, 10.5f, -2, ""},
        {"4 up 1e2 3   # lifted", Type::TouchEnded, 0, 100, 3, ""},
        {"\t5 cancel 0 0 7", Type::TouchCancelled, 7, 0, 0, ""},
        {"6 key back", Type::BackKey, 0, 0, 0, ""},
        {"6 key menu", Type::MenuKey, 0, 0, 0, ""},
        {"7 text \"Ann # \\\"B\\\" \\\\ x\\n\"", Type::Text, 0, 0, 0, "Ann # \"B\" \\ x\n"},
    };
    for (const Case& c : cases) {
        platform::InputScript script;
        EXPECT_EQ(script.parse(c.line), 0) << c.line;
        ASSERT_EQ(script.entries().size(), 1u) << c.line;
        const InputEvent& e = script.entries()[0].event;
        EXPECT_EQ(e.type, c.type) << c.line;
        EXPECT_EQ(e.touchId, c.id) << c.line;
        EXPECT_FLOAT_EQ(e.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(e.y, c.y) << c.line;
        EXPECT_EQ(e.text, c.text) << c.line;
    }
}

TEST(InputScript, MalformedLinesAreReportedByNumberAndSkipped) {
    const char* bad[] = {
        "x down 1 2",           "-1 down 1 2",        "5",
        "5 tap 1 2",            "5 down 1",           "5 down 1 2 3 4",
        "5 down one 2",         "5 down 1 2 -1",      "5 down 1 2 1000",
        "5 down nan 2",         "5 down inf 2",       "5 key home",
        "5 key",                "5 text hello",       "5 text \"open",
        "5 text \"a\" \"b\"",   "5 text \"\\q\"",     "5 \"down\" 1 2",
    };
    for (const char* line : bad) {
        LogCapture log;
        platform::InputScript script;
        std::string text = std::string("# header\n\n0 down 1 1\n") + line + "\n9 up 1 1\n";
        EXPECT_EQ(script.parse(text, "s.txt"), 1) << line;
        EXPECT_EQ(script.entries().size(), 2u) << line;
        ASSERT_EQ(log.lines.size(), 1u) << line;
        EXPECT_EQ(log.lines[0].rfind("s.txt:4: ", 0), 0u) << log.lines[0];
    }
}

TEST(InputScript, DeliversEventsAtTheStartOfTheirFrameInFileOrder) {
    platform::InputScript script;
    script.parse("5 up 3 3\n2 down 1 1\n5 key back\n2 move 2 2\n");
    std::vector<InputEvent> out;
    script.eventsForFrame(1, out);
    EXPECT_TRUE(out.empty());
    script.eventsForFrame(2, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[1].type, Type::TouchMoved);
    out.clear();
    script.eventsForFrame(3, out);
    EXPECT_TRUE(out.empty());
    script.eventsForFrame(9, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TouchEnded);
    EXPECT_EQ(out[1].type, Type::BackKey);
    EXPECT_TRUE(script.finished());
}

TEST(InputScript, MissingFileIsReported) {
    LogCapture log;
    platform::InputScript script;
    EXPECT_FALSE(script.loadFile(std::string(TEST_BINARY_DIR) + "/no-such-script.txt"));
    ASSERT_EQ(log.lines.size(), 1u);

    const std::string path = std::string(TEST_BINARY_DIR) + "/script.txt";
    std::ofstream(path) << "1 down 4 5\n";
    EXPECT_TRUE(script.loadFile(path));
    EXPECT_EQ(script.entries().size(), 1u);
}
