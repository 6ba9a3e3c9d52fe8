/*
 * Loads a bundle's settings.plist into a dictionary and answers typed lookups, each checking an
 * environment variable before the file. load keeps the prefix that environmentName joins to every
 * key to name that variable, so the environment still answers after a failed load. redact shortens
 * secrets for log lines.
 */
#include "Settings.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Plist.h"

namespace platform {
namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Null when the variable is unset; a variable set to an empty string still counts as set.
const char* environmentValue(const std::string& prefix, const std::string& key) {
    return std::getenv(Settings::environmentName(prefix, key).c_str());
}

}  // namespace

bool Settings::load(const std::string& bundlePath, const std::string& prefix) {
    prefix_ = prefix;
    std::string path = bundlePath + "/settings.plist";
    if (!Plist::readFile(path, values_)) return false;
    if (!values_.isDict()) {
        logLine("Settings: " + path + " does not hold a dictionary");
        // A file whose top level is not a dictionary is replaced by an empty one, so later lookups
        // find no keys.
        values_ = PlistValue::dict();
        return false;
    }
    logLine("Settings: " + std::to_string(values_.size()) + " values from " + path);
    return true;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    if (const char* env = environmentValue(prefix_, key)) return env;
    const PlistValue* v = values_.find(key);
    // Arrays, dictionaries and data have no plain text form, so they answer with fallback, though
    // has still reports such a key.
    if (!v || v->isArray() || v->isDict() || v->isData()) return fallback;
    return v->toText();
}

int Settings::getInt(const std::string& key, int fallback) const {
    // Environment text goes through the same conversion a plist string value would.
    if (const char* env = environmentValue(prefix_, key)) return PlistValue::string(env).asInt(fallback);
    return values_.getInt(key, fallback);
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    if (const char* env = environmentValue(prefix_, key)) return PlistValue::string(env).asBool(fallback);
    return values_.getBool(key, fallback);
}

bool Settings::has(const std::string& key) const {
    return environmentValue(prefix_, key) != nullptr || values_.contains(key);
}

std::string Settings::environmentName(const std::string& prefix, const std::string& key) {
    std::string name;
    for (char c : prefix) name += isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
    name += '_';
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        // An underscore goes before a capital that follows a lower-case letter or digit, or that
        // starts a word after an acronym: level2Key gives LEVEL2_KEY.
        if (isUpper(c) && i > 0) {
            char prev = key[i - 1];
            bool nextLower = i + 1 < key.size() && isLower(key[i + 1]);
            // saveKey -> SAVE_KEY, webURLPath -> WEB_URL_PATH, adUnitID -> AD_UNIT_ID
            if (isLower(prev) || isDigit(prev) || (isUpper(prev) && nextLower)) name += '_';
        }
        // Any other character, such as '.' or '-', becomes an underscore: a.b gives A_B.
        if (isLower(c))
            name += static_cast<char>(c - 'a' + 'A');
        else if (isUpper(c) || isDigit(c))
            name += c;
        else
            name += '_';
    }
    return name;
}

std::string redact(const std::string& secret) {
    if (secret.empty()) return std::string();
    // A quarter of the length, capped at 4: 20 bytes show 4, 7 show 1, and 3 or fewer show none,
    // leaving only "...".
    std::size_t shown = std::min<std::size_t>(4, secret.size() / 4);
    // Never cut a UTF-8 sequence in half.
    while (shown > 0 && (static_cast<unsigned char>(secret[shown]) & 0xC0) == 0x80) --shown;
    return secret.substr(0, shown) + "...";
}

}  // namespace platform
