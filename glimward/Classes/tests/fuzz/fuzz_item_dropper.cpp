// Drop tables come from level files: any property list makes a dropper or is refused, and its
// choice always ends with distinct entries, never more than it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "ItemDropper.h"
#include "ItemDropperPickup.h"
#include "base/NSAutoreleasePool.h"
#include "support/ccRandom.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace {

// The pickup keeps only the chance read from its definition, and every other hook does nothing, so
// the dropper can choose, spawn and reset without a scene.
class Pickup : public glimward::NSObject, public glimward::ItemDropperPickup {
public:
    explicit Pickup(float chance) : chance_(chance) {}
    float chance() const override { return chance_; }
    void setDefaultSleeping(bool) override {}
    bool isUniquePickedUp() const override { return false; }
    void placeAt(glimward::CGPoint) override {}
    void fileInSectionWithoutActivation() override {}
    void setSleeping(bool) override {}
    void activateObject(int) override {}
    void resetObject() override {}

private:
    float chance_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        platform::setLogToStderr(false);
        // The factory is installed once per process; each definition becomes an autoreleased
        // Pickup, which the pool drains at the end of the run.
        glimward::ItemDropper::setItemFactory([](const platform::PlistValue& definition) -> glimward::NSObject* {
            auto* pickup = new Pickup(definition.getFloat("chance"));
            pickup->autorelease();
            return pickup;
        });
        return true;
    }();
    (void)ready;
    glimward::NSAutoreleasePool pool;
    platform::PlistValue drop;
    if (!platform::Plist::readData(reinterpret_cast<const char*>(data), size, drop)) return 0;
    // A fixed seed of 7 makes one input always choose the same items, so every failure replays.
    glimward::ccSrandom(7);
    glimward::ItemDropper* dropper = glimward::ItemDropper::createItemDropper(drop);
    if (!dropper) return 0;
    // The second round checks that resetObject leaves the dropper able to choose and spawn again.
    for (int round = 0; round < 2; ++round) {
        const auto chosen = dropper->itemsToSpawn();
        // A choice may hold fewer entries than the dropper built, but never more, and it may never
        // repeat an entry.
        if (chosen.size() > dropper->builtCount()) std::abort();
        if (std::set<glimward::NSObject*>(chosen.begin(), chosen.end()).size() != chosen.size()) std::abort();
        dropper->spawnItemsAtPosition(glimward::CGPoint{0, 0});
        dropper->resetObject();
    }
    return 0;
}
