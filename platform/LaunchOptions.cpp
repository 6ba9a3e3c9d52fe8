/*
 * Turns command-line arguments into a LaunchOptions. Two flags take no value; every other option
 * is looked up in a table of names whose lambdas check the value and write it into the options.
 * parse fills a local copy and assigns it to out only once every argument has passed, so out is
 * left unchanged on any error.
 */
#include "LaunchOptions.h"

#include "InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

namespace platform {
namespace {

bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    // A leading digit is required because strtoull would accept a minus sign and wrap it, turning
    // -1 into the largest value.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

struct ValueOption {
    const char* name;
    std::function<bool(const std::string&, LaunchOptions&, std::string&)> apply;
};

const ValueOption* findValueOption(const std::string& name) {
    static const ValueOption options[] = {
        {"--frames",
         [](const std::string& v, LaunchOptions& o, std::string& err) {
             unsigned long long n = 0;
             // Zero frames is refused, and the cap of one billion keeps the cast to int in range.
             if (!parseUnsigned(v, 1000000000ULL, n) || n == 0) {
                 err = "--frames needs a whole number of frames from 1 to 1000000000, got '" + v + "'";
                 return false;
             }
             o.frames = static_cast<int>(n);
             return true;
         }},
        {"--seed",
         [](const std::string& v, LaunchOptions& o, std::string& err) {
             unsigned long long n = 0;
             // Any 32-bit value is a seed, 0 included; hasSeed tells a seed of 0 that was given
             // from no seed at all.
             if (!parseUnsigned(v, 0xFFFFFFFFULL, n)) {
                 err = "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
                 return false;
             }
             o.seed = static_cast<std::uint32_t>(n);
             o.hasSeed = true;
             return true;
         }},
        {"--device",
         [](const std::string& v, LaunchOptions& o, std::string& err) {
             if (DeviceProfile::find(v, o.device)) return true;
             err = "--device must be phone, phone-tall or pad, got '" + v + "'";
             return false;
         }},
        {"--input",
         [](const std::string& v, LaunchOptions& o, std::string& err) {
             // The script file is checked here, so a bad path fails at startup with the message
             // isPlayableFile writes.
             if (!InputScript::isPlayableFile(v, err)) return false;
             o.inputFile = v;
             return true;
         }},
        {"--screenshot",
         [](const std::string& v, LaunchOptions& o, std::string&) { o.screenshotFile = v; return true; }},
        {"--screenshot-at",
         [](const std::string& v, LaunchOptions& o, std::string& err) {
             // The split is at the first colon, so the file part may hold more colons: 120:a:b.png
             // is frame 120 with file a:b.png, while 120: and :a.png are refused.
             const std::size_t colon = v.find(':');
             unsigned long long frame = 0;
             if (colon == std::string::npos || colon + 1 == v.size() ||
                 !parseUnsigned(v.substr(0, colon), 1000000000ULL, frame)) {
                 err = "--screenshot-at needs FRAME:FILE with a frame from 0 to 1000000000, got '" + v + "'";
                 return false;
             }
             LaunchOptions::TimedScreenshot shot{static_cast<long long>(frame), v.substr(colon + 1)};
             auto& shots = o.timedScreenshots;
             // Shots stay sorted by frame, and a second shot for the same frame replaces the
             // first, so 5:a then 5:b leaves just 5:b.
             auto at = std::lower_bound(shots.begin(), shots.end(), shot.frame,
                                        [](const LaunchOptions::TimedScreenshot& s, long long f) { return s.frame < f; });
             if (at != shots.end() && at->frame == shot.frame)
                 *at = shot;
             else
                 shots.insert(at, shot);
             return true;
         }},
        {"--home", [](const std::string& v, LaunchOptions& o, std::string&) { o.homeDir = v; return true; }},
    };
    for (const ValueOption& o : options)
        if (name == o.name) return &o;
    return nullptr;
}

}  // namespace

bool LaunchOptions::parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    LaunchOptions parsed;
    for (int i = 1; i < argc; ++i) {
        // A null argument becomes an empty string, which matches no option name.
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool inlineValue = false;
        std::size_t eq = arg.find('=');
        // Only an argument starting with -- is split, at its first '=', so --home=/a=b gives the
        // value /a=b.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            inlineValue = true;
        }
        if (arg == "--headless" || arg == "--fixed-step") {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            (arg == "--headless" ? parsed.headless : parsed.fixedStep) = true;
            continue;
        }
        const ValueOption* option = findValueOption(arg);
        if (!option) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (!inlineValue) {
            // The next argument is taken as the value whatever it looks like, even one starting
            // with --.
            if (i + 1 >= argc || !argv[i + 1]) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        // An empty value is refused in both forms, e.g. --home= or --home "".
        if (value.empty()) {
            error = arg + " needs a value";
            return false;
        }
        // A repeated option overwrites the earlier value, except --screenshot-at, which keeps one
        // shot per frame.
        if (!option->apply(value, parsed, error)) return false;
    }
    out = parsed;
    return true;
}

std::string LaunchOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--fixed-step] [--input FILE] [--screenshot FILE]"
           " [--screenshot-at N:FILE]... [--home DIR] [--device phone|phone-tall|pad] [--seed N]";
}

void LaunchOptions::applyToEnvironment() const {
    // The variable is overwritten even if already set; SDL reads it when its video starts, so this
    // has to run before that.
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace platform
