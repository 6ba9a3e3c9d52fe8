/*
 * Loads the game's settings once, on the first call to shared(), and returns that same instance on
 * every call after.
 */
#include "GameSettings.h"

#include "support/CCFileUtils.h"

namespace glimward {

const platform::Settings& GameSettings::shared() {
    static const platform::Settings loaded = [] {
        platform::Settings settings;
        settings.load(CCFileUtils::bundlePath(), "GLIMWARD");
        return settings;
    }();
    return loaded;
}

}  // namespace glimward
