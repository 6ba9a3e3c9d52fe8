/*
 * Opens http, https and mailto URLs by starting xdg-open, found on PATH, as a child process and
 * reaping it on a detached thread; isAcceptedUrl screens each URL first.
 */
#include "UrlOpener.h"

#include "Log.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::string findInPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::string();
    std::string all(path);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        // Empty PATH entries are skipped rather than read as the current directory; the first
        // executable match wins.
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

}  // namespace

bool isAcceptedUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    if (startsWithNoCase(url, "http://")) return url.size() > 7;
    if (startsWithNoCase(url, "https://")) return url.size() > 8;
    if (startsWithNoCase(url, "mailto:")) return url.size() > 7;
    return false;
}

bool openUrl(const std::string& url) {
    if (!isAcceptedUrl(url)) {
        logLine("platform: refused to open URL '" + url + "' (only http, https and mailto are opened)");
        return false;
    }
    std::string opener = findInPath("xdg-open");
    if (opener.empty()) {
        logLine("platform: open URL " + url + " (xdg-open not found)");
        // No opener still counts as success: the URL is logged and the call returns true.
        return true;
    }
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The URL goes as one argument with no shell; posix_spawn returns its error number instead of
    // setting errno, hence strerror(rc).
    int rc = ::posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logLine("platform: cannot start xdg-open for " + url + ": " + std::strerror(rc));
        return false;
    }
    // Reaped in the background so the game never waits on a browser.
    std::thread([pid] {
        int status = 0;
        // waitpid is retried while interrupted, so the finished child does not linger unreaped.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    logLine("platform: opened URL " + url);
    return true;
}

}  // namespace platform
