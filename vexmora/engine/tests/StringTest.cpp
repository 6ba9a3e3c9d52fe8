/*
 * Checks CCString's number and bool conversions, format truncation, construction from raw bytes,
 * and text equality and copying, inside a pushed autorelease pool.
 */
#include "CCString.h"
#include "TestObjects.h"

#include <string>

using namespace engine;

using StringTest = PoolTest;

TEST_F(StringTest, ConvertsLikeTheCLibrary) {
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    // Only "", "0" and "false" read as false; "FALSE", "0.0" and " 0" read as true. Numbers come
    // from the leading numeric text, so "12abc" gives 12 and "2.5" gives int 2 and float 2.5.
    for (const Case& c : {Case{"", 0, 0, false}, Case{"0", 0, 0, false}, Case{"false", 0, 0, false},
                          Case{"FALSE", 0, 0, true}, Case{"False", 0, 0, true}, Case{"0.0", 0, 0, true},
                          Case{" 0", 0, 0, true}, Case{"12abc", 12, 12, true}, Case{"abc", 0, 0, true},
                          Case{"  -7", -7, -7, true}, Case{"2.5", 2, 2.5f, true}}) {
        CCString* s = CCString::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(s->floatValue(), c.f) << '"' << c.text << '"';
        EXPECT_EQ(s->boolValue(), c.b) << '"' << c.text << '"';
    }
}

TEST_F(StringTest, FormatIsCutAtItsBuffer) {
    EXPECT_STREQ(CCString::createWithFormat("%d-%s", 4, "x")->getCString(), "4-x");
    const std::string huge(150000, 'q');
    CCString* cut = CCString::createWithFormat("%s", huge.c_str());
    // A 150000-character result is cut to 102399 characters.
    EXPECT_EQ(cut->length(), 102399u);
}

TEST_F(StringTest, DataStopsAtTheFirstNul) {
    const unsigned char bytes[] = {'a', 'b', 0, 'c', 'd'};
    // Bytes after the first NUL are dropped, a buffer without one is still ended correctly, and
    // null data gives null.
    EXPECT_STREQ(CCString::createWithData(bytes, 5)->getCString(), "ab");
    const unsigned char unterminated[] = {'h', 'i'};
    EXPECT_STREQ(CCString::createWithData(unterminated, 2)->getCString(), "hi");
    EXPECT_EQ(CCString::createWithData(nullptr, 3), nullptr);
}

TEST_F(StringTest, EqualityComparesText) {
    CCString* a = CCString::create("same");
    CCString* b = CCString::create("same");
    CCObject plain;
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(CCString::create("Same")));
    EXPECT_FALSE(a->isEqual(&plain));
    EXPECT_FALSE(a->isEqual(nullptr));
    // The copy is a new object with a retain count of 1 and no pool, so it must be released by
    // hand.
    CCString* copied = static_cast<CCString*>(a->copy());
    EXPECT_TRUE(copied->isEqual(a));
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_FALSE(copied->isManaged());
    copied->release();
}
