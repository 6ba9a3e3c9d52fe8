#pragma once
// A game's configuration values (server host, mail address, web sites, keys, ids): one property
// list in its bundle, settings.plist, each value overridable by an environment variable named
// after it: prefix VEXMORA and key "saveKey" read VEXMORA_SAVE_KEY first.
#include <string>

#include "platform/PlistValue.h"

namespace platform {

class Settings {
public:
    // Reads <bundlePath>/settings.plist. A missing or broken file logs one line and returns false;
    // the environment and the callers' defaults still answer. Values are never logged.
    bool load(const std::string& bundlePath, const std::string& prefix);

    // The environment variable when set (even to ""), else the file's value as text, else fallback.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    bool has(const std::string& key) const;

    // The whole file, for structured entries (key bindings); the environment does not reach these.
    const PlistValue& values() const { return values_; }

    // "<PREFIX>_<KEY IN UPPER SNAKE CASE>": ("VEXMORA", "saveKey") -> "VEXMORA_SAVE_KEY".
    static std::string environmentName(const std::string& prefix, const std::string& key);

private:
    PlistValue values_ = PlistValue::dict();
    std::string prefix_;
};

// For log lines: at most the first 4 characters of a secret, then "..."; short secrets show
// fewer, so no secret or persistent id is ever logged whole.
std::string redact(const std::string& secret);

}  // namespace platform
