/*
 * Runs a private Xvfb server. start looks the program up on PATH and spawns it with its display
 * number sent down a pipe. It then reads that number back to name the display. The destructor
 * terminates and reaps the process that start recorded.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

extern char** environ;

namespace platform {
namespace {

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // With no PATH set, only /usr/bin and /bin are searched. Empty entries are skipped.
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

}  // namespace

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

bool VirtualDisplay::start(int width, int height, std::string& error) {
    const std::string program = findProgram("Xvfb");
    if (program.empty()) return error = "Xvfb is not installed (scripts/bootstrap installs it)", false;
    // The server picks a free display and writes its number to a pipe.
    int fds[2];
    if (::pipe(fds) != 0) return error = "no pipe", false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes the child's descriptor 3, which is the one -displayfd 3 names.
    // The server's own output goes to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // -noreset: the server stays up between a test's runs instead of resetting as its last client leaves.
    std::vector<std::string> args{program, "-displayfd", "3", "-screen", "0",
                                  std::to_string(width) + "x" + std::to_string(height) + "x24",
                                  "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return error = "Xvfb cannot be started", false;
    }
    // The pid is recorded before reading, so a server that gives no number is still stopped and
    // reaped by the destructor.
    pid_ = pid;
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return error = "Xvfb gave no display", false;
    name_ = ":" + number;
    return true;
}

}  // namespace platform
