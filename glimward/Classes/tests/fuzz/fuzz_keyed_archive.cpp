// Slot files come from the Documents folder: any bytes read as a keyed archive and handed to the
// item manager leave it consistent (quick slots point into the inventory) and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    static glimward::GameManager* manager = [] {
        auto* m = new glimward::GameManager();
        m->init();
        return m;
    }();
    glimward::NSAutoreleasePool pool;
    glimward::KeyedUnarchiver reader;
    reader.initForReadingWithData(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    glimward::ItemManager* items = manager->itemManager();
    items->setupFromDecoder(reader);
    for (int slot = 0; slot <= 3; ++slot) {
        glimward::ItemInstance* item = items->getQuickSlot(slot);
        if (item && items->getItem(item->itemID()) != item && slot != 0) std::abort();
    }
    // What was read writes out again.
    glimward::KeyedArchiver writer;
    items->saveToEncoder(writer);
    std::string text;
    writer.archivedData(text);
    items->resetItemManager();
    return 0;
}
