#pragma once
// For tests of windows on a real X11 display: an Xvfb of the test's own, 1280 x 800 with no window
// manager, made the display SDL opens its windows on (in place of the offscreen driver).
#include "platform/VirtualDisplay.h"

#include <cstdlib>
#include <string>

// The test's X server has no session bus, and programs on it are told so. Left to look for one,
// libdbus (under SDL's start-up) forks to launch one; in a sanitizer build a child forked while
// another thread holds the allocator's lock hangs for ever, and its parent waits on it.
constexpr char kSessionBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char kNoSessionBus[] = "unix:path=/nonexistent/session-bus";

// False with `error` where Xvfb is not installed or gives no display: the test then skips.
inline bool useRealDisplay(platform::VirtualDisplay& display, std::string& error) {
    if (!display.start(1280, 800, error)) return false;
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv(kSessionBusVariable, kNoSessionBus, 1);
    unsetenv("SDL_VIDEODRIVER");
    return true;
}
