// Bitmap-font descriptions come from files: the reader refuses or accepts, never crashes, and an
// accepted font has its page inside the font's folder and sane glyph entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "labels/CCBMFontConfiguration.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    auto* font = new glimward::CCBMFontConfiguration();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (font->parseConfigString(text, "/fonts/fuzz.fnt")) {
        const std::string& page = font->atlasName();
        if (page.rfind("/fonts/", 0) != 0 || page.size() == 7 || page.find("/../") != std::string::npos) std::abort();
        for (std::size_t id = 0; id < glimward::kCCBMFontMaxChars; ++id) {
            const glimward::ccBMFontDef& def = font->BMFontArray()[id];
            if ((def.charID != 0 && def.charID != id) || def.rect.size.width < 0 || def.rect.size.height < 0 ||
                def.rect.origin.x < 0 || def.rect.origin.y < 0)
                std::abort();
        }
    }
    font->release();
    return 0;
}
