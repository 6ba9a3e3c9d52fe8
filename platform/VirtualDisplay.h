#pragma once
// An X server of our own (Xvfb) on a free display, for the tests and benchmarks that run a game in
// a real X11 window. It stops when the object goes.
#include <string>

namespace platform {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb with one 24-bit screen of that size; false with `error` where Xvfb is not
    // installed or gives no display.
    bool start(int width, int height, std::string& error);
    // The display's name (":N") for DISPLAY; empty until started.
    const std::string& name() const { return name_; }

private:
    int pid_ = 0;
    std::string name_;
};

}  // namespace platform
