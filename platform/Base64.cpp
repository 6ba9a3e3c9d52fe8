/*
 * Encodes bytes to standard base64 with "=" padding, and decodes it in a strict or a lenient mode.
 * Decoding gathers six bits per digit and writes three bytes for every four digits. A trailing
 * group of two or three digits is handled after the loop. The string overload sizes its buffer
 * with base64DecodedCapacity and trims it to the count actually written.
 */
#include "Base64.h"

namespace platform {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digitValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string base64Encode(const unsigned char* bytes, std::size_t length) {
    std::string out;
    // Four characters are written for each started group of three bytes: for example, 5 bytes give
    // (5 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        unsigned long v = static_cast<unsigned long>(bytes[i]) << 16;
        if (i + 1 < length) v |= static_cast<unsigned long>(bytes[i + 1]) << 8;
        if (i + 2 < length) v |= bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        // A final group of one byte ends in "==", and a final group of two bytes ends in one "=".
        // For example, 4 bytes give 4 digits, then 2 digits and "==".
        out += i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < length ? kAlphabet[v & 63] : '=';
    }
    return out;
}

bool base64Decode(const unsigned char* text, std::size_t length, Base64Mode mode, unsigned char* out,
                  std::size_t* outLength) {
    const bool strict = mode == Base64Mode::Strict;
    unsigned long group = 0;
    int digits = 0;
    bool padded = false;
    std::size_t written = 0;
    *outLength = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c == '=') {
            padded = true;
            // Lenient mode stops at the first "=". Strict mode keeps reading so that any digit
            // after the padding is rejected below.
            if (!strict) break;
            continue;
        }
        const int value = digitValue(c);
        if (value < 0) {
            if (strict && !isSpace(c)) return false;
            continue;
        }
        // Only strict mode can reach this point with padded set, since lenient mode has already
        // left the loop.
        if (padded) return false;
        group = (group << 6) | static_cast<unsigned long>(value);
        if (++digits == 4) {
            out[written++] = static_cast<unsigned char>(group >> 16);
            out[written++] = static_cast<unsigned char>(group >> 8);
            out[written++] = static_cast<unsigned char>(group);
            group = 0;
            digits = 0;
        }
    }
    // A lone leftover digit holds only six bits, less than one byte, so it is malformed whenever
    // the final group is decoded.
    if (digits == 1 && (strict || padded)) return false;
    // Two digits carry 12 bits, giving one byte from the top eight (group >> 4). Three digits
    // carry 18 bits, giving two bytes (group >> 10 and group >> 2). Lenient text with no "=" drops
    // these leftovers.
    if (strict || padded) {
        if (digits == 2) {
            out[written++] = static_cast<unsigned char>(group >> 4);
        } else if (digits == 3) {
            out[written++] = static_cast<unsigned char>(group >> 10);
            out[written++] = static_cast<unsigned char>(group >> 2);
        }
    }
    *outLength = written;
    return true;
}

bool base64Decode(const std::string& text, Base64Mode mode, std::string& out) {
    // The buffer is sized before decoding so the pointer form can never write past it. For
    // example, 6 characters get room for 6 / 4 * 3 + 3 = 6 bytes.
    out.assign(base64DecodedCapacity(text.size()), '\0');
    std::size_t length = 0;
    const bool ok = base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), mode,
                                 reinterpret_cast<unsigned char*>(&out[0]), &length);
    // A malformed text leaves out empty rather than holding a partly decoded prefix.
    out.resize(ok ? length : 0);
    return ok;
}

}  // namespace platform
