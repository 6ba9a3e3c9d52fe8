#pragma once
// Reads a keyed archive written by KeyedArchiver. A missing key reads as 0, false or null; a value
// of another type reads as the default too. A file that is not a keyed archive gives one log line
// and an empty archive.
#include <cstdint>
#include <string>

#include "support/KeyedArchiver.h"
#include "platform/PlistValue.h"

namespace glimward {

class KeyedUnarchiver {
public:
    KeyedUnarchiver() = default;
    // Over the values of one archived object (or a whole archive's top).
    explicit KeyedUnarchiver(platform::PlistValue values);

    // False (one log line) when the file is missing, broken or no keyed archive; the archive is then empty.
    bool initForReadingWithFile(const std::string& path);
    bool initForReadingWithData(const std::string& bytes, const std::string& name = "(memory)");

    bool containsValueForKey(const std::string& key) const { return values_.contains(key); }
    int32_t decodeIntForKey(const std::string& key) const;
    bool decodeBoolForKey(const std::string& key) const;
    float decodeFloatForKey(const std::string& key) const;
    // Null when missing.
    const platform::PlistValue* decodeObjectForKey(const std::string& key) const;

    // Whether a value is an object archived under that class name.
    static bool isArchivedObject(const platform::PlistValue& value, const std::string& className);
    // T::objectWithCoder(const KeyedUnarchiver&) builds the object (autoreleased, or null); null too
    // when the value is no archived T.
    template <class T>
    static T* decodeArchivedObject(const platform::PlistValue& value) {
        if (!isArchivedObject(value, T::kArchiveClassName)) return nullptr;
        return T::objectWithCoder(KeyedUnarchiver(value));
    }

    const platform::PlistValue& values() const { return values_; }

private:
    bool takeArchive(const platform::PlistValue& root, const std::string& name);

    platform::PlistValue values_ = platform::PlistValue::dict();
};

}  // namespace glimward
