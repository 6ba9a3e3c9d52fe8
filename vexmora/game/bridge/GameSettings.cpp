/*
 * Loads the bundle's settings once, on first call, with VEXMORA as the override prefix.
 */
#include "GameSettings.h"

#include "GameFolders.h"

const platform::Settings& GameSettings::shared() {
    static const platform::Settings loaded = [] {
        platform::Settings s;
        s.load(GameFolders::bundleDirectory(), "VEXMORA");
        return s;
    }();
    return loaded;
}
