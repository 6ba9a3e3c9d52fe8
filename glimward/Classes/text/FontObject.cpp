/*
 * Builds a font's width table from the engine's parsed font configuration. Initialisation always
 * reports success, and the scale that is passed through plays no part in the parse.
 */
#include "FontObject.h"

#include <algorithm>

#include "labels/CCBMFontConfiguration.h"
#include "base/ccCreate.h"

namespace glimward {

FontObject* FontObject::objectWithConfigFile(const std::string& fntFile, float scale) {
    auto* font = new FontObject();
    return ccAutoreleased(font, font->initWithConfigFile(fntFile, scale));
}

bool FontObject::initWithConfigFile(const std::string& fntFile, float scale) {
    parseConfigFile(fntFile, scale);
    return true;
}

void FontObject::parseConfigFile(const std::string& fntFile, float scale) {
    // The table is cleared first. A file that cannot be read then leaves every width at 0, and a
    // reused object keeps none of its old widths.
    fontWidths_.fill(0);
    // The engine's font table reads the file (with its resolution variant) once for labels and widths.
    CCBMFontConfiguration* configuration = FNTConfigRetainFile(fntFile);
    if (!configuration) return;
    const auto& glyphs = configuration->BMFontArray();
    // The width is truncated and a negative advance counts as 0: a rect width of 12.7 with an
    // xAdvance of -2 measures 12.
    for (int code = 0; code < kMeasuredCharacters; ++code)
        fontWidths_[code] = static_cast<uint32_t>(glyphs[code].rect.size.width) +
                            static_cast<uint32_t>(std::max<int32_t>(glyphs[code].xAdvance, 0));
    FNTConfigRelease(configuration);
}

}  // namespace glimward
