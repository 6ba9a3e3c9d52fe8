/*
 * Reads back an archive made by KeyedArchiver. The init calls parse a file or bytes, and
 * takeArchive checks the wrapper and keeps its "$top" dictionary. The decode calls then read
 * single keys from it, giving zero or false for missing or mistyped values.
 */
#include "support/KeyedUnarchiver.h"

#include <limits>

#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

KeyedUnarchiver::KeyedUnarchiver(platform::PlistValue values) : values_(std::move(values)) {
    // Holding a dictionary at all times lets every getter read values_ without a type check.
    if (!values_.isDict()) values_ = platform::PlistValue::dict();
}

bool KeyedUnarchiver::initForReadingWithFile(const std::string& path) {
    platform::PlistValue root;
    // Reset first, so a failed read leaves an empty archive rather than the previous one's values.
    values_ = platform::PlistValue::dict();
    if (!platform::Plist::readFile(path, root)) return false;
    return takeArchive(root, path);
}

bool KeyedUnarchiver::initForReadingWithData(const std::string& bytes, const std::string& name) {
    platform::PlistValue root;
    values_ = platform::PlistValue::dict();
    if (!platform::Plist::readData(bytes, root, name)) return false;
    return takeArchive(root, name);
}

bool KeyedUnarchiver::takeArchive(const platform::PlistValue& root, const std::string& name) {
    const platform::PlistValue* top = root.find("$top");
    // "$version" is not checked; only the archiver name and a dictionary under "$top" are
    // required.
    if (root.getString("$archiver") != KeyedArchiver::kArchiverName || !top || !top->isDict()) {
        platform::logLine("KeyedUnarchiver: " + name + " is no keyed archive; read as empty");
        return false;
    }
    values_ = *top;
    return true;
}

int32_t KeyedUnarchiver::decodeIntForKey(const std::string& key) const {
    const platform::PlistValue& value = values_.get(key);
    if (!value.isNumber() && !value.isBool()) return 0;
    // Saturates, so an edited file cannot wrap a count around.
    const int64_t wide = value.asInteger();
    // For example, 3000000000 in the file reads as 2147483647.
    if (wide > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (wide < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(wide);
}

bool KeyedUnarchiver::decodeBoolForKey(const std::string& key) const {
    const platform::PlistValue& value = values_.get(key);
    return (value.isBool() || value.isNumber()) && value.asBool();
}

float KeyedUnarchiver::decodeFloatForKey(const std::string& key) const {
    const platform::PlistValue& value = values_.get(key);
    // Unlike the integer getter, this one gives 0 for a boolean.
    return value.isNumber() ? value.asFloat() : 0.0f;
}

const platform::PlistValue* KeyedUnarchiver::decodeObjectForKey(const std::string& key) const {
    // The pointer points into values_, so it stays usable only until the next init call or the
    // unarchiver's destruction.
    return values_.find(key);
}

bool KeyedUnarchiver::isArchivedObject(const platform::PlistValue& value, const std::string& className) {
    return value.isDict() && value.getString(KeyedArchiver::kClassKey) == className;
}

}  // namespace glimward
