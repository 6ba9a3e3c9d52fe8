#pragma once
// Starts the real game binary with its own home and log file, and watches it from outside.
// Header-only, so every e2e test file can use it.
#include "platform/ProcessMemory.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vexmoratest {

// Caps on the waits for the game. The tests run as many at a time as there are cores, twice as many
// on a shared CI machine, on a sanitizer build that draws with the software GL: a start-up of two
// seconds alone takes twenty there, a headless frame a tenth of a second. A wait ends as soon as the
// game gets there, so a generous cap costs nothing; it only turns a hang into a failure with a log.
constexpr double kLoadSeconds = 120;  // launch to "Loading finished", or a run of a few frames to its end
constexpr double kQuitSeconds = 120;  // a quit (signal, window close, refusal) to the exit
// A headless run of `frames` frames to its end.
inline double runSeconds(int frames) { return kLoadSeconds + 0.25 * frames; }

class GameProcess {
public:
    // PROJECT_BUILD_DIR/vexmora/vexmora
    static std::string binaryPath();

    ~GameProcess();
    // Starts the game with `args`; its output goes to logPath. `environment` entries (NAME=value)
    // are set in the game's process after the defaults below, so they win.
    bool start(const std::vector<std::string>& args, const std::string& logPath,
               const std::vector<std::string>& environment = {});
    // Waits for the game to exit; false when it is still running after `seconds` (it is then killed).
    bool wait(double seconds);
    // True once `text` appears in the log, false when the game ends or time runs out first.
    bool waitForLog(const std::string& text, double seconds);
    void sendSignal(int signal);

    // The game's resident memory in KB while it runs; 0 once it has ended.
    long residentKb() const;

    // The running game's process id; -1 once it has ended.
    int pid() const { return m_pid; }
    int exitCode() const { return m_exitCode; }
    bool exitedNormally() const { return m_exitedNormally; }
    std::string log() const;

private:
    int m_pid = -1;
    int m_exitCode = -1;
    bool m_exitedNormally = false;
    std::string m_logPath;
};

inline std::string GameProcess::binaryPath() { return std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora"; }

inline GameProcess::~GameProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

inline bool GameProcess::start(const std::vector<std::string>& args, const std::string& logPath,
                               const std::vector<std::string>& environment) {
    m_logPath = logPath;
    const std::string binary = binaryPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        // LeakSanitizer's tracer can crash at exit beside the GL driver's threads; the unit tests
        // check leaks, these check behaviour.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0:strict_string_checks=1", 1);
        // Tests never reach the maker's real server: with no host the daily check sends nothing.
        ::setenv("VEXMORA_SERVER_HOST", "", 1);
        for (const std::string& entry : environment)
            ::putenv(const_cast<char*>(entry.c_str()));
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    m_pid = pid;
    return true;
}

inline bool GameProcess::wait(double seconds) {
    if (m_pid <= 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (true) {
        const int done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = -1;
    m_exitedNormally = WIFEXITED(status);
    m_exitCode = m_exitedNormally ? WEXITSTATUS(status) : -WTERMSIG(status);
    return true;
}

inline bool GameProcess::waitForLog(const std::string& text, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (log().find(text) != std::string::npos)
            return true;
        if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return log().find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

inline long GameProcess::residentKb() const { return m_pid > 0 ? platform::residentKilobytes(m_pid) : 0; }

inline void GameProcess::sendSignal(int signal) {
    if (m_pid > 0)
        ::kill(m_pid, signal);
}

inline std::string GameProcess::log() const {
    std::ifstream in(m_logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vexmoratest
