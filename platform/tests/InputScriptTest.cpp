/*
 * Tests platform::InputScript, which reads text lines made of a frame number, a verb and arguments
 * into InputEvent entries and hands them out frame by frame. parse returns the number of malformed
 * lines, skipping each one and logging it with a "file:line: " prefix. loadFile and isPlayableFile
 * refuse missing, non-regular or oversized files with a message. The garbage tests bound the log:
 * only kMaxLoggedBadLines bad lines are echoed, non-printable bytes are escaped, and one closing
 * line counts the rest.
 */
#include "platform/InputScript.h"
#include "platform/FileIO.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/LogCapture.h"

using platform::LogCapture;

using platform::InputEvent;
using Type = platform::InputEvent::Type;

TEST(InputScript, ReadsEveryKindOfLine) {
    // For touch verbs an optional third number is the touch id, defaulting to 0, and anything
    // after an unquoted # is a comment.
    struct Case { const char* line; Type type; int id; float x, y; const char* text; };
    const Case cases[] = {
        {"0 down 10 20", Type::TouchBegan, 0, 10, 20, ""},
        {"3 move 10.5 -2 2", Type::TouchMoved, 2, 10.5f, -2, ""},
        {"4 up 1e2 3   # lifted", Type::TouchEnded, 0, 100, 3, ""},
        {"\t5 cancel 0 0 7", Type::TouchCancelled, 7, 0, 0, ""},
        {"6 key back", Type::BackKey, 0, 0, 0, ""},
        {"6 key menu", Type::MenuKey, 0, 0, 0, ""},
        {"6 key return", Type::ReturnKey, 0, 0, 0, ""},
        {"6 key backspace", Type::BackspaceKey, 0, 0, 0, ""},
        {"8 press Left", Type::KeyDown, 0, 0, 0, "Left"},
        {"8 release \"Space\"", Type::KeyUp, 0, 0, 0, "Space"},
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
    // Rejected among others: a non-numeric or negative frame, touch ids -1 and 1000, nan and inf
    // coordinates, too few or too many numbers, unquoted or unterminated text, an unknown escape,
    // a quoted verb, an empty key name and a key name holding non-ASCII bytes.
    const char* bad[] = {
        "x down 1 2",           "-1 down 1 2",        "5",
        "5 tap 1 2",            "5 down 1",           "5 down 1 2 3 4",
        "5 down one 2",         "5 down 1 2 -1",      "5 down 1 2 1000",
        "5 down nan 2",         "5 down inf 2",       "5 key home",
        "5 key",                "5 text hello",       "5 text \"open",
        "5 text \"a\" \"b\"",   "5 text \"\\q\"",     "5 \"down\" 1 2",
        "5 press",              "5 press A B",        "5 release \"\"",
        "5 press \"\xc3\xa9\"",
    };
    for (const char* line : bad) {
        LogCapture log;
        platform::InputScript script;
        std::string text = std::string("# header\n\n0 down 1 1\n") + line + "\n9 up 1 1\n";
        EXPECT_EQ(script.parse(text, "s.txt"), 1) << line;
        EXPECT_EQ(script.entries().size(), 2u) << line;
        ASSERT_EQ(log.lines.size(), 1u) << line;
        // rfind from position 0 checks that the message starts with the file name and line number.
        EXPECT_EQ(log.lines[0].rfind("s.txt:4: ", 0), 0u) << log.lines[0];
    }
}

TEST(InputScript, DeliversEventsAtTheStartOfTheirFrameInFileOrder) {
    platform::InputScript script;
    // The file lists frames as 5, 2, 5, 2; delivery goes by frame and keeps file order within a
    // frame, and asking for frame 9 also hands out the frame-5 entries it has passed.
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
    // finished() is true once every entry has been handed out.
    EXPECT_TRUE(script.finished());
}

TEST(InputScript, MissingFileIsReported) {
    LogCapture log;
    platform::InputScript script;
    EXPECT_FALSE(script.loadFile(std::string(TEST_BINARY_DIR) + "/no-such-script.txt"));
    // A missing file costs exactly one log line, and the same script object can then load a real
    // file.
    ASSERT_EQ(log.lines.size(), 1u);

    const std::string path = std::string(TEST_BINARY_DIR) + "/script.txt";
    std::ofstream(path) << "1 down 4 5\n";
    EXPECT_TRUE(script.loadFile(path));
    EXPECT_EQ(script.entries().size(), 1u);
}

// Hostile scripts cost a few log lines, never the whole file echoed back or raw bytes in the log.
TEST(InputScript, GarbageGivesAShortPrintableLog) {
    std::string garbage;
    // Builds at least a quarter of kMaxInputScriptBytes of bad lines, each starting with a byte
    // from 0x80 upward and carrying an escape byte, then one over-long line and one good line.
    for (int i = 0; garbage.size() < platform::kMaxInputScriptBytes / 4; ++i)
        garbage += std::string(1, static_cast<char>(0x80 + i % 100)) + "\x1b[2J bad line " + std::to_string(i) + "\n";
    garbage += std::string(platform::InputScript::kMaxLineLength + 1, 'x') + "\n7 down 1 2\n";
    LogCapture log;
    platform::InputScript script;
    const int malformed = script.parse(garbage, "g.txt");
    // Every generated garbage line is malformed, so the count runs well past 10000.
    EXPECT_GT(malformed, 10000);
    EXPECT_EQ(script.entries().size(), 1u) << "good lines after the garbage still play";
    // The first kMaxLoggedBadLines messages plus one summary line.
    ASSERT_EQ(log.lines.size(), static_cast<std::size_t>(platform::InputScript::kMaxLoggedBadLines + 1));
    std::size_t bytes = 0;
    for (const std::string& line : log.lines) {
        bytes += line.size();
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte in: " << line;
    }
    EXPECT_LT(bytes, 1024u);
    // The first bad byte, 0x80, must appear as the printable text \x80.
    EXPECT_NE(log.lines[0].find("\\x80"), std::string::npos) << log.lines[0];
    // The summary counts only the lines not already logged, malformed minus kMaxLoggedBadLines.
    EXPECT_NE(log.lines.back().find(std::to_string(malformed - platform::InputScript::kMaxLoggedBadLines) +
                                    " more malformed lines skipped"),
              std::string::npos)
        << log.lines.back();

    LogCapture longLine;
    // A line of digits longer than kMaxLineLength is skipped with a fixed message whose expected
    // text names 4096 as the limit.
    script.parse(std::string(platform::InputScript::kMaxLineLength + 1, '1') + "\n", "l.txt");
    ASSERT_EQ(longLine.lines.size(), 1u);
    EXPECT_EQ(longLine.lines[0], "l.txt:1: line longer than 4096 bytes; line skipped");
}

// Only a regular file of a script's size is played; anything else stops the start with a message.
TEST(InputScript, OnlyRegularFilesOfAScriptsSizeArePlayable) {
    const std::string dir = std::string(TEST_BINARY_DIR) + "/scripts";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/good.txt") << "1 down 4 5\n";
    {
        std::ofstream big(dir + "/big.txt");
        // Seeking to kMaxInputScriptBytes and writing one byte makes the file one byte over the
        // limit.
        big.seekp(platform::kMaxInputScriptBytes);
        big << '\n';
    }
    struct Case {
        std::string path;
        const char* error;  // "" when playable
    };
    // The directory and /dev/zero exist but are not regular files; for the good file the empty
    // phrase is found at position 0 of any error text.
    for (const Case& c : {Case{dir + "/good.txt", ""}, {dir + "/missing.txt", "No such file"},
                          {dir, "is not a regular file"}, {"/dev/zero", "is not a regular file"},
                          {dir + "/big.txt", "is larger than"}}) {
        std::string error;
        EXPECT_EQ(platform::InputScript::isPlayableFile(c.path, error), *c.error == '\0') << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
        LogCapture log;
        platform::InputScript script;
        EXPECT_EQ(script.loadFile(c.path), *c.error == '\0') << c.path;
        // loadFile agrees with isPlayableFile and writes one log line exactly when it refuses.
        EXPECT_EQ(log.lines.size(), *c.error == '\0' ? 0u : 1u) << c.path;
    }
}
