/*
 * Tests ItemDropper, which builds pickups from plist definitions through a static item factory and
 * chooses among them with the seeded ccRandom generator. SetUp seeds the generator so every draw
 * repeats from run to run. It also installs a factory that builds FakePickup objects writing each
 * call into the shared log_, so a test can read back, in order, what the dropper did to each
 * pickup. item() builds a single entry and multiple() a "multiple" dropper holding entries item0,
 * item1 and so on. A last test checks the GameRandom helpers on their own.
 */
#include "ItemDropper.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "GameRandom.h"
#include "ItemDropperPickup.h"
#include "platform/LogCapture.h"
#include "support/ccRandom.h"

namespace glimward {
namespace {

using platform::PlistValue;

// A pickup that writes down what the dropper does to it.
class FakePickup : public NSObject, public ItemDropperPickup {
public:
    // log_ points into the fixture's vector; the pickup writes to it but does not own it.
    FakePickup(std::string name, float chance, std::vector<std::string>* log)
        : name_(std::move(name)), chance_(chance), log_(log) {}
    float chance() const override { return chance_; }
    void setDefaultSleeping(bool sleeping) override { log_->push_back(name_ + " asleep"); }
    // Tests set taken to make a unique pickup count as already picked up.
    bool isUniquePickedUp() const override { return taken; }
    // Only the x coordinate is logged, truncated to an int.
    void placeAt(CGPoint p) override { log_->push_back(name_ + " at " + std::to_string(int(p.x))); }
    void fileInSectionWithoutActivation() override { log_->push_back(name_ + " filed"); }
    void setSleeping(bool sleeping) override { log_->push_back(name_ + (sleeping ? " sleep" : " wake")); }
    void activateObject(int value) override { log_->push_back(name_ + " activate " + std::to_string(value)); }
    void resetObject() override { log_->push_back(name_ + " reset"); }
    const std::string& name() const { return name_; }
    bool taken = false;

private:
    std::string name_;
    float chance_;
    std::vector<std::string>* log_;
};

PlistValue item(const std::string& name, float chance) {
    PlistValue dict = PlistValue::dict();
    dict.set("itemType", PlistValue::string(name));
    dict.set("chance", PlistValue::real(chance));
    dict.set("isDropped", PlistValue::boolean(true));
    return dict;
}

// chance is the dropper's own chance, used when it is nested inside another dropper; it is 0
// unless given.
PlistValue multiple(int min, int max, std::vector<PlistValue> entries, float chance = 0) {
    PlistValue dict = PlistValue::dict();
    dict.set("dropType", PlistValue::string("multiple"));
    dict.set("itemsToPickMin", PlistValue::integer(min));
    dict.set("itemsToPickMax", PlistValue::integer(max));
    dict.set("chance", PlistValue::real(chance));
    // set returns a reference to the stored value, so the entries are added to the dictionary held
    // inside dict.
    PlistValue& items = dict.set("items", PlistValue::dict());
    for (size_t i = 0; i < entries.size(); ++i) items.set("item" + std::to_string(i), std::move(entries[i]));
    return dict;
}

class ItemDropperTest : public test::EngineTest {
protected:
    void SetUp() override {
        ccSrandom(1234);
        // Every pickup built is recorded in pickups_ by name, so a later pickup with the same name
        // replaces the earlier one in the map.
        ItemDropper::setItemFactory([this](const PlistValue& definition) -> NSObject* {
            auto* pickup = new FakePickup(definition.getString("itemType"), definition.getFloat("chance"), &log_);
            pickup->autorelease();
            pickups_[pickup->name()] = pickup;
            return pickup;
        });
    }
    void TearDown() override {
        // The factory is static, so it is cleared to keep this fixture's lambda and its log
        // pointer out of other tests.
        ItemDropper::setItemFactory(nullptr);
        test::EngineTest::TearDown();
    }
    static std::vector<std::string> chosenNames(const ItemDropper* dropper) {
        std::vector<std::string> names;
        // Objects that are not FakePickups, such as nested droppers, are left out of the names.
        for (NSObject* object : dropper->itemsToSpawn())
            if (auto* pickup = dynamic_cast<FakePickup*>(object)) names.push_back(pickup->name());
        return names;
    }

