#pragma once
// The screens a player goes back to (menu, colour select, level select, a level) are opened through
// these routes, so a screen never includes one that leads back to it. The application installs them.
#include <functional>

namespace engine {
class CCScene;
}

struct SceneRoutes {
    std::function<engine::CCScene*()> menu;
    std::function<engine::CCScene*()> colorSelect;
    std::function<engine::CCScene*(int mode, int page)> levelSelect;
    std::function<engine::CCScene*(int levelId, int mode)> level;

    static void install(SceneRoutes routes);
    // The scene of the route, or null (logged) when none is installed.
    static engine::CCScene* toMenu();
    static engine::CCScene* toColorSelect();
    static engine::CCScene* toLevelSelect(int mode, int page);
    static engine::CCScene* toLevel(int levelId, int mode);
};
