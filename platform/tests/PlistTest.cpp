/*
 * Tests Plist's XML property list reader and writer over PlistValue trees. everyType builds one
 * value of each kind, with escapes, binary data and nesting, for text and file round trips. nested
 * builds arrays or dicts of a chosen depth to probe kMaxDepth from both sides. Every failing read
 * must meet one rule: return false, leave an empty dictionary and log one line naming the source.
 * The writer's exact output is also fixed: tabs, keys in insertion order and self-closed empty
 * dictionaries.
 */
#include "platform/Plist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/LogCapture.h"

using platform::LogCapture;

using platform::Plist;
using platform::PlistValue;

namespace {

// Collects log lines for the lifetime of the object, keeping stderr quiet.
PlistValue everyType() {
    // -9007199254740993 is -(2^53 + 1), which a double cannot hold exactly, so the round trip
    // breaks if integers pass through floating point. The strings carry markup characters, control
    // characters and the empty case, and the data holds a zero byte and high bytes.
    PlistValue root = PlistValue::dict();
    root.set("title", PlistValue::string("Fire & <Ice>"));
    root.set("count", PlistValue::integer(-9007199254740993LL));
    root.set("scale", PlistValue::real(0.1));
    root.set("on", PlistValue::boolean(true));
    root.set("off", PlistValue::boolean(false));
    root.set("when", PlistValue::date("2013-04-01T12:00:00Z"));
    root.set("blob", PlistValue::data(std::string("\x00\x01\xfe\xff\x7f", 5)));
    root.set("blank", PlistValue::string(""));
    root.set("controls", PlistValue::string("tab\tcr\rlf\nbell\x07"));
    PlistValue& levels = root.set("levels", PlistValue::array());
    for (int i = 0; i < 3; ++i) {
        PlistValue level = PlistValue::dict();
        level.set("id", PlistValue::integer(i));
        // set and push return the stored element, so the calls chain: tiles is an array holding
        // one array that holds i + 0.5.
        level.set("tiles", PlistValue::array()).push(PlistValue::array()).push(PlistValue::real(i + 0.5));
        levels.push(std::move(level));
    }
    root.set("emptyArray", PlistValue::array());
    root.set("emptyDict", PlistValue::dict());
    return root;
}

std::string nested(const char* open, const char* close, int depth) {
    // All the opens come before all the closes, so depth elements nest inside one another. For
    // dicts, the innermost key is left without a value.
    std::string s = "<plist>";
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s + "</plist>";
}

}  // namespace

TEST(Plist, RoundTripKeepsEveryTypeNestingAndOrder) {
    PlistValue original = everyType();
    std::string text;
    ASSERT_TRUE(Plist::writeText(original, text));
    PlistValue back;
    ASSERT_TRUE(Plist::readData(text, back, "roundtrip"));
    EXPECT_EQ(back, original);
    // Equality is followed by a key-by-key check, so the order read back must match the order
    // written.
    ASSERT_EQ(back.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) EXPECT_EQ(back.keyAt(i), original.keyAt(i));
    EXPECT_EQ(back.get("levels").at(2).get("tiles").at(0).at(0).asReal(), 2.5);
    EXPECT_EQ(back.get("blob").asData().size(), 5u);
}

TEST(Plist, WriterProducesTheStandardLayout) {
    PlistValue root;
    root.set("b", PlistValue::integer(2));
    root.set("a", PlistValue::array()).push(PlistValue::boolean(true));
    root.set("s", PlistValue::string("x<y"));
    root.set("e", PlistValue::dict());
    std::string text;
    ASSERT_TRUE(Plist::writeText(root, text));
    // Keys keep insertion order (b before a) rather than being sorted. Each level indents by one
    // tab, "<" is escaped, and an empty dict is written self-closed.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>b</key>\n"
              "\t<integer>2</integer>\n"
              "\t<key>a</key>\n"
              "\t<array>\n"
              "\t\t<true/>\n"
              "\t</array>\n"
              "\t<key>s</key>\n"
              "\t<string>x&lt;y</string>\n"
              "\t<key>e</key>\n"
              "\t<dict/>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(Plist, ReadsHandWrittenFileWithCommentsCdataAndEntities) {
    PlistValue v;
    ASSERT_TRUE(Plist::readFile(std::string(TEST_SOURCE_DIR) + "/fixtures/plist/sample.plist", v));
    // The fixture's expected values: the name's entity decodes to "&", the note's markup comes
    // back as text, a whitespace-only string keeps its two spaces, and keys come out in file
    // order.
    EXPECT_EQ(v.getString("name"), "Fire & Ice");
    EXPECT_EQ(v.getString("note"), "<b>bold</b>");
    EXPECT_EQ(v.getString("spaces"), "  ");
    EXPECT_EQ(v.get("count"), PlistValue::integer(-12));
    EXPECT_EQ(v.get("speed"), PlistValue::real(25.0));
    EXPECT_TRUE(v.getBool("on"));
    EXPECT_EQ(v.get("when"), PlistValue::date("2013-04-01T12:00:00Z"));
    EXPECT_EQ(v.get("blob").asData(), std::string("\x00\x01\x02\xff", 4));
    EXPECT_TRUE(v.get("empty").isDict());
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < v.size(); ++i) keys.push_back(v.keyAt(i));
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "note", "spaces", "count", "speed", "on", "when", "blob",
                                              "empty"}));
}

