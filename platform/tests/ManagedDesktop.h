#pragma once
// A desktop of the test's own for a game's real window: an X server (Xvfb) with a small window
// manager (openbox) on it, and the requests a player makes of a window through the window manager
// (maximise, restore, minimise, bring back, close), sent as a task bar sends them. Both programs
// are children of the test and stop with these objects. Header-only: each e2e test binary that
// links X11 uses it.
#include "platform/VirtualDisplay.h"
#include "platform/tests/RealDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace desktoptest {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Asks `done` every 20 ms until it holds or `seconds` pass; whether it held.
template <typename Done>
bool waitUntil(Done done, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (done()) return true;
        if (secondsSince(start) > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class ManagedDesktop {
public:
    ManagedDesktop() = default;
    ~ManagedDesktop() {
        if (display_) XCloseDisplay(display_);
        if (windowManager_ > 0) {
            ::kill(windowManager_, SIGTERM);
            ::waitpid(windowManager_, nullptr, 0);
        }
    }
    ManagedDesktop(const ManagedDesktop&) = delete;
    ManagedDesktop& operator=(const ManagedDesktop&) = delete;

    // The X server; false with `error` where none can be had (the test then skips).
    bool startServer(int width, int height, std::string& error) {
        if (!server_.start(width, height, error)) return false;
        display_ = XOpenDisplay(server_.name().c_str());
        if (!display_) return error = "cannot connect to " + server_.name(), false;
        // Windows come and go while they are asked about; that is no reason to end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        return true;
    }
    // The window manager, once it manages the screen; false with `error` where it cannot start.
    bool startWindowManager(std::string& error) {
        std::vector<std::string> args{"openbox", "--sm-disable"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"DISPLAY=" + server_.name()};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&windowManager_, "openbox", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            windowManager_ = 0;
            return error = "openbox cannot be started (scripts/bootstrap installs it)", false;
        }
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        // Generous: openbox starts beside the tests on a machine they may load twice over.
        if (!waitUntil([&] { return !windowList(check).empty(); }, 60))
            return error = "openbox did not take the screen", false;
        return true;
    }
    const std::string& name() const { return server_.name(); }
    // What a program needs to open its windows here: the display, and no session bus.
    std::vector<std::string> clientEnvironment() const {
        return {"DISPLAY=" + name(), std::string(kSessionBusVariable) + "=" + kNoSessionBus};
    }
    Display* display() const { return display_; }

    // A root window property of window ids (the managed clients, the manager's check window).
    std::vector<Window> windowList(Atom property) const {
        std::vector<Window> windows;
        Atom type;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), property, 0, 4096, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32)
            windows.assign(reinterpret_cast<Window*>(data), reinterpret_cast<Window*>(data) + count);
        if (data) XFree(data);
        return windows;
    }

private:
    platform::VirtualDisplay server_;
    Display* display_ = nullptr;
    pid_t windowManager_ = 0;
};

using Rgb = std::array<int, 3>;

// A top-level window of another program on the managed desktop, found by its title.
class ManagedWindow {
public:
    explicit ManagedWindow(const ManagedDesktop& desktop) : desktop_(desktop), display_(desktop.display()) {}

    bool find(const char* title) {
        for (Window w : desktop_.windowList(atom("_NET_CLIENT_LIST"))) {
            char* name = nullptr;
            const bool match = XFetchName(display_, w, &name) && name && std::strcmp(name, title) == 0;
            if (name) XFree(name);
            if (match) return window_ = w, true;
        }
        return false;
    }

    void maximise() { changeState(1); }
    void restore() { changeState(0); }
    void minimise() { send("WM_CHANGE_STATE", IconicState, 0, 0); }
    // As a task bar brings a minimised window back: activates it.
    void bringBack() { send("_NET_ACTIVE_WINDOW", 2, CurrentTime, 0); }
    void close() { send("_NET_CLOSE_WINDOW", CurrentTime, 2, 0); }

    bool minimised() const {
        Atom type;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom state = atom("WM_STATE");
        bool iconic = false;
        if (XGetWindowProperty(display_, window_, state, 0, 2, False, state, &type, &format, &count, &after, &data) ==
                Success &&
            data && format == 32 && count > 0)
            iconic = reinterpret_cast<long*>(data)[0] == IconicState;
        if (data) XFree(data);
        return iconic;
    }
    std::array<int, 2> size() const {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window_, &attributes)) return {0, 0};
        return {attributes.width, attributes.height};
    }
    // What the X server shows at a point of the window; {-1, -1, -1} while it shows nothing there.
    Rgb pixel(int x, int y) const {
        XSync(display_, False);
        XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return {-1, -1, -1};
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }

private:
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }
    // _NET_WM_STATE: 0 removes, 1 adds both maximised states.
    void changeState(long action) {
        send("_NET_WM_STATE", action, static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
             static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ")));
    }
    void send(const char* type, long a, long b, long c) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = a;
        event.xclient.data.l[1] = b;
        event.xclient.data.l[2] = c;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display_);
    }

    const ManagedDesktop& desktop_;
    Display* display_;
    Window window_ = 0;
};

}  // namespace desktoptest
