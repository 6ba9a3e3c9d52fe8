// The level map's positions come from a bundle file: whatever it holds, the map screen is built
// with at most its level buttons and a bounded dotted path between them, never crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzWorld.h"
#include "LevelScene.h"
#include "base/NSAutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glimward;
    static bool ready = fuzz::setUpOnce();
    (void)ready;
    fuzz::writeScratch("mapDefinitions.plist", data, size);
    {
        NSAutoreleasePool pool;
        LevelScene* scene = LevelScene::node();
        if (!scene) std::abort();
        pool.drain();
    }
    CCActionManager::purgeSharedManager();
    CCScheduler::purgeSharedScheduler();
    return 0;
}
