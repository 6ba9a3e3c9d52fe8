#pragma once
// The width table the text layout breaks lines by: for character codes 0 to 299, the glyph's
// width plus its advance in the font file's pixels. A font that cannot be read measures 0
// everywhere (lines then break only at newlines).
#include <array>
#include <cstdint>
#include <string>

#include "base/NSObject.h"

namespace glimward {

class FontObject : public NSObject {
public:
    static constexpr int kMeasuredCharacters = 300;
    using Measures = std::array<uint32_t, kMeasuredCharacters>;

    // Autoreleased. The scale only names the cache entry.
    static FontObject* objectWithConfigFile(const std::string& fntFile, float scale);
    bool initWithConfigFile(const std::string& fntFile, float scale);
    void parseConfigFile(const std::string& fntFile, float scale);

    // 0 for codes outside the table.
    uint32_t getFontWidth(uint32_t code) const { return code < kMeasuredCharacters ? fontWidths_[code] : 0; }
    const Measures& fontWidths() const { return fontWidths_; }

private:
    Measures fontWidths_{};
};

}  // namespace glimward
