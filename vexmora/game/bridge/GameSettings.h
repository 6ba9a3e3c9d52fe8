#pragma once
// The game's configuration values: settings.plist in the bundle, each overridable by a VEXMORA_*
// environment variable.
#include "platform/Settings.h"

class GameSettings {
public:
    // Loaded once, on first use.
    static const platform::Settings& shared();
};