    std::vector<std::string> log_;
    std::map<std::string, FakePickup*> pickups_;
};

TEST_F(ItemDropperTest, ASingleDropperDropsItsItemByItsChance) {
    struct Case { float chance; int dropsOutOf100Min, dropsOutOf100Max; };
    // Chance 1 drops every time and chance 0 never does; 0.5 must land within 35 to 65 of 100
    // under seed 1234.
    for (const Case& c : {Case{1.0f, 100, 100}, {0.0f, 0, 0}, {0.5f, 35, 65}}) {
        PlistValue definition = item("kItemCoin1", c.chance);
        definition.set("dropType", PlistValue::string("single"));
        ItemDropper* dropper = ItemDropper::createItemDropper(definition);
        ASSERT_NE(dropper, nullptr);
        int drops = 0;
        for (int i = 0; i < 100; ++i) {
            dropper->selectRandomItems();
            drops += static_cast<int>(dropper->itemsToSpawn().size());
        }
        EXPECT_GE(drops, c.dropsOutOf100Min) << c.chance;
        EXPECT_LE(drops, c.dropsOutOf100Max) << c.chance;
    }
    // Building the dropper puts each pickup to sleep by default before any selection.
    EXPECT_EQ(log_[0], "kItemCoin1 asleep");
}

TEST_F(ItemDropperTest, AMultipleDropperChoosesExactlyTheCountOfDifferentEntries) {
    ItemDropper* dropper =
        ItemDropper::createItemDropper(multiple(2, 2, {item("a", 0.3f), item("b", 0.3f), item("c", 0.3f)}));
    for (int i = 0; i < 200; ++i) {
        dropper->selectRandomItems();
        std::vector<std::string> chosen = chosenNames(dropper);
        ASSERT_EQ(chosen.size(), 2u);
        EXPECT_NE(chosen[0], chosen[1]);
    }
}

TEST_F(ItemDropperTest, UnreachableCountsEndTheChoiceInsteadOfSpinning) {
    struct Case { int min, max; std::vector<float> chances; size_t chosen; };
    for (const Case& c : {Case{5, 5, {0.3f, 0.3f}, 2},          // more asked than exist
                          {2, 2, {1.0f, 0.5f, 0.0f}, 2},        // chances reach 1: next unchosen
                          {3, 3, {1.0f, 0.0f, 0.0f}, 3},
                          {2, 2, {0.0f, 0.0f}, 0},              // nothing can be drawn
                          {2, 2, {0.0f, 0.5f}, 1}}) {           // a draw never lands on the first
        std::vector<PlistValue> entries;
        for (size_t i = 0; i < c.chances.size(); ++i) entries.push_back(item("e" + std::to_string(i), c.chances[i]));
        ItemDropper* dropper = ItemDropper::createItemDropper(multiple(c.min, c.max, entries));
        // No selectRandomItems call comes first: creating the dropper already makes a choice.
        EXPECT_EQ(dropper->itemsToSpawn().size(), c.chosen) << c.min << " of " << c.chances.size();
    }
}

TEST_F(ItemDropperTest, SpawningPlacesChosenPickupsAndNestedDroppersSpawnTheirOwn) {
    // The nested dropper's own chance is 1, so it is always picked alongside "outer".
    PlistValue nested = multiple(1, 1, {item("inner", 1.0f)}, 1.0f);
    ItemDropper* dropper = ItemDropper::createItemDropper(multiple(2, 2, {item("outer", 1.0f), nested}));
    ASSERT_EQ(dropper->itemsToSpawn().size(), 2u);
    log_.clear();
    dropper->spawnItemsAtPosition(CGPoint{40, 0});
    // Each pickup is placed, filed, woken and activated with 0, and the nested dropper spawns its
    // own pickup at the same point.
    EXPECT_EQ(log_, (std::vector<std::string>{"outer at 40", "outer filed", "outer wake", "outer activate 0",
                                              "inner at 40", "inner filed", "inner wake", "inner activate 0"}));

    // A unique pickup taken since the choice is skipped; a reset resets every built object.
    pickups_["outer"]->taken = true;
    log_.clear();
    dropper->spawnItemsAtPosition(CGPoint{0, 0});
    // With "outer" taken, the first line logged comes from the nested pickup.
    EXPECT_EQ(log_.front(), "inner at 0");
    log_.clear();
    dropper->resetObject();
    EXPECT_EQ(log_, (std::vector<std::string>{"outer reset", "inner reset"}));
}

TEST_F(ItemDropperTest, AnUnknownDropTypeFailsTheLoadWithOneLine) {
    platform::LogCapture log;
    PlistValue bad = item("x", 1);
    bad.set("dropType", PlistValue::string("several"));
    // An unknown drop type yields no dropper, and the log holds exactly the one line below.
    EXPECT_EQ(ItemDropper::createItemDropper(bad), nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Selection. Unknown item drop type: several"});
}

TEST(GameRandom, WeightedCountFallsLinearlyAndRangesHoldTheirBounds) {
    ccSrandom(99);
    std::map<int, int> counts;
    const int draws = 60000;
    // Counts 1, 2 and 3 are expected in the ratio 3:2:1 over 60000 draws, each within one percent.
    for (int i = 0; i < draws; ++i) ++counts[weightedRandomCount(1, 3)];
    EXPECT_NEAR(counts[1] / double(draws), 3 / 6.0, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 2 / 6.0, 0.01);
    EXPECT_NEAR(counts[3] / double(draws), 1 / 6.0, 0.01);
    EXPECT_EQ(counts.size(), 3u);

    // With a minimum of 0 the maximum is never drawn.
    for (int i = 0; i < 1000; ++i) EXPECT_NE(weightedRandomCount(0, 2), 2);
    // Equal bounds return that bound; otherwise results fall in the half-open range [-1, 1).
    EXPECT_FLOAT_EQ(randomFloatBetween(2, 2), 2);
    for (int i = 0; i < 1000; ++i) {
        const float v = randomFloatBetween(-1, 1);
        EXPECT_TRUE(v >= -1 && v < 1) << v;
    }
    CGPoint unit = vectorNormalizeSafe(3, 4);
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    // A zero vector normalizes to zero.
    EXPECT_FLOAT_EQ(vectorNormalizeSafe(0, 0).x, 0);
    EXPECT_FLOAT_EQ(pointDistanceSquared(CGPoint{0, 0}, CGPoint{3, 4}), 25);
    EXPECT_FLOAT_EQ(pointDistance(CGPoint{0, 0}, CGPoint{3, 4}), 5);
}

}  // namespace
}  // namespace glimward
