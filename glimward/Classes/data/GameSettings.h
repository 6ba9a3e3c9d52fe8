#pragma once
// Morvane's configuration values: settings.plist in the bundle, each overridable by a GLIMWARD_...
// environment variable. Read once, on first use.
#include "platform/Settings.h"

namespace glimward {

class GameSettings {
public:
    static const platform::Settings& shared();
};

}  // namespace glimward
