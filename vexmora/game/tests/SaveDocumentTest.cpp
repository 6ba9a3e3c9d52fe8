/*
 * Tests PlistDictionary, the save document. It writes typed values in a fixed XML layout and reads
 * them back as typed or generic objects. Reads and writes act on a current sub-dictionary, which
 * stepIntoSubDictWithKey and stepOutOfSubDict move. The tests pin text layout and exact round
 * trips, duplicate-key and key-order rules (checked at two sizes so small and indexed dictionaries
 * agree), linear scaling, and behaviour on bad or rootless text and very deep nesting.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCString.h"
#include "PlistDictionary.h"
#include "SaveTestFixture.h"

using namespace engine;

namespace {

using SaveDocumentTest = SaveTestFixture;

// Writes two values of its own, the way game objects put themselves in a save.
class Badge : public CCObject {
public:
    // Returning true makes the document store this object as a nested dictionary of what
    // encodeWithDictionary writes, which the round-trip test reads back by stepping into "badge".
    bool canEncode() override { return true; }
    void encodeWithDictionary(PlistDictionary* dictionary) override {
        dictionary->setIntegerForKey("level", 7);
        dictionary->setStringForKey("name", "gold");
    }
};

// Builds a full document whose root dictionary holds the given key/value pairs.
std::string wrap(const std::string& pairs) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n\t<dict>\n" + pairs + "\t</dict>\n</plist>\n";
}

// Filler pairs that make a dictionary large.
std::string paddingPairs(int count) {
    std::string pairs;
    for (int i = 0; i < count; ++i) pairs += "<key>pad" + std::to_string(i) + "</key><integer>0</integer>";
    return pairs;
}

// Joins the current dictionary's keys in index order, each followed by a comma.
std::string keysInOrder(PlistDictionary& document) {
    std::string keys;
    for (int i = 0; i < document.getNumKeys(); ++i) keys += document.getKey(i) + ",";
    return keys;
}

}  // namespace

// An empty document still has a root dictionary, written self-closing.
TEST_F(SaveDocumentTest, FreshDocumentIsFourLines) {
    PlistDictionary document;
    EXPECT_EQ(document.saveRootSubDictToString(),
              "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n\t<dict />\n</plist>\n");
}

// The layout indents with one tab per depth, writes booleans as self-closing elements and escapes
// < and &. An array is stored as a dictionary marked _isArr, with one k_0, k_1... key per item.
TEST_F(SaveDocumentTest, WritesEveryValueTypeInTheSaveLayout) {
    PlistDictionary document;
    document.setIntegerForKey("firstSetup", -1);
    document.setFloatForKey("volume", 0.8f);
    document.setBoolForKey("on", true);
    document.setBoolForKey("off", false);
    document.setStringForKey("name", "a<b&c");
    CCArray* array = CCArray::create();
    array->addObject(CCString::create("x"));
    document.setArrayForKey("list", array);
    document.setSubDictForKey("empty");
    EXPECT_EQ(document.saveRootSubDictToString(), wrap("\t\t<key>firstSetup</key>\n\t\t<integer>-1</integer>\n"
                                                       "\t\t<key>volume</key>\n\t\t<real>0.8</real>\n"
                                                       "\t\t<key>on</key>\n\t\t<true />\n"
                                                       "\t\t<key>off</key>\n\t\t<false />\n"
                                                       "\t\t<key>name</key>\n\t\t<string>a&lt;b&amp;c</string>\n"
                                                       "\t\t<key>list</key>\n\t\t<dict>\n"
                                                       "\t\t\t<key>_isArr</key>\n\t\t\t<true />\n"
                                                       "\t\t\t<key>k_0</key>\n\t\t\t<string>x</string>\n"
                                                       "\t\t</dict>\n"
                                                       "\t\t<key>empty</key>\n\t\t<dict />\n"));
}

// Floats use default stream formatting of six significant digits, so 1.0 is "1" and 1234567
// becomes "1.23457e+06".
TEST_F(SaveDocumentTest, FloatsAreWrittenAsAStreamWritesThem) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c :
         {Case{0.5f, "0.5"}, {0.8f, "0.8"}, {1.0f, "1"}, {-2.25f, "-2.25"}, {1234567.0f, "1.23457e+06"}}) {
        PlistDictionary document;
        document.setFloatForKey("f", c.value);
        EXPECT_NE(document.saveRootSubDictToString().find(std::string("<real>") + c.text + "</real>"),
                  std::string::npos)
            << c.text;
    }
}

// Covers every value kind, nested dictionaries, item order in arrays and an encoded object. A null
// object is skipped.
TEST_F(SaveDocumentTest, EveryValueTypeSurvivesTextRoundTrip) {
    PlistDictionary written;
    written.setIntegerForKey("int", 1000);
    written.setFloatForKey("float", 0.25f);
    written.setBoolForKey("yes", true);
    written.setBoolForKey("no", false);
    written.setStringForKey("text", "héllo & <bye>");
    CCDictionary* inner = CCDictionary::create();
    inner->setObject(CCString::create("v1"), "k1");
    CCDictionary* deeper = CCDictionary::create();
    deeper->setObject(CCString::create("v2"), "k2");
    inner->setObject(deeper, "deeper");
    written.setDictForKey("dict", inner);
    CCArray* array = CCArray::create();
    for (const char* item : {"c", "a", "b"}) array->addObject(CCString::create(item));
    written.setArrayForKey("array", array);
    Badge* badge = new Badge();
    written.setObjectForKey("badge", badge);
    badge->release();
    written.setObjectForKey("ignored", nullptr);

    std::string text = written.saveRootSubDictToString();
    PlistDictionary read;
    ASSERT_TRUE(read.loadRootSubDictFromString(text));
    EXPECT_EQ(read.getIntegerForKey("int"), 1000);
    EXPECT_FLOAT_EQ(read.getFloatForKey("float"), 0.25f);
    EXPECT_TRUE(read.getBoolForKey("yes"));
    EXPECT_FALSE(read.getBoolForKey("no"));
    EXPECT_EQ(read.getStringForKey("text"), "héllo & <bye>");

    CCDictionary* dict = read.getDictForKey("dict");
    ASSERT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->valueForKey("k1")->m_sString, "v1");
    auto* readDeeper = dynamic_cast<CCDictionary*>(dict->objectForKey("deeper"));
    ASSERT_NE(readDeeper, nullptr);
    EXPECT_EQ(readDeeper->valueForKey("k2")->m_sString, "v2");

    CCArray* readArray = read.getArrayForKey("array");
    ASSERT_NE(readArray, nullptr);
    ASSERT_EQ(readArray->count(), 3u);
    EXPECT_EQ(static_cast<CCString*>(readArray->objectAtIndex(0))->m_sString, "c");
    EXPECT_EQ(static_cast<CCString*>(readArray->objectAtIndex(2))->m_sString, "b");

    ASSERT_TRUE(read.stepIntoSubDictWithKey("badge"));
    EXPECT_EQ(read.getIntegerForKey("level"), 7);
    EXPECT_EQ(read.getStringForKey("name"), "gold");
    read.stepOutOfSubDict();

    // Saving what was loaded must give the same text byte for byte, so key order and number
    // formats survive a load.
    EXPECT_EQ(read.saveRootSubDictToString(), text);
}

TEST_F(SaveDocumentTest, GenericReadsTurnScalarsIntoStrings) {
    PlistDictionary document;
    ASSERT_TRUE(document.loadRootSubDictFromString(
        wrap("<key>i</key><integer>42</integer><key>r</key><real>0.5</real><key>t</key><true/>"
             "<key>f</key><false/><key>s</key><string>x</string><key>d</key><dict><key>a</key><integer>1</integer></"
             "dict>")));
    struct Case {
        const char* key;
        const char* text;
    };
    // Generic reads turn scalars into strings: a real prints with six decimals ("0.500000") and
    // booleans as "1" or "0".
    for (const Case& c : {Case{"i", "42"}, {"r", "0.500000"}, {"t", "1"}, {"f", "0"}, {"s", "x"}}) {
        auto* value = dynamic_cast<CCString*>(document.getObjectForKey(c.key));
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_EQ(value->m_sString, c.text) << c.key;
    }
    EXPECT_NE(dynamic_cast<CCDictionary*>(document.getObjectForKey("d")), nullptr);
    EXPECT_EQ(document.getObjectForKey("missing"), nullptr);
    // Typed reads do not convert: an integer read of a real gives 0, while a float read of it
    // gives 0.5.
    EXPECT_EQ(document.getIntegerForKey("r"), 0);
    EXPECT_FLOAT_EQ(document.getFloatForKey("r"), 0.5f);
}

TEST_F(SaveDocumentTest, TypedReadsSkipValuesOfTheWrongKind) {
    // The same answers from a small dictionary and from one large enough to be indexed.
    for (int padding : {0, 40}) {
        PlistDictionary document;
        ASSERT_TRUE(document.loadRootSubDictFromString(
            wrap(paddingPairs(padding) +
                 "<key>b</key><string>true</string><key>n</key><string>5</string><key>n</key><integer>9</integer>"
                 "<key>Case</key><integer>3</integer><key>words</key><integer>abc</integer>")));
        // The string "true" is not a boolean. Each typed read skips pairs of the wrong kind, so
        // "n" reads 9 as an integer and "5" as a string. Keys match case-sensitively, and an
        // integer element holding "abc" reads 0.
        EXPECT_FALSE(document.getBoolForKey("b")) << padding;
        EXPECT_EQ(document.getIntegerForKey("n"), 9) << padding;
        EXPECT_EQ(document.getStringForKey("n"), "5") << padding;
        EXPECT_EQ(document.getIntegerForKey("case"), 0) << padding;
        EXPECT_EQ(document.getIntegerForKey("words"), 0) << padding;
        EXPECT_EQ(document.getStringForKey("missing"), "") << padding;
        // Setting a repeated key replaces its first pair; the later one still answers first.
        document.setIntegerForKey("n", 1);
        // Setting "n" removes the first "n" pair (the string) and appends the new integer at the
        // end, behind 9, so the integer read still finds 9 and no string remains.
        EXPECT_EQ(document.getIntegerForKey("n"), 9) << padding;
        EXPECT_EQ(document.getStringForKey("n"), "") << padding;
    }
}

TEST_F(SaveDocumentTest, SettingAKeyAgainMovesItToTheEnd) {
    for (int padding : {0, 40}) {
        PlistDictionary document;
        ASSERT_TRUE(document.loadRootSubDictFromString(wrap(paddingPairs(padding))));
        document.setIntegerForKey("a", 1);
        document.setIntegerForKey("b", 2);
        document.setIntegerForKey("a", 3);
        std::string keys = keysInOrder(document);
        // Setting a key again removes it and appends it, so a, b, a leaves the order b, a with a
        // single "a".
        EXPECT_EQ(keys.substr(keys.size() - 4), "b,a,") << padding;
        EXPECT_EQ(document.getIntegerForKey("a"), 3) << padding;
        EXPECT_EQ(document.getNumKeys(), padding + 2);
        // An index one past the last key gives an empty name.
        EXPECT_EQ(document.getKey(padding + 2), "");
    }
}

// Each pass replaces "keeper" with forty new keys. Keys of the old dictionary must stop answering
// even though a dictionary that size is indexed.
TEST_F(SaveDocumentTest, ReplacingALargeSubDictionaryForgetsItsOldKeys) {
    PlistDictionary document;
    for (const char* prefix : {"old", "new"}) {
        CCDictionary* keeper = CCDictionary::create();
        for (int i = 0; i < 40; ++i) keeper->setObject(CCString::create(std::to_string(i)), prefix + std::to_string(i));
        document.setDictForKey("keeper", keeper);
        ASSERT_TRUE(document.stepIntoSubDictWithKey("keeper"));
        EXPECT_EQ(document.getStringForKey(prefix + std::string("39")), "39") << prefix;
        document.stepOutOfSubDict();
        document.setStringForKey("after", prefix);  // the removed nodes are reused for new ones
    }
    ASSERT_TRUE(document.stepIntoSubDictWithKey("keeper"));
    EXPECT_EQ(document.getStringForKey("old39"), "");
    EXPECT_EQ(document.getStringForKey("new7"), "7");
    EXPECT_EQ(document.getNumKeys(), 40);
}

// Processor seconds to write `count` keys into a document and a sub-dictionary, save, load and read them all.
double secondsToSaveAndLoad(int count) {
    // Reads processor time rather than wall time.
    std::clock_t started = std::clock();
    PlistDictionary written;
    CCDictionary* scores = CCDictionary::create();
    for (int i = 0; i < count; ++i) scores->setObject(CCString::create(std::to_string(i)), "level" + std::to_string(i));
    written.setDictForKey("scoreKeeper", scores);
    for (int i = 0; i < count; ++i) written.setIntegerForKey("k" + std::to_string(i), i);
    PlistDictionary read;
    EXPECT_TRUE(read.loadRootSubDictFromString(written.saveRootSubDictToString()));
    CCDictionary* readScores = read.getDictForKey("scoreKeeper");
    EXPECT_EQ(readScores->count(), static_cast<unsigned>(count));
    EXPECT_EQ(readScores->valueForKey("level" + std::to_string(count - 1))->m_sString, std::to_string(count - 1));
    // The root holds scoreKeeper plus count integer keys.
    EXPECT_EQ(read.getDictForKey()->count(), static_cast<unsigned>(count + 1));
    EXPECT_EQ(read.getIntegerForKey("k" + std::to_string(count / 2)), count / 2);
    // scoreKeeper sits at index 0, so index count holds the last integer key written.
    EXPECT_EQ(read.getKey(count), "k" + std::to_string(count - 1));  // the order of writing is kept
    // Emptying the autorelease pool keeps the objects of one run from piling up into the next
    // run's timing.
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
}

TEST_F(SaveDocumentTest, FortyThousandKeysSaveAndLoadInLinearTime) {
    // Processor time, so other work on the machine does not count; ten times the keys, about ten times the time.
    double small = secondsToSaveAndLoad(4000);
    double large = secondsToSaveAndLoad(40000);
    std::printf("4000 keys %.3f s, 40000 keys %.3f s\n", small, large);
    // Linear growth gives about 10 times the time and quadratic growth about 100 times; 30 leaves
    // room for timer noise.
    EXPECT_LT(large, 30 * small);
}

// Setting an empty string does nothing: an existing value stays, and a new key is not created.
TEST_F(SaveDocumentTest, EmptyStringKeepsTheOldValue) {
    PlistDictionary document;
    document.setStringForKey("s", "old");
    document.setStringForKey("s", "");
    document.setStringForKey("never", "");
    EXPECT_EQ(document.getStringForKey("s"), "old");
    EXPECT_EQ(keysInOrder(document), "s,");
}

// Reading an array rebuilds it from its stored dictionary without changing the document. A second
// pass and a generic read still see an array, and the saved text is unchanged.
TEST_F(SaveDocumentTest, ReadingAnArrayLeavesTheDocumentAsItWas) {
    PlistDictionary document;
    CCArray* array = CCArray::create();
    for (const char* item : {"one", "two", "three"}) array->addObject(CCString::create(item));
    document.setArrayForKey("items", array);
    std::string before = document.saveRootSubDictToString();

    for (int pass = 0; pass < 2; ++pass) {
        CCArray* read = document.getArrayForKey("items");
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->count(), 3u) << "pass " << pass;
        EXPECT_EQ(static_cast<CCString*>(read->objectAtIndex(1))->m_sString, "two");
        auto* generic = dynamic_cast<CCArray*>(document.getObjectForKey("items"));
        ASSERT_NE(generic, nullptr) << "still an array on pass " << pass;
        EXPECT_EQ(generic->count(), 3u);
    }
    EXPECT_EQ(document.saveRootSubDictToString(), before);
    EXPECT_EQ(document.getArrayForKey("missing"), nullptr);
}

// A dictionary carrying a kCEK entry is treated as an encoded object: a generic read gives nullptr
// and the root counts no entries.
TEST_F(SaveDocumentTest, EncodedKindsReadAsAbsent) {
    PlistDictionary document;
    ASSERT_TRUE(
        document.loadRootSubDictFromString(wrap("<key>obj</key><dict><key>kCEK</key><integer>4</integer></dict>")));
    EXPECT_EQ(document.getObjectForKey("obj"), nullptr);
    EXPECT_EQ(document.getDictForKey()->count(), 0u);
}

TEST_F(SaveDocumentTest, BadTextLoadsAsAbsentAndMissingElementsGiveDefaults) {
    PlistDictionary document;
    // Empty or unterminated text fails to load and logs "ERROR ALERT ".
    EXPECT_FALSE(document.loadRootSubDictFromString(""));
    EXPECT_FALSE(document.loadRootSubDictFromString("<plist><dict><key>a</key>"));
    EXPECT_TRUE(loggedContaining("ERROR ALERT "));
    // A failed load still leaves a usable document.
    document.setIntegerForKey("a", 1);
    EXPECT_EQ(document.getIntegerForKey("a"), 1);

    // Text with no root dictionary still loads, but reads give defaults and empty dictionaries,
    // and writes are dropped.
    for (const char* text : {"<other/>", "<plist version=\"1.0\"/>", "<plist><array/></plist>"}) {
        PlistDictionary partial;
        ASSERT_TRUE(partial.loadRootSubDictFromString(text)) << text;
        EXPECT_EQ(partial.getIntegerForKey("a"), 0);
        EXPECT_EQ(partial.getDictForKey("a")->count(), 0u);
        EXPECT_EQ(partial.getDictForKey()->count(), 0u);
        EXPECT_EQ(partial.getNumKeys(), 0);
        partial.setIntegerForKey("a", 1);  // writes go nowhere, and do not crash
    }
}

// Twenty thousand nested dictionaries must load without running out of stack, leaving one key in
// the root.
TEST_F(SaveDocumentTest, DeeplyNestedDictionariesDoNotExhaustTheStack) {
    const int depth = 20000;
    std::string text = "<plist><dict>";
    for (int i = 0; i < depth; ++i) text += "<key>d</key><dict>";
    for (int i = 0; i < depth; ++i) text += "</dict>";
    text += "</dict></plist>";
    PlistDictionary document;
    ASSERT_TRUE(document.loadRootSubDictFromString(text));
    EXPECT_EQ(document.getDictForKey()->count(), 1u);
}

TEST_F(SaveDocumentTest, CountsPairsAndNamesKeysByIndex) {
    PlistDictionary document;
    // A trailing key with no value still counts as a key.
    ASSERT_TRUE(document.loadRootSubDictFromString(wrap("<key>a</key><true/><key>b</key><false/><key>odd</key>")));
    EXPECT_EQ(document.getNumKeys(), 3);
    EXPECT_EQ(document.getKey(0), "a");
    EXPECT_EQ(document.getKey(2), "odd");
    // An index past the end or below zero gives an empty name.
    EXPECT_EQ(document.getKey(3), "");
    EXPECT_EQ(document.getKey(-1), "");
}
