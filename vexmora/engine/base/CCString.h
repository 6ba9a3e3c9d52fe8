#pragma once
// Boxed byte string with the conversions plist values need.
#include "CCObject.h"

#include <string>

namespace engine {

class CCString : public CCObject {
public:
    CCString() = default;
    CCString(const char* text);
    CCString(const std::string& text);

    static CCString* create(const std::string& text);
    // Formats into a 102,400-byte buffer: at most 102,399 characters survive.
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The text up to the first NUL of the bytes; NULL when bytes is NULL.
    static CCString* createWithData(const unsigned char* bytes, unsigned long length);

    // The whole file read in mode "rb"; NULL when it cannot be read.
    static CCString* createWithContentsOfFile(const char* path);

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.size()); }
    // atoi / atof of the text; 0 for an empty string.
    int intValue() const;
    float floatValue() const;
    // False only for "", "0" and "false".
    bool boolValue() const;

    bool isEqual(const CCObject* object) override;
    CCObject* copyWithZone(CCCopyZone* zone) override;

    std::string m_sString;
};

}  // namespace engine
