/*
 * Tests pin CCArray's behaviour: capacity growth, identity membership, one retain per stored
 * occurrence, editing order, copies, destruction order, random choice, description, the plain
 * ccArray record functions and archiving. The fixture makes five Probe objects a to e that log to
 * a shared EventLog, builds arrays from strings of their letters and reads arrays back as letters,
 * so each case states its start and result in a few characters. TearDown drains the autorelease
 * pool and requires each probe to be back at a retain count of 1, so a test whose arrays leak or
 * over-release a probe fails. Token is a small archivable object used to write arrays and read
 * them back.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/CCArray.h"
#include "base/NSAutoreleasePool.h"
#include "TestObjects.h"
#include "platform/LogCapture.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "support/ccRandom.h"

using namespace glimward;
using glimward::test::EventLog;
using glimward::test::Probe;
using platform::PlistValue;

namespace {

// A named number that archives itself; reading one without a name fails.
class Token : public NSObject, public KeyedArchivable {
public:
    static constexpr const char* kArchiveClassName = "Token";
    Token(std::string name, int number) : name(std::move(name)), number(number) {}
    // Returns null when the name is missing or not a string, which is how a reader refuses an
    // entry; the number is read with no such check, and the token comes back autoreleased.
    static Token* objectWithCoder(const KeyedUnarchiver& coder) {
        const PlistValue* name = coder.decodeObjectForKey("name");
        if (!name || !name->isString()) return nullptr;
        auto* token = new Token(name->asString(), coder.decodeIntForKey("number"));
        token->autorelease();
        return token;
    }
    const char* archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject(PlistValue::string(name), "name");
        coder.encodeInt(number, "number");
    }
    std::string name;
    int number;
};

// Joins each token's name and number, so the first archive case reads "c3a1b-2a1".
std::string tokens(const CCArray* arr) {
    std::string s;
    for (NSObject* o : *arr) s += static_cast<Token*>(o)->name + std::to_string(static_cast<Token*>(o)->number);
    return s;
}

// Five named objects a..e and helpers to build arrays of them by letters.
class CCArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each probe starts at a retain count of 1, owned by the map until TearDown releases it.
        for (char c = 'a'; c <= 'e'; ++c) probes[c] = new Probe(std::string(1, c), &log);
    }
    void TearDown() override {
        NSAutoreleasePool::currentPool()->drain();
        for (auto& [c, p] : probes) {
            EXPECT_EQ(p->retainCount(), 1u) << c;
            p->release();
        }
    }
    // The default capacity of 2 makes the third added object trigger a growth.
    CCArray* make(const std::string& letters, uint32_t capacity = 2) {
        CCArray* arr = CCArray::arrayWithCapacity(capacity);
        for (char c : letters) arr->addObject(probes.at(c));
        return arr;
    }
    static std::string letters(const CCArray* arr) {
        std::string s;
        for (NSObject* o : *arr) s += static_cast<Probe*>(o)->name;
        return s;
    }
    std::map<char, Probe*> probes;
    EventLog log;
};

// A start of 0 becomes 1 on the first add, then doubles each time the array is full: 1, 2, 4, 4,
// 8. A start of 2 first doubles on the third object, and a start of 5 holds all five.
TEST_F(CCArrayTest, CapacityDoublesAsObjectsArrive) {
    struct Case { uint32_t initial; std::vector<uint32_t> capacities; };
    for (const Case& c : {Case{0, {1, 2, 4, 4, 8}}, Case{1, {1, 2, 4, 4, 8}}, Case{2, {2, 2, 4, 4, 8}},
                          Case{5, {5, 5, 5, 5, 5}}}) {
        CCArray* arr = CCArray::arrayWithCapacity(c.initial);
        std::vector<uint32_t> seen;
        for (char l : std::string("abcde")) {
            arr->addObject(probes[l]);
            seen.push_back(arr->capacity());
        }
        EXPECT_EQ(seen, c.capacities) << "initial=" << c.initial;
        EXPECT_EQ(letters(arr), "abcde");
    }
    EXPECT_EQ(CCArray::array()->capacity(), 2u);
}

// Objects are compared by address, so a second probe named a is never found; the two absent checks
// show that NSNotFound is 2147483647.
TEST_F(CCArrayTest, MembershipIsIdentityNotEquality) {
    Probe twinOfA("a");
    CCArray* arr = make("abc");
    EXPECT_TRUE(arr->containsObject(probes['b']));
    EXPECT_FALSE(arr->containsObject(&twinOfA));
    EXPECT_EQ(arr->indexOfObject(probes['c']), 2u);
    EXPECT_EQ(arr->indexOfObject(&twinOfA), 2147483647u);
    EXPECT_EQ(arr->indexOfObject(probes['e']), NSNotFound);
}

// "aba" gives a 1 from the map plus 2 from the array, 3 in all; removeObject takes only the first
// occurrence. removeAllObjects keeps the capacity of 4 reached when the third object was added.
TEST_F(CCArrayTest, HoldsOneRetainPerStoredOccurrence) {
    Probe* a = probes['a'];
    CCArray* arr = make("aba");
    EXPECT_EQ(a->retainCount(), 3u);
    arr->removeObject(a);
    EXPECT_EQ(letters(arr), "ba");  // the first occurrence goes
    EXPECT_EQ(a->retainCount(), 2u);
    arr->removeAllObjects();
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(arr->capacity(), 4u);
}

// Fast removal moves the last object into the gap (abcd without index 1 gives adc, without a gives
// dbc); removeObjectsInArray removes every occurrence (abcb minus bb gives ac) and works on the
// array itself; exchanging with an absent object changes nothing; adding an array to itself
// appends only the two objects it held before.
TEST_F(CCArrayTest, EditingOperationsGiveTheExpectedOrder) {
    struct Case { const char* name; std::string start; std::function<void(CCArray*)> edit; std::string result; };
    const std::vector<Case> cases = {
        {"fastRemoveObjectAtIndex", "abcd", [](CCArray* a) { a->fastRemoveObjectAtIndex(1); }, "adc"},
        {"removeObjectAtIndex", "abcd", [](CCArray* a) { a->removeObjectAtIndex(1); }, "acd"},
        {"fastRemoveObject", "abcd", [&](CCArray* a) { a->fastRemoveObject(probes['a']); }, "dbc"},
        {"removeObject absent", "abc", [&](CCArray* a) { a->removeObject(probes['e']); }, "abc"},
        {"removeObjectsInArray", "abcb", [&](CCArray* a) { a->removeObjectsInArray(make("bb")); }, "ac"},
        {"removeObjectsInArray itself", "abc", [](CCArray* a) { a->removeObjectsInArray(a); }, ""},
        {"removeLastObject", "abc", [](CCArray* a) { a->removeLastObject(); }, "ab"},
        {"insert at count appends", "ab", [&](CCArray* a) { a->insertObject(probes['e'], 2); }, "abe"},
        {"insert at 0", "ab", [&](CCArray* a) { a->insertObject(probes['e'], 0); }, "eab"},
        {"reverse five", "abcde", [](CCArray* a) { a->reverseObjects(); }, "edcba"},
        {"reverse four", "abcd", [](CCArray* a) { a->reverseObjects(); }, "dcba"},
        {"reverse one", "a", [](CCArray* a) { a->reverseObjects(); }, "a"},
        {"exchangeObject", "abcd", [&](CCArray* a) { a->exchangeObject(probes['a'], probes['c']); }, "cbad"},
        {"exchangeObject absent", "abcd", [&](CCArray* a) { a->exchangeObject(probes['a'], probes['e']); }, "abcd"},
        {"exchangeObjectAtIndex", "abcd", [](CCArray* a) { a->exchangeObjectAtIndex(3, 0); }, "dbca"},
        {"addObjectsFromArray itself", "ab", [](CCArray* a) { a->addObjectsFromArray(a); }, "abab"},
    };
    for (const Case& c : cases) {
        CCArray* arr = make(c.start);
        c.edit(arr);
        EXPECT_EQ(letters(arr), c.result) << c.name;
    }
}

// The capacity shrinks to the count, but never below 1, so an empty array of 8 ends at 1.
TEST_F(CCArrayTest, ReduceMemoryFootprintShrinksToTheCount) {
    struct Case { uint32_t capacity; std::string contents; uint32_t after; };
    for (const Case& c : {Case{8, "", 1}, Case{1, "", 1}, Case{8, "abc", 3}, Case{2, "ab", 2}}) {
        CCArray* arr = make(c.contents, c.capacity);
        arr->reduceMemoryFootprint();
        EXPECT_EQ(arr->capacity(), c.after) << "capacity=" << c.capacity << " contents=" << c.contents;
        EXPECT_EQ(letters(arr), c.contents);
    }
}

TEST_F(CCArrayTest, RemovingWhileWalkingByIndex) {
    // Backwards: removing the current object never moves one still to be visited.
    CCArray* arr = make("abcde");
    // i-- > 0 tests then decrements, so the body sees 4 down to 0; removing 4, 2 and 0 from abcde
    // leaves bd.
    for (uint32_t i = arr->count(); i-- > 0;)
        if (i % 2 == 0) arr->removeObjectAtIndex(i);
    EXPECT_EQ(letters(arr), "bd");

    // Forwards with the count re-read and the index held back after a removal.
    arr = make("abcde");
    for (uint32_t i = 0; i < arr->count(); ++i) {
        Probe* p = static_cast<Probe*>(arr->objectAtIndex(i));
        // After a removal i-- cancels the ++i, so the next pass reads the object that slid into
        // slot i; all but c are removed.
        if (p->name != "c") arr->removeObjectAtIndex(i--);
    }
    EXPECT_EQ(letters(arr), "c");
}

TEST_F(CCArrayTest, PerformSelectorReReadsTheCountSoAnOperationMayRemoveLaterObjects) {
    CCArray* arr = make("abcd");
    // b's operation removes d, and the loop re-reads the count each step, so it stops after c
    // instead of reading past the end.
    probes['b']->onPoke = [&](Probe*) { arr->removeObject(probes['d']); };
    arr->makeObjectsPerformSelector(&Probe::poke);
    EXPECT_EQ(log, (EventLog{"a.poke", "b.poke", "c.poke"}));

    log.clear();
    // d is already gone, so only a, b and c are poked, each with e as its argument.
    arr->makeObjectsPerformSelector(&Probe::pokeWith, probes['e']);
    EXPECT_EQ(log, (EventLog{"a.poke:e", "b.poke:e", "c.poke:e"}));
}

TEST_F(CCArrayTest, CopiesHoldTheSameObjects) {
    CCArray* arr = make("abc");
    CCArray* copy = arr->copy();
    CCArray* other = CCArray::arrayWithArray(arr);
    CCArray* fromVector = CCArray::arrayWithNSArray(arr->getNSArray());
    // 5 = 1 from the map plus one each from the original, the copy, arrayWithArray and
    // arrayWithNSArray.
    EXPECT_EQ(probes['a']->retainCount(), 5u);
    for (CCArray* c : {copy, other, fromVector}) {
        EXPECT_EQ(letters(c), "abc");
        EXPECT_EQ(c->objectAtIndex(1), probes['b']);
    }
    // copy() is not autoreleased, so the test owns it and releases it here.
    EXPECT_EQ(copy->retainCount(), 1u);
    copy->release();
}

TEST_F(CCArrayTest, DestroyingAnArrayReleasesItsObjectsLastFirst) {
    // Each probe is released after it is added, so the array's retain is its only one; releasing
    // the array destroys them z, then y, then x.
    CCArray* arr = new CCArray();
    arr->init();
    for (const char* name : {"x", "y", "z"}) {
        Probe* p = new Probe(name, &log);
        arr->addObject(p);
        p->release();
    }
    log.clear();
    arr->release();
    EXPECT_EQ(log, (EventLog{"z.dead", "y.dead", "x.dead"}));
}

TEST_F(CCArrayTest, LastAndRandomObjects) {
    CCArray* empty = CCArray::array();
    EXPECT_EQ(empty->lastObject(), nullptr);
    EXPECT_EQ(empty->randomObject(), nullptr);

    CCArray* arr = make("abcd");
    EXPECT_EQ(arr->lastObject(), probes['d']);
    // The same seed gives the same 200 draws twice, and 200 draws from four objects are enough to
    // show each one.
    ccSrandom(42);
    std::string first, second, seen;
    for (int i = 0; i < 200; ++i) first += static_cast<Probe*>(arr->randomObject())->name;
    ccSrandom(42);
    for (int i = 0; i < 200; ++i) second += static_cast<Probe*>(arr->randomObject())->name;
    EXPECT_EQ(first, second);
    for (char c : std::string("abcd")) EXPECT_NE(first.find(c), std::string::npos) << c;
}

TEST_F(CCArrayTest, DescriptionListsTheObjects) {
    CCArray* arr = make("ab");
    std::string text = arr->description();
    // The text must start with "<CCArray = ", list each object as "<Probe = ...", and end with ",
    // )".
    EXPECT_EQ(text.rfind("<CCArray = ", 0), 0u) << text;
    EXPECT_NE(text.find("> = ( <Probe = "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), ", )") << text;
}

TEST_F(CCArrayTest, RecordOperationsWorkWithoutTheObject) {
    ccArray* rec = ccArrayNew(0);
    ccArrayAppendObject(rec, probes['a']);
    // Inserting b before a gives ba; appending the record to itself adds the two items it held,
    // giving baba with count and capacity 4.
    ccArrayInsertObjectAtIndex(rec, probes['b'], 0);
    ccArrayAppendArray(rec, rec);
    EXPECT_EQ(rec->count, 4u);
    EXPECT_EQ(rec->capacity, 4u);
    EXPECT_EQ(rec->items[0], probes['b']);
    EXPECT_EQ(rec->items[3], probes['a']);
    ccArrayFree(rec);
}

// Four tokens, with a duplicate and a negative number, then an empty array. The archive is a
// dictionary whose $class is CCArray and whose objects sit under "nsarray"; reading it with Token
// builds new objects equal by name and number, not the same pointers.
TEST_F(CCArrayTest, ArchivedAndReadBackHoldsEqualObjectsInTheSameOrder) {
    for (const std::vector<std::pair<const char*, int>>& contents :
         {std::vector<std::pair<const char*, int>>{{"c", 3}, {"a", 1}, {"b", -2}, {"a", 1}}, {}}) {
        CCArray* arr = CCArray::array();
        for (const auto& [name, number] : contents) {
            auto* token = new Token(name, number);
            arr->addObject(token);
            token->release();
        }
        KeyedArchiver archiver;
        archiver.encodeObject(*arr, "tokens");
        std::string bytes;
        ASSERT_TRUE(archiver.archivedData(bytes));

        KeyedUnarchiver reader;
        ASSERT_TRUE(reader.initForReadingWithData(bytes));
        const PlistValue* archived = reader.decodeObjectForKey("tokens");
        ASSERT_NE(archived, nullptr);
        EXPECT_EQ(archived->getString("$class"), "CCArray");
        EXPECT_EQ(archived->get("nsarray").size(), contents.size()) << "the objects travel under \"nsarray\"";
        CCArray* read = new CCArray();
        EXPECT_TRUE(read->initWithCoder<Token>(KeyedUnarchiver(*archived)));
        EXPECT_EQ(tokens(read), tokens(arr));
        if (read->count() > 0) EXPECT_NE(read->objectAtIndex(0), arr->objectAtIndex(0)) << "new objects, not the old";
        read->release();
    }
}

// A missing "nsarray" is accepted as an empty array. A string, a dictionary, an object of another
// class, a number or an unreadable object is refused, with exactly one "refused" log line, and the
// array stays empty even when a good token comes first.
TEST_F(CCArrayTest, AMissingOrMistypedArchiveReadsAsAnEmptyArrayOrIsRefused) {
    const auto archive = [](const PlistValue& items) {
        KeyedArchiver archiver;
        archiver.encodeObject(items, "nsarray");
        return archiver.values();
    };
    const auto good = [](const char* name) {
        auto* token = new Token(name, 1);
        PlistValue value = KeyedArchiver::archivedObject(*token);
        token->release();
        return value;
    };
    // A valid Token archive relabelled Probe, and a Token entry with no name, which
    // objectWithCoder turns into null.
    PlistValue otherClass = good("x");
    otherClass.set("$class", PlistValue::string("Probe"));
    PlistValue unreadable = PlistValue::dict();
    unreadable.set("$class", PlistValue::string("Token"));
    const auto arrayOf = [](std::vector<PlistValue> items) {
        PlistValue list = PlistValue::array();
        for (PlistValue& item : items) list.push(std::move(item));
        return list;
    };
    struct Case { const char* name; PlistValue values; bool accepted; };
    const std::vector<Case> cases = {
        {"no nsarray", PlistValue::dict(), true},
        {"a string", archive(PlistValue::string("a, b")), false},
        {"a dictionary", archive(good("a")), false},
        {"an object of another class", archive(arrayOf({good("a"), otherClass})), false},
        {"a number among the objects", archive(arrayOf({good("a"), PlistValue::integer(5)})), false},
        {"an object that cannot be read", archive(arrayOf({good("a"), unreadable})), false},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        CCArray* read = new CCArray();
        EXPECT_EQ(read->initWithCoder<Token>(KeyedUnarchiver(c.values)), c.accepted) << c.name;
        EXPECT_EQ(read->count(), 0u) << c.name;
        EXPECT_EQ(log.count("refused"), c.accepted ? 0 : 1) << c.name;
        read->release();
    }
}

// Each misuse runs on a fresh two-probe array and must print its message, read as a regular
// expression, so literal parentheses are escaped: the index message includes the count 2 and the
// index 5, and the exchange messages say which of the two indexes is out of range.
TEST(CCArrayDeathTest, MisuseStopsWithItsMessage) {
    struct Case { const char* name; std::function<void(CCArray*)> misuse; const char* message; };
    const std::vector<Case> cases = {
        {"objectAtIndex", [](CCArray* a) { a->objectAtIndex(5); }, "index out of range in objectAtIndex\\(2\\), index 5"},
        {"insert beyond", [](CCArray* a) { a->insertObject(a->objectAtIndex(0), 3); }, "Invalid index. Out of bounds"},
        {"exchange first", [](CCArray* a) { a->exchangeObjectAtIndex(2, 0); }, "\\(1\\) Invalid index. Out of bounds"},
        {"exchange second", [](CCArray* a) { a->exchangeObjectAtIndex(0, 2); }, "\\(2\\) Invalid index. Out of bounds"},
        {"removeLastObject", [](CCArray* a) { a->removeAllObjects(); a->removeLastObject(); }, "no objects added"},
        {"archive", [](CCArray* a) { KeyedArchiver coder; a->encodeWithCoder(coder); },
         "an object that cannot archive itself"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                CCArray* arr = CCArray::array();
                arr->addObject(new Probe());
                arr->addObject(new Probe());
                c.misuse(arr);
            },
            c.message)
            << c.name;
    }
}

}  // namespace
