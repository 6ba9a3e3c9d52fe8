// Morvane in a real X11 window (an Xvfb server of the test's own, skipped where Xvfb is not
// installed): the window manager's close ends the game from play as from the title, the level in
// play is saved as any quit saves it, and the window goes as the close or Escape at the title is
// taken, before the way out's save and the rest of its work. The order is read from the files
// rather than from a clock: the general file is grown large enough that its save takes a second or
// more (longer still on a loaded machine), so a window that goes first is seen gone while the file
// is still as it was at the close, and one that waits is seen gone only after the file changed.
#include "ScriptedPlayer.h"
#include "platform/VirtualDisplay.h"
#include "platform/tests/RealDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstring>

namespace glimward::e2e {
namespace {

// Values the general file carries besides the slots' summaries: the game keeps them and writes
// them back whole at every save of the file.
constexpr int kGeneralFileNotes = 200000;

// Watches the game's window from outside, as a window manager would, and closes it on request.
class WindowWatcher {
public:
    explicit WindowWatcher(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        // A window may go between listing and asking about it: that is no reason to end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~WindowWatcher() {
        if (display_) XCloseDisplay(display_);
    }
    bool connected() const { return display_ != nullptr; }

    // The mapped top-level window of that title; 0 while there is none.
    bool find(const char* title) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return false;
        for (unsigned i = 0; i < count && !window_; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display_, children[i], &name) && name && std::strcmp(name, title) == 0 &&
                XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable) {
                window_ = children[i];
                XSelectInput(display_, window_, StructureNotifyMask);
            }
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return window_ != 0;
    }
    // The close button's message: WM_DELETE_WINDOW.
    void close() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window_, False, NoEventMask, &event);
        XFlush(display_);
    }
    // True once the window has been taken off the screen or destroyed.
    bool gone() {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if ((event.type == UnmapNotify || event.type == DestroyNotify) && event.xany.window == window_) gone_ = true;
        }
        return gone_;
    }

private:
    Display* display_;
    Window window_ = 0;
    bool gone_ = false;
};

bool fileReady(const fs::path& file) {
    std::error_code ignored;
    return fs::file_size(file, ignored) > 0 && !ignored;
}

using FileTimes = std::map<std::string, fs::file_time_type>;

// The saves' times now; a missing file has the earliest time.
FileTimes fileTimes(const fs::path& documents) {
    FileTimes times;
    for (const char* file : {"GameSave_001.dat", "GameManager.dat"}) {
        std::error_code error;
        times[file] = fs::last_write_time(documents / file, error);
    }
    return times;
}

class WindowCloseTest : public ScriptedPlayer {
protected:
    void SetUp() override {
        ScriptedPlayer::SetUp();
        std::string error;
        if (!server_.start(1280, 800, error)) GTEST_SKIP() << error << ": no real X server";
    }

    // A general file as large as a save may be, so that writing it takes a second or more.
    void growTheGeneralFile() {
        platform::PlistValue notes = platform::PlistValue::dict();
        for (int i = 0; i < kGeneralFileNotes; ++i)
            notes.set("note" + std::to_string(i), platform::PlistValue::string("stone and moss " + std::to_string(i)));
        platform::PlistValue top = platform::PlistValue::dict();
        top.set("savesContainer", std::move(notes));
        platform::PlistValue archive = platform::PlistValue::dict();
        archive.set("$archiver", platform::PlistValue::string("KeyedArchive"));
        archive.set("$version", platform::PlistValue::integer(1));
        archive.set("$top", std::move(top));
        fs::create_directories(documents());
        ASSERT_TRUE(platform::Plist::writeFile((documents() / "GameManager.dat").string(), archive));
    }

    struct WindowRun {
        int exitCode = -1;
        double closedAt = -1;  // seconds since launch: the close sent, or the shot before Escape
        double goneAt = -1;    // the window off the screen
        double exitedAt = -1;  // the process ended
        FileTimes filesAtClose;  // the saves' times when it was closed
        FileTimes filesAtGone;   // and when its window was seen gone
        std::string log;
    };

