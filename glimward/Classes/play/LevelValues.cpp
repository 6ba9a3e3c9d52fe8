/*
 * Turns plist values of any scalar type into ints, floats, booleans, points and strings without
 * ever producing an out-of-range result. Hand-written scanners find the numeric prefix of a text,
 * and the saturating helpers clamp the doubles they yield. Each public reader switches on the
 * value's type and sends strings to those scanners. levelPoint reuses realFromText through its end
 * index to walk "{x, y}". The colour helpers build on levelReal.
 */
#include "LevelValues.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace glimward {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int saturatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float saturatedFloat(double value) {
    // Infinities read 0 rather than clamping; finite values beyond float clamp to plus or minus
    // FLT_MAX.
    if (!std::isfinite(value)) return 0;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// Spaces, an optional sign and leading digits; at the first other character the digits so far count.
int intFromText(const std::string& text) {
    // " -42abc" gives -42; "+" or "abc" gives 0, because no digits leave value at 0.
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping once past INT_MAX + 1 keeps long long from overflowing on long digit strings;
        // later digits could only push further out, so "-99999999999" still saturates to INT_MIN.
        if (value > 1LL + INT_MAX) break;  // saturated either way
    }
    return saturatedInt(negative ? -double(value) : double(value));
}

// The longest prefix of the form [spaces][sign]digits[.digits][e[sign]digits], read by strtod once it
// is known to hold no hex, infinity or NaN. end receives the index after it (start when there is none).
double realFromText(const std::string& text, size_t start, size_t* end) {
    size_t i = start;
    while (i < text.size() && isSpace(text[i])) ++i;
    const size_t numberStart = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    }
    // At least one digit before or after the point is needed, so "." or "-" gives no number and
    // end is start, not the index after the spaces.
    if (digits == 0) {
        if (end) *end = start;
        return 0;
    }
    // An exponent counts only when digits follow, so "1e" or "2e+" stops before the 'e' and reads
    // 1 or 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    if (end) *end = i;
    // strtod sees only the checked prefix, so "0x1A" gives "0" and "inf" gives nothing, keeping
    // hex and infinities out.
    const std::string number = text.substr(numberStart, i - numberStart);
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

std::string levelFileName(int level) {
    char name[32];
    // %03d pads to three digits: 7 gives "Level007.plist", 1234 gives "Level1234.plist", and -5
    // gives "Level-05.plist"; 32 bytes hold any int.
    std::snprintf(name, sizeof name, "Level%03d.plist", level);
    return name;
}

int levelInt(const platform::PlistValue& value) {
    switch (value.type()) {
        case platform::PlistValue::Type::Integer:
            // Passing through double means integers beyond the int range saturate instead of
            // wrapping.
            return saturatedInt(static_cast<double>(value.asInteger()));
        case platform::PlistValue::Type::Real:
            return saturatedInt(value.asReal());
        case platform::PlistValue::Type::Boolean:
            return value.asBool() ? 1 : 0;
        case platform::PlistValue::Type::String:
            return intFromText(value.asString());
        default:
            return 0;
    }
}

float levelReal(const platform::PlistValue& value) {
    switch (value.type()) {
        case platform::PlistValue::Type::Integer:
        case platform::PlistValue::Type::Real:
            return saturatedFloat(value.asReal());
        case platform::PlistValue::Type::Boolean:
            return value.asBool() ? 1.0f : 0.0f;
        case platform::PlistValue::Type::String:
            return saturatedFloat(realFromText(value.asString(), 0, nullptr));
        default:
            return 0;
    }
}

bool levelBool(const platform::PlistValue& value) {
    switch (value.type()) {
        case platform::PlistValue::Type::Boolean:
            return value.asBool();
        case platform::PlistValue::Type::Integer:
            return value.asInteger() != 0;
        case platform::PlistValue::Type::Real:
            return value.asReal() != 0;
        case platform::PlistValue::Type::String: {
            const std::string& text = value.asString();
            size_t i = 0;
            while (i < text.size() && isSpace(text[i])) ++i;
            // After spaces, a sign and leading zeros, the next character decides: "  -007" and
            // "yes" are true, "000" is false, and "0.5" stops at '.' and is false.
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
            while (i < text.size() && text[i] == '0') ++i;
            if (i == text.size()) return false;
            const char c = text[i];
            return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
        }
        default:
            return false;
    }
}

CGPoint levelPoint(const platform::PlistValue& value) {
    if (!value.isString()) return CGPointZero;
    const std::string& text = value.asString();
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    auto expect = [&](char c) {
        skipSpaces();
        if (i >= text.size() || text[i] != c) return false;
        ++i;
        return true;
    };
    auto number = [&](float* out) {
        size_t end = i;
        // realFromText skips the spaces before the number itself; end equal to i means no digits
        // were found there.
        const double v = realFromText(text, i, &end);
        if (end == i) return false;
        *out = saturatedFloat(v);
        i = end;
        return true;
    };
    CGPoint point;
    // Any missing part fails the whole point, so "{1,}" gives (0, 0) rather than a half-read
    // point. Text after the closing brace is ignored, and "{ 1.5 , -2 }" gives (1.5, -2).
    if (!expect('{') || !number(&point.x) || !expect(',') || !number(&point.y) || !expect('}')) return CGPointZero;
    return point;
}

std::string levelString(const platform::PlistValue& value) {
    switch (value.type()) {
        case platform::PlistValue::Type::String:
        case platform::PlistValue::Type::Integer:
        case platform::PlistValue::Type::Real:
        case platform::PlistValue::Type::Boolean:
            return value.toText();
        default:
            return std::string();
    }
}

std::vector<std::string> levelWords(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    // The loop runs up to size so the word after the last space is taken. "a  b " gives "a" and
    // "b", and "" gives no words.
    while (start <= text.size()) {
        size_t space = text.find(' ', start);
        if (space == std::string::npos) space = text.size();
        if (space > start) words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

uint8_t levelColourByte(const platform::PlistValue& dict, const std::string& key) {
    // 0.5 gives 127.5, truncated to 127; 2.0 gives 510, held to 255.
    return static_cast<uint8_t>(std::min(255.0f, std::trunc(levelReal(dict, key) * 255.0f)));
}

float levelLightOpacity(const platform::PlistValue& dict) {
    // Unlike the colour bytes this is not truncated, so 0.5 gives 127.5.
    return std::min(255.0f, levelReal(dict, "opacity") * 255.0f);
}

uint32_t packedStartColour(const std::string& text) {
    std::istringstream parts(text);
    long r = 0, g = 0, b = 0;
    // A part that does not parse, and every part after it, stays 0, so "12 x" gives red 12 with no
    // green or blue.
    parts >> r >> g >> b;
    // Masking takes each part modulo 256, so 256 becomes 0 and -1 becomes 255; "255 128 0" packs
    // to 0x0080FF.
    return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF) << 16;
}

}  // namespace glimward
