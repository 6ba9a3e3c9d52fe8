#pragma once
// UTF-8 text to code points, for the text code of both engines: a malformed or cut-off sequence
// becomes U+FFFD and decoding goes on at the next byte.
#include <string>

namespace platform {

std::u32string decodeUtf8(const std::string& text);
// The same into `out`, replacing what it held and reusing its room.
void decodeUtf8(const std::string& text, std::u32string& out);

}  // namespace platform
