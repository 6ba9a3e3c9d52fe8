#pragma once
// Base64 with the standard alphabet and "=" padding, for every module: plist <data>, mail
// headers, particle textures and tile layers embedded in text files.
#include <cstddef>
#include <string>

namespace platform {

enum class Base64Mode {
    // Whitespace is skipped; any other character outside the alphabet, or a digit after "=",
    // makes the text malformed. A final group decodes whether padded or not.
    Strict,
    // Characters outside the alphabet are skipped and the first "=" ends the text; a final group
    // decodes only when "=" closes it, as the engines' embedded data has always been read.
    Lenient,
};

std::string base64Encode(const unsigned char* bytes, std::size_t length);
inline std::string base64Encode(const std::string& bytes) {
    return base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Room enough for the bytes of `textLength` characters, whatever the mode.
constexpr std::size_t base64DecodedCapacity(std::size_t textLength) { return textLength / 4 * 3 + 3; }

// Decodes into out (at least base64DecodedCapacity(length) bytes) and stores the byte count;
// false when the text is malformed (a final group of one digit is always malformed).
bool base64Decode(const unsigned char* text, std::size_t length, Base64Mode mode, unsigned char* out,
                  std::size_t* outLength);
// The same into a string; out is empty when false.
bool base64Decode(const std::string& text, Base64Mode mode, std::string& out);

}  // namespace platform
