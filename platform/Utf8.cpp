/*
 * Turns UTF-8 bytes into code points. The lead byte sets how many continuation bytes follow, and
 * each of those adds six bits. A bad or cut-off sequence yields one U+FFFD.
 */
#include "Utf8.h"

namespace platform {

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead's high bits give the count of continuation bytes: 0xE2 gives 2, while a stray
        // 0x80-0xBF or anything from 0xF8 up gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so the bytes after it are tried again as leads.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

}  // namespace platform