    // The window went before the way out saved `files`, and the way out did save them, the general
    // file whole.
    void expectGoneBeforeTheSave(const WindowRun& run, const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            std::error_code error;
            EXPECT_TRUE(run.filesAtGone.at(file) == run.filesAtClose.at(file)) << file << " saved before the window went";
            EXPECT_GT(fs::last_write_time(documents() / file, error), run.filesAtClose.at(file)) << file << " not saved";
        }
        platform::PlistValue general;
        ASSERT_TRUE(platform::Plist::readFile((documents() / "GameManager.dat").string(), general));
        EXPECT_TRUE(general.get("$top").get("savesContainer").contains("note" + std::to_string(kGeneralFileNotes - 1)))
            << "the general file was not written back whole";
    }

    // Plays `script` in a window; once `trigger` (a screenshot the script's run keeps) is written,
    // closes the window when `closeWindow`, else only starts the clock (the script ends the game).
    WindowRun runInWindow(const std::string& name, const Script& script, const Shot& trigger, bool closeWindow) {
        const fs::path scriptFile = dir_ / (name + ".txt");
        std::ofstream(scriptFile) << script.text();
        const fs::path shot = shotFile(name, trigger.name);
        // Frames wait for the loaders, so the script reaches play however long the level takes to load.
        const std::vector<std::string> args{GLIMWARD_BINARY, "--seed", std::to_string(kSeed), "--home", home().string(),
                                            "--input", scriptFile.string(), "--frames", "100000", "--fixed-step",
                                            "--screenshot-at=" + std::to_string(trigger.frame) + ":" + shot.string()};
        WindowRun result;
        WindowWatcher watcher(server_.name());
        EXPECT_TRUE(watcher.connected());
        bool found = false;
        auto poll = [&](int pid, double seconds) {
            if (!watcher.connected()) return;
            if (!found) found = watcher.find("Morvane");
            if (found && result.closedAt < 0 && fileReady(shot)) {
                result.closedAt = seconds;
                result.filesAtClose = fileTimes(documents());
                if (closeWindow) watcher.close();
            }
            if (found && result.goneAt < 0 && watcher.gone()) {
                result.goneAt = seconds;
                result.filesAtGone = fileTimes(documents());
            }
            (void)pid;
        };
        setenv("DISPLAY", server_.name().c_str(), 1);
        setenv(kSessionBusVariable, kNoSessionBus, 1);
        unsetenv("SDL_VIDEODRIVER");
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        const fs::path logFile = dir_ / (name + ".log");
        const platform::ChildRun child = platform::runChild(args, logFile.string(), poll, maxSeconds_);
        result.exitCode = child.status;
        result.exitedAt = child.seconds;
        std::printf("%s: closed at %.3f s, window gone at %.3f s, process ended at %.3f s\n", name.c_str(),
                    result.closedAt, result.goneAt, result.exitedAt);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        result.log = text.str();
        return result;
    }

    platform::VirtualDisplay server_;
};

TEST_F(WindowCloseTest, ClosingTheWindowInPlayQuitsSavingTheLevelAfterTheWindowHasGone) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelShortWalk.plist"}});
    growTheGeneralFile();
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.hold(1200, "Right", 40);
    const WindowRun run = runInWindow("closeInPlay", script, {1300, "inPlay"}, true);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_GE(run.closedAt, 0) << "the game never reached play in its window\n" << run.log;
    ASSERT_GE(run.goneAt, 0) << "the window never went away\n" << run.log;
    // The quit saved as any quit does, the slot and the general file, once the window had gone.
    expectGoneBeforeTheSave(run, {"GameSave_001.dat", "GameManager.dat"});
}

TEST_F(WindowCloseTest, TheWindowGoesBeforeTheSaveWhenClosedAtTheTitleOrWhenEscapeEndsTheGame) {
    // At the title no slot is loaded: the way out saves the general file alone.
    for (const bool closeWindow : {true, false}) {
        const std::string name = closeWindow ? "closeAtTitle" : "escapeAtTitle";
        SCOPED_TRACE(name);
        fs::remove_all(home());
        growTheGeneralFile();
        Script script;
        if (!closeWindow) script.back(401);
        const WindowRun run = runInWindow(name, script, {400, "title"}, closeWindow);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        ASSERT_GE(run.goneAt, 0) << "the window never went away\n" << run.log;
        expectGoneBeforeTheSave(run, {"GameManager.dat"});
    }
}

}  // namespace
}  // namespace glimward::e2e
