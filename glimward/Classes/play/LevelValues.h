#pragma once
// Level files ("Level%03d.plist") and the lenient readers every level key goes through: a string
// or a number serves for any scalar, an absent key reads as the empty value of its type, and no
// value, however malformed, reads as anything out of range.
#include <cstdint>
#include <string>
#include <vector>

#include "base/CGGeometry.h"
#include "platform/PlistValue.h"

namespace glimward {

// "Level007.plist" for level 7.
std::string levelFileName(int level);

// A number (rounded toward zero), a boolean (1 or 0), or a string read as spaces, an optional sign
// and leading decimal digits; anything else 0. Saturates at the int range.
int levelInt(const platform::PlistValue& value);
// As levelInt with a decimal fraction and exponent; no hex, infinity or NaN (those read 0).
// Saturates at the float range.
float levelReal(const platform::PlistValue& value);
// A boolean, a non-zero number, or a string that starts (after spaces, a sign and zeros) with
// Y, y, T, t or a digit 1 to 9.
bool levelBool(const platform::PlistValue& value);
// "{x, y}" with two reals; anything else (0, 0).
CGPoint levelPoint(const platform::PlistValue& value);
// A string as it is, a number or boolean as its text; "" for anything else (the null string).
std::string levelString(const platform::PlistValue& value);

// The same, for a key of an element dictionary.
inline int levelInt(const platform::PlistValue& dict, const std::string& key) { return levelInt(dict.get(key)); }
inline float levelReal(const platform::PlistValue& dict, const std::string& key) { return levelReal(dict.get(key)); }
inline bool levelBool(const platform::PlistValue& dict, const std::string& key) { return levelBool(dict.get(key)); }
inline CGPoint levelPoint(const platform::PlistValue& dict, const std::string& key) {
    return levelPoint(dict.get(key));
}
inline std::string levelString(const platform::PlistValue& dict, const std::string& key) {
    return levelString(dict.get(key));
}

// A light's colour part: the key's 0-to-1 value x 255, truncated, at most 255.
uint8_t levelColourByte(const platform::PlistValue& dict, const std::string& key);
// A light's opacity: the 0-to-1 value x 255, at most 255.
float levelLightOpacity(const platform::PlistValue& dict);
// "darken" 1 greys a block to this shade.
constexpr uint8_t kLevelDarkenShade = 125;
// A particle block's "startColor", "r g b", as 0xBBGGRR, each part taken modulo 256.
uint32_t packedStartColour(const std::string& text);

// "sounds" and "weather": the words between single spaces; empty words are left out.
std::vector<std::string> levelWords(const std::string& text);

// A group id that names a group: not empty and not "0".
inline bool isLevelGroupID(const std::string& groupID) { return !groupID.empty() && groupID != "0"; }

}  // namespace glimward
