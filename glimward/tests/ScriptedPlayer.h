#pragma once
// What the scripted players share: a folder of their own in the build tree (the home, the scripts,
// every run's log and its screenshots stay there after the test), a bundle that is the real one
// with some files replaced by test levels, timed scripts written in the play screen's points, and
// the real binary run headless with a fixed seed and a fixed step: every frame is a sixtieth of a
// second of play whatever the machine's load, and frames wait for the loader threads, so a script's
// frame numbers land on the same moments of play on a slow machine as on a fast one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/FileIO.h"
#include "platform/Image.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

namespace glimward::e2e {

namespace fs = std::filesystem;

// A point of the landscape play screen (480 x 320), origin at the bottom left as the game lays out.
struct ScreenPoint {
    float x, y;
};

// Where a new player taps on the way in: the title's play button, the top save slot, level 1 on the
// map, and the loading screen's "touch to continue".
constexpr ScreenPoint kPlay{240, 85}, kTopSlot{240, 215}, kLevelOne{90, 100}, kContinue{240, 160};

// A timed script in screen points and key names (see platform/InputScript.h).
class Script {
public:
    Script& tap(int frame, ScreenPoint p, int hold = 5) {
        return touch(frame, "down", p).touch(frame + hold, "up", p);
    }
    // A drag in `steps` moves, one every other frame, then `still` more moves on the spot.
    Script& drag(int frame, ScreenPoint from, ScreenPoint to, int steps = 8, int still = 0) {
        touch(frame, "down", from);
        for (int i = 1; i <= steps + still; ++i) {
            const int done = std::min(i, steps);
            touch(frame + 2 * i, "move",
                  ScreenPoint{from.x + (to.x - from.x) * done / steps, from.y + (to.y - from.y) * done / steps});
        }
        return touch(frame + 2 * (steps + still) + 2, "up", to);
    }
    Script& press(int frame, const std::string& key) { return line(frame, "press " + key); }
    Script& release(int frame, const std::string& key) { return line(frame, "release " + key); }
    // The key held from `frame` for `frames` frames.
    Script& hold(int frame, const std::string& key, int frames) { return press(frame, key).release(frame + frames, key); }
    Script& back(int frame) { return line(frame, "key back"); }
    Script& enter(int frame) { return line(frame, "key return"); }
    Script& type(int frame, const std::string& text) { return line(frame, "text \"" + text + "\""); }
    // Lines already in the script format, each ending in a newline.
    Script& lines(const std::string& text) {
        text_ += text;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    // The view counts from its portrait top left: view x is the screen's height above the bottom.
    Script& touch(int frame, const char* kind, ScreenPoint p) {
        return line(frame, std::string(kind) + " " + std::to_string(p.y) + " " + std::to_string(p.x));
    }
    Script& line(int frame, const std::string& event) {
        text_ += std::to_string(frame) + " " + event + "\n";
        return *this;
    }
    std::string text_;
};

struct Shot {
    int frame;
    std::string name;
};

struct PlayerRun {
    int exitCode = -1;  // -1: killed or did not start
    std::string log;
};

class ScriptedPlayer : public ::testing::Test {
protected:
    static constexpr int kSeed = 7;
    // A run still going after this is taken for hung: minutes of play on a loaded machine fit, and
    // a hung run is killed inside the end-to-end tests' ctest timeout (900 s) with its log shown.
    static constexpr double kMaxSeconds = 840;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(TEST_BINARY_DIR) / (std::string("e2e_") + info->test_suite_name() + "_" + info->name());
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        fs::create_directories(dir_);
    }

    // A bundle of the real files with `replaced` (bundle name -> file) in place of theirs.
    void useBundleWith(const std::map<std::string, fs::path>& replaced) {
        bundle_ = dir_ / "bundle";
        fs::create_directories(bundle_);
        for (const auto& entry : fs::directory_iterator(GLIMWARD_BUNDLE_DIR))
            if (!replaced.count(entry.path().filename().string()))
                fs::create_symlink(entry.path(), bundle_ / entry.path().filename());
        for (const auto& [name, file] : replaced) fs::copy_file(file, bundle_ / name);
    }

