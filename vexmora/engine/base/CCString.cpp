/*
 * Wraps a std::string and builds it from text, printf formats, raw bytes or a whole file. The
 * numeric and boolean readers interpret the stored text on each call.
 */
#include "CCString.h"

#include "CCFileUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
constexpr size_t kMaxFormattedLength = 100 * 1024;
}

// A NULL text gives the empty string.
CCString::CCString(const char* text) : m_sString(text ? text : "") {}

CCString::CCString(const std::string& text) : m_sString(text) {}

CCString* CCString::create(const std::string& text) {
    CCString* string = new CCString(text);
    string->autorelease();
    return string;
}

CCString* CCString::createWithFormat(const char* format, ...) {
    CCString* string = create("");
    // Heap buffer of 102,400 bytes. If the allocation fails, the autoreleased empty string is
    // returned.
    char* buffer = static_cast<char*>(std::malloc(kMaxFormattedLength));
    if (!buffer) {
        return string;
    }
    va_list args;
    va_start(args, format);
    // Output longer than the buffer is cut, and vsnprintf always terminates it.
    vsnprintf(buffer, kMaxFormattedLength, format, args);
    va_end(args);
    string->m_sString = buffer;
    std::free(buffer);
    return string;
}

CCString* CCString::createWithData(const unsigned char* bytes, unsigned long length) {
    if (!bytes) {
        return nullptr;
    }
    // One extra byte for the NUL. create then copies the text only up to the first NUL inside the
    // bytes.
    char* text = static_cast<char*>(std::malloc(length + 1));
    if (!text) {
        return nullptr;
    }
    std::memcpy(text, bytes, length);
    text[length] = '\0';
    CCString* string = create(text);
    std::free(text);
    return string;
}

CCString* CCString::createWithContentsOfFile(const char* path) {
    unsigned long size = 0;
    unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!bytes) {
        return nullptr;
    }
    CCString* string = createWithData(bytes, size);
    // The file data is freed once it has been copied into the string.
    delete[] bytes;
    return string;
}

int CCString::intValue() const {
    // atoi reads a leading number: "12abc" gives 12, and "abc" gives 0.
    return m_sString.empty() ? 0 : std::atoi(m_sString.c_str());
}

float CCString::floatValue() const {
    return m_sString.empty() ? 0.0f : static_cast<float>(std::atof(m_sString.c_str()));
}

bool CCString::boolValue() const {
    // Exact comparisons only: "no", "False" and "00" all give true.
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

bool CCString::isEqual(const CCObject* object) {
    const CCString* other = dynamic_cast<const CCString*>(object);
    // A NULL or non-string object is never equal.
    return other && m_sString == other->m_sString;
}

CCObject* CCString::copyWithZone(CCCopyZone* zone) {
    return new CCString(m_sString.c_str());
}

}  // namespace engine
