#pragma once
// Writes a keyed archive: named values of their own types (integers, booleans, floats, strings,
// dictionaries, arrays) kept as an XML property list, written whole and atomically. An object that
// encodes itself is kept as a dictionary of its own keys marked with its class name.
//   <dict> "$archiver" "KeyedArchive", "$version" 1, "$top" <dict> key -> value ... </dict> </dict>
#include <cstdint>
#include <string>

#include "platform/PlistValue.h"
#include "support/KeyedArchivable.h"

namespace glimward {

class KeyedArchiver {
public:
    static constexpr const char* kArchiverName = "KeyedArchive";
    static constexpr const char* kClassKey = "$class";

    void encodeInt(int32_t value, const std::string& key);
    void encodeBool(bool value, const std::string& key);
    void encodeFloat(float value, const std::string& key);
    // A null value writes nothing.
    void encodeObject(const platform::PlistValue& value, const std::string& key);
    void encodeObject(const KeyedArchivable& object, const std::string& key);

    // The object as a class-marked dictionary, for putting into containers.
    static platform::PlistValue archivedObject(const KeyedArchivable& object);

    // The values written so far.
    const platform::PlistValue& values() const { return values_; }
    // The whole archive as a property list.
    platform::PlistValue archive() const;
    // The archive's bytes; false (one log line) only for values nested too deep.
    bool archivedData(std::string& out) const;
    // Atomically: the old file stays whole when anything fails.
    bool writeToFile(const std::string& path) const;

private:
    platform::PlistValue values_ = platform::PlistValue::dict();
};

}  // namespace glimward
