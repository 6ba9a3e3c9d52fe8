// Bitmap-font descriptions come from files: the reader must refuse or accept, never crash.
#include "CCAutoreleasePool.h"
#include "CCBMFontConfiguration.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// libFuzzer entry. A static initializer silences stderr logging once, and a pool push and pop
// frame each input so its autoreleased objects are freed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    engine::CCPoolManager::sharedPoolManager()->push();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::CCBMFontConfiguration* font = new engine::CCBMFontConfiguration();
    if (font->parseConfigString(text, "fuzz.fnt")) {
        for (const auto& entry : font->m_pFontDefDictionary) {
            // Only an accepted parse is checked. Character codes must fit in 16 bits and glyph
            // sizes must not be negative, or abort reports it to the fuzzer.
            if (entry.first > 0xFFFF || entry.second.rect.size.width < 0 || entry.second.rect.size.height < 0) {
                std::abort();
            }
        }
        // An accepted description must also name an atlas.
        if (font->m_sAtlasName.empty()) {
            std::abort();
        }
    }
    font->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