TEST(Plist, DuplicateKeyKeepsFirstPlaceWithLastValue) {
    PlistValue v;
    ASSERT_TRUE(Plist::readData("<plist><dict><key>b</key><integer>1</integer><key>a</key><string>x</string>"
                                "<key>b</key><integer>3</integer></dict></plist>",
                                v));
    // The second "b" replaces the first one's value where it stands, so "a" stays second and the
    // dictionary has two keys.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.keyAt(0), "b");
    EXPECT_EQ(v.keyAt(1), "a");
    EXPECT_EQ(v.getInt("b"), 3);
}

TEST(Plist, BrokenInputGivesEmptyDictionaryAndOneLogLineNamingIt) {
    struct Case { const char* what; std::string text; };
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "hello"},
        {"truncated", "<plist version=\"1.0\"><dict><key>a</key><string>x</str"},
        {"wrong root", "<dict><key>a</key><string>x</string></dict>"},
        {"no value", "<plist version=\"1.0\"></plist>"},
        {"bad integer", "<plist><dict><key>n</key><integer>12x</integer></dict></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
        {"empty integer", "<plist><integer/></plist>"},
        {"bad real", "<plist><real>1,5</real></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><banana/></dict></plist>"},
        {"bad base64", "<plist><data>AA*A</data></plist>"},
        {"too deep", nested("<array>", "</array>", Plist::kMaxDepth + 2)},
        {"far too deep", nested("<array>", "</array>", 100000)},
        {"deep dicts", nested("<dict><key>k</key>", "</dict>", 1000)},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh capture, so the one-line count holds per input. v starts as a
        // string to show that a failure replaces the value rather than leaving it.
        LogCapture log;
        PlistValue v = PlistValue::string("stale");
        EXPECT_FALSE(Plist::readData(c.text, v, std::string("case.plist")) ) << c.what;
        EXPECT_TRUE(v.isDict() && v.empty()) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("case.plist"), std::string::npos) << log.lines[0];
    }
}

TEST(Plist, NestingUpToTheLimitIsRead) {
    PlistValue v;
    // kMaxDepth + 1 nested arrays are accepted, while kMaxDepth + 2 fail in the broken-input test.
    // The innermost array is empty, so the loop below stops on it without counting it, and the
    // count comes to kMaxDepth.
    ASSERT_TRUE(Plist::readData(nested("<array>", "</array>", Plist::kMaxDepth + 1), v));
    int depth = 0;
    for (const PlistValue* p = &v; p->isArray() && !p->empty(); p = &p->at(0)) ++depth;
    EXPECT_EQ(depth, Plist::kMaxDepth);
}

TEST(Plist, MissingFileIsOneLogLineAndAnEmptyDictionary) {
    LogCapture log;
    std::string path = std::string(TEST_BINARY_DIR) + "/no-such.plist";
    // loadFile returns the value and no success flag, so a missing file shows only as an empty
    // dictionary plus one log line holding the path.
    PlistValue v = Plist::loadFile(path);
    EXPECT_TRUE(v.isDict() && v.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos);
}

TEST(Plist, WriteFileReadsBack) {
    std::string path = std::string(TEST_BINARY_DIR) + "/plist-write.plist";
    ASSERT_TRUE(Plist::writeFile(path, everyType()));
    EXPECT_EQ(Plist::loadFile(path), everyType());
}

TEST(Plist, WriterRefusesValuesNestedTooDeep) {
    LogCapture log;
    PlistValue root = PlistValue::array();
    PlistValue* p = &root;
    // The root plus kMaxDepth + 1 pushed arrays make kMaxDepth + 2 levels, which is the depth the
    // reader rejects. Refusing also empties the output text.
    for (int i = 0; i < Plist::kMaxDepth + 1; ++i) p = &p->push(PlistValue::array());
    std::string text = "stale";
    EXPECT_FALSE(Plist::writeText(root, text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}
