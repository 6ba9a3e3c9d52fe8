/*
 * Keeps one SceneRoutes set in a function-local static that install replaces whole. Each to* call
 * passes its arguments to the matching std::function when that function is set; otherwise it logs
 * a line naming the missing screen and returns null. A route left empty in the last installed set
 * stays unreachable until install is called again.
 */
#include "SceneRoutes.h"

#include "platform/Log.h"

#include <string>

#include <utility>

namespace {
// Function-local: the application object that installs the routes is itself a static.
SceneRoutes& routes() {
    static SceneRoutes installed;
    return installed;
}

template <typename Route, typename... Args>
engine::CCScene* follow(const Route& route, const char* name, Args... args) {
    if (route) return route(args...);
    platform::logLine(std::string("SceneRoutes: no route to the ") + name);
    return nullptr;
}
}  // namespace

// Move-assigns over the whole set, so any route not filled in `installed` becomes empty, even if
// an earlier install had set it.
void SceneRoutes::install(SceneRoutes installed) { routes() = std::move(installed); }

engine::CCScene* SceneRoutes::toMenu() { return follow(routes().menu, "menu"); }

engine::CCScene* SceneRoutes::toColorSelect() { return follow(routes().colorSelect, "colour select"); }

engine::CCScene* SceneRoutes::toLevelSelect(int mode, int page) {
    return follow(routes().levelSelect, "level select", mode, page);
}

engine::CCScene* SceneRoutes::toLevel(int levelId, int mode) { return follow(routes().level, "level", levelId, mode); }
