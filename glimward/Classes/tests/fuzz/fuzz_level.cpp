// Level files come from the bundle or, for developers, from an address: any bytes read as a level
// are built into a play layer (without its GL parts) and read through the lenient value readers,
// never crashing and never reading a value out of range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BaseGameEntity.h"
#include "actions/CCActionManager.h"
#include "director/CCScheduler.h"
#include "LevelValues.h"
#include "base/NSAutoreleasePool.h"
#include "PlayLayer.h"
#include "SectionGrid.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace {

using platform::PlistValue;

constexpr int kMaxFuzzedSections = 20000;

void readEverything(const PlistValue& value, int depth) {
    if (depth > 64) return;
    const glimward::CGPoint point = glimward::levelPoint(value);
    const float real = glimward::levelReal(value);
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(real)) std::abort();
    glimward::levelInt(value);
    glimward::levelBool(value);
    glimward::levelWords(glimward::levelString(value));
    for (std::size_t i = 0; i < value.size(); ++i) readEverything(value.at(i), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    PlistValue level;
    if (!platform::Plist::readData(reinterpret_cast<const char*>(data), size, level, "fuzz")) return 0;
    readEverything(level, 0);
    if (!level.isDict()) return 0;
    // The background and music need the GL view and the sound engine.
    level.remove("settings");
    // A level near the section cap is valid and costs its millions of section lists (seconds under
    // the sanitizers); the cap itself is unit-tested, so large grids are left out here.
    glimward::SectionGrid grid;
    if (glimward::SectionGrid::forLevelSize(glimward::levelPoint(level, "levelSize"), &grid) &&
        grid.total > kMaxFuzzedSections)
        return 0;
    {
        glimward::NSAutoreleasePool pool;
        auto* layer = new glimward::PlayLayer();
        layer->init();
        layer->initVarsWithScreenSize(glimward::CGSizeMake(480, 320));
        layer->createPlayer();
        layer->createUI();
        layer->createParallax();
        const bool read = layer->readPlist(level);
        if (read && layer->totalSections() > glimward::kMaxSections) std::abort();
        // Moving and resetting each movable block carries the objects locked to it, as play does.
        if (glimward::CCArray* moving = read ? layer->movingBlocks() : nullptr)
            for (uint32_t i = 0; i < moving->count(); ++i) {
                auto* block = static_cast<glimward::BaseGameEntity*>(moving->objectAtIndex(i));
                block->setPosition(glimward::CGPointMake(block->position().x + 1, block->position().y));
                block->resetChildren();
            }
        layer->release();
        pool.drain();
    }
    glimward::CCScheduler::sharedScheduler()->tick(0);
    return 0;
}
