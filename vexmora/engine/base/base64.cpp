#include "base64.h"

#include <cstdlib>

namespace engine {

namespace {

int digitValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int base64Decode(const unsigned char* text, unsigned int length, unsigned char** out) {
    const unsigned int capacity = static_cast<unsigned int>(length * 3.0f / 4 + 1);
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    *out = buffer;
    if (!buffer) {
        return 0;
    }
    unsigned int written = 0;
    unsigned int group = 0;
    int digits = 0;
    bool endedAtPad = false;
    for (unsigned int i = 0; i < length; ++i) {
        if (text[i] == '=') {
            endedAtPad = true;
            break;
        }
        const int value = digitValue(text[i]);
        if (value < 0) {
            continue;
        }
        group = (group << 6) | static_cast<unsigned int>(value);
        if (++digits == 4) {
            buffer[written++] = static_cast<unsigned char>(group >> 16);
            buffer[written++] = static_cast<unsigned char>(group >> 8);
            buffer[written++] = static_cast<unsigned char>(group);
            group = 0;
            digits = 0;
        }
    }
    if (endedAtPad) {
        if (digits == 1) {
            std::free(buffer);
            *out = nullptr;
            return 0;
        }
        if (digits == 2) {
            buffer[written++] = static_cast<unsigned char>(group >> 4);
        } else if (digits == 3) {
            buffer[written++] = static_cast<unsigned char>(group >> 10);
            buffer[written++] = static_cast<unsigned char>(group >> 2);
        }
    }
    return static_cast<int>(written);
}

}  // namespace engine
