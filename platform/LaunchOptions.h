#pragma once
// Command-line options both games understand:
//   --headless           run with SDL's offscreen video driver (no display needed)
//   --frames N           quit after N frames (N >= 1)
//   --fixed-step         every frame advances exactly 1/60 s
//   --input FILE         play an input script (see InputScript.h)
//   --screenshot FILE    write a PNG of the last frame
//   --screenshot-at N:FILE  write a PNG of frame N (counted from 0, as input scripts count);
//                        may be given many times, one picture per frame
//   --home DIR           put Documents and Library under DIR
//   --device NAME        phone, phone-tall or pad
//   --seed N             seed the process-wide random generator (0 ... 4294967295)
// Each value may also be given as --option=value.
#include "DeviceProfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Exit code a game returns when its command line is wrong.
constexpr int kUsageExitCode = 2;

struct LaunchOptions {
    bool headless = false;
    int frames = 0;  // 0: run until quit
    bool fixedStep = false;
    std::string inputFile;
    std::string screenshotFile;
    struct TimedScreenshot {
        long long frame;
        std::string file;
    };
    // In frame order; one frame has at most one picture (the last one given for it wins).
    std::vector<TimedScreenshot> timedScreenshots;
    std::string homeDir;
    DeviceProfile device = DeviceProfile::defaultProfile();
    bool hasSeed = false;
    std::uint32_t seed = 0;

    // Fills `out` from argv[1..]; on a bad option or value returns false with a one-line `error`.
    static bool parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
    static std::string usage(const std::string& program);

    // Selects the offscreen video driver when headless; call before the first window is made.
    void applyToEnvironment() const;
};

}  // namespace platform
