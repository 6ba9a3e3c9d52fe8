/*
 * Builds the archive in values_, a dictionary of which each encode call sets one key.
 * archivedObject encodes a nested object into a fresh archiver. archive wraps values_ under "$top"
 * with the archiver name and version 1 each time bytes or a file are asked for.
 */
#include "support/KeyedArchiver.h"

#include "platform/Plist.h"

namespace glimward {

void KeyedArchiver::encodeInt(int32_t value, const std::string& key) {
    values_.set(key, platform::PlistValue::integer(value));
}

void KeyedArchiver::encodeBool(bool value, const std::string& key) {
    values_.set(key, platform::PlistValue::boolean(value));
}

void KeyedArchiver::encodeFloat(float value, const std::string& key) {
    values_.set(key, platform::PlistValue::real(value));
}

void KeyedArchiver::encodeObject(const platform::PlistValue& value, const std::string& key) {
    // Skipping a null leaves the key absent, so decodeObjectForKey later returns null for it.
    if (!value.isNull()) values_.set(key, value);
}

void KeyedArchiver::encodeObject(const KeyedArchivable& object, const std::string& key) {
    values_.set(key, archivedObject(object));
}

platform::PlistValue KeyedArchiver::archivedObject(const KeyedArchivable& object) {
    KeyedArchiver inner;
    // The class marker goes in before encodeWithCoder runs; nested objects recurse through
    // encodeObject into further fresh archivers.
    inner.values_.set(kClassKey, platform::PlistValue::string(object.archiveClassName()));
    object.encodeWithCoder(inner);
    return std::move(inner.values_);
}

platform::PlistValue KeyedArchiver::archive() const {
    platform::PlistValue root = platform::PlistValue::dict();
    root.set("$archiver", platform::PlistValue::string(kArchiverName));
    root.set("$version", platform::PlistValue::integer(1));
    root.set("$top", values_);
    return root;
}

bool KeyedArchiver::archivedData(std::string& out) const { return platform::Plist::writeText(archive(), out); }

bool KeyedArchiver::writeToFile(const std::string& path) const { return platform::Plist::writeFile(path, archive()); }

}  // namespace glimward
