// Texts come from level files and dialogs: any markup is read without reading out of range, and
// every text breaks into lines that consume it exactly, one character per line character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/CCArray.h"
#include "ColoredSection.h"
#include "FontObject.h"
#include "MultilineBitmapFont.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    glimward::NSAutoreleasePool pool;
    // The first bytes pick the width and the measures; the rest is the text.
    const float width = static_cast<float>(data[0]);
    glimward::FontObject::Measures measures;
    for (std::size_t i = 0; i < measures.size(); ++i) measures[i] = static_cast<std::uint32_t>((i * data[1]) % 23);
    const std::u32string text = platform::decodeUtf8(std::string(reinterpret_cast<const char*>(data + 2), size - 2));

    glimward::CCArray* colors = glimward::CCArray::arrayWithCapacity(4);
    glimward::CCArray* instants = glimward::CCArray::arrayWithCapacity(4);
    const std::u32string plain = glimward::MultilineBitmapFont::readColorInfo(text, colors, instants);
    if (plain.size() > text.size()) std::abort();
    for (std::uint32_t i = 0; i < colors->count(); ++i) {
        auto* span = static_cast<glimward::ColoredSection*>(colors->objectAtIndex(i));
        if (span->startPos() < 0 || span->endPos() >= static_cast<std::int32_t>(plain.size()) ||
            span->endPos() < span->startPos() - 1)
            std::abort();
    }
    for (std::size_t used = 0; used < plain.size();) {
        const std::u32string line = glimward::MultilineBitmapFont::stringWithMaxWidth(
            std::u32string_view(plain).substr(used), width, 1.0f, measures);
        if (line.empty() || used + line.size() > plain.size()) std::abort();
        for (char32_t c : line)
            if (c >= glimward::MultilineBitmapFont::kFirstUnshownCode || c == U'\n') std::abort();
        used += line.size();
    }
    return 0;
}
