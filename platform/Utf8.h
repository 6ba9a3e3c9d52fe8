#pragma once
// UTF-8 text to code points and back, for the text code of both engines: a malformed or cut-off
// sequence becomes U+FFFD and decoding goes on at the next byte.
#include <string>

namespace platform {

std::u32string decodeUtf8(const std::string& text);
// The same into `out`, replacing what it held and reusing its room.
void decodeUtf8(const std::string& text, std::u32string& out);
// Code points beyond U+10FFFF and surrogates become U+FFFD.
std::string encodeUtf8(const std::u32string& text);

}  // namespace platform