    // Plays `script` for `frames` frames on the home as it stands, keeping `shots` as
    // <dir>/<name>_<shot>.png and the log as <dir>/<name>.log.
    PlayerRun run(const std::string& name, const Script& script, int frames, const std::vector<Shot>& shots = {},
                  const std::vector<std::string>& extraArgs = {}) {
        const fs::path scriptFile = dir_ / (name + ".txt");
        std::ofstream(scriptFile) << script.text();
        std::vector<std::string> args{GLIMWARD_BINARY, "--headless", "--seed", std::to_string(kSeed),
                                      "--home", home().string(), "--frames", std::to_string(frames),
                                      "--input", scriptFile.string()};
        if (std::find(extraArgs.begin(), extraArgs.end(), "--fixed-step") == extraArgs.end())
            args.push_back("--fixed-step");
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        for (const Shot& shot : shots)
            args.push_back("--screenshot-at=" + std::to_string(shot.frame) + ":" + shotFile(name, shot.name).string());
        PlayerRun result = launch(args, dir_ / (name + ".log"));
        EXPECT_EQ(result.exitCode, 0) << name << "\n" << result.log;
        return result;
    }

    fs::path home() const { return dir_ / "home"; }
    fs::path documents() const { return home() / "Documents"; }
    fs::path shotFile(const std::string& run, const std::string& shot) const {
        return dir_ / (run + "_" + shot + ".png");
    }
    const platform::Image& picture(const std::string& run, const std::string& shot) {
        platform::Image& image = pictures_[run + "_" + shot];
        if (image.width == 0) EXPECT_TRUE(image.loadPng(shotFile(run, shot).string())) << run << " " << shot;
        return image;
    }
    // The colour at a screen point; black when the picture is missing.
    const std::uint8_t* pixel(const std::string& run, const std::string& shot, ScreenPoint p) {
        static const std::uint8_t none[4] = {0, 0, 0, 0};
        const platform::Image& image = picture(run, shot);
        const int x = static_cast<int>(p.x * 2), y = static_cast<int>((320 - p.y) * 2);
        if (image.width == 0 || x < 0 || y < 0 || x >= image.width || y >= image.height) return none;
        return image.pixel(x, y);
    }
    // Whether a pixel of the box (screen points, corners in any order) passes the test.
    template <class Test>
    bool anyPixel(const std::string& run, const std::string& shot, ScreenPoint a, ScreenPoint b, Test test) {
        for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += 0.5f)
            for (float x = std::min(a.x, b.x); x <= std::max(a.x, b.x); x += 0.5f)
                if (test(pixel(run, shot, ScreenPoint{x, y}))) return true;
        return false;
    }
    // Mean difference per channel of two pictures over a box of screen points: near 0 for the same screen.
    double difference(const std::string& runA, const std::string& shotA, const std::string& runB,
                      const std::string& shotB, ScreenPoint a, ScreenPoint b) {
        double total = 0;
        int count = 0;
        for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += 2)
            for (float x = std::min(a.x, b.x); x <= std::max(a.x, b.x); x += 2) {
                const std::uint8_t* p = pixel(runA, shotA, ScreenPoint{x, y});
                const std::uint8_t* q = pixel(runB, shotB, ScreenPoint{x, y});
                for (int c = 0; c < 3; ++c) total += std::abs(p[c] - q[c]);
                count += 3;
            }
        return count ? total / count : 255;
    }

    // A save slot's keyed archive ("GameSave_00N.dat" is written in the clear); null value when unreadable.
    platform::PlistValue slot(int number) const {
        char name[32];
        std::snprintf(name, sizeof name, "GameSave_%03d.dat", number);
        platform::PlistValue archive;
        if (!platform::Plist::readFile((documents() / name).string(), archive)) return platform::PlistValue();
        return archive;
    }

    fs::path dir_;
    fs::path bundle_;
    double maxSeconds_ = kMaxSeconds;

private:
    PlayerRun launch(const std::vector<std::string>& args, const fs::path& logFile) {
        // The system libraries' leaks at exit are no concern of these players.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!bundle_.empty()) setenv("GLIMWARD_BUNDLE", bundle_.c_str(), 1);
        PlayerRun result;
        result.exitCode = platform::runChild(args, logFile.string(), {}, maxSeconds_).status;
        if (!bundle_.empty()) unsetenv("GLIMWARD_BUNDLE");
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        result.log = text.str();
        return result;
    }

    std::map<std::string, platform::Image> pictures_;
};

inline bool isBlue(const std::uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1]; }
inline bool isRed(const std::uint8_t* p) { return p[0] > p[2] + 40 && p[0] > p[1] + 40; }
inline bool isGreen(const std::uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; }
inline bool isGold(const std::uint8_t* p) { return p[0] > 200 && p[1] > 140 && p[2] < 120; }
inline bool isWhite(const std::uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }
inline bool isBlack(const std::uint8_t* p) { return p[0] < 10 && p[1] < 10 && p[2] < 10; }

}  // namespace glimward::e2e
