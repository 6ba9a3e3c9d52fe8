/*
 * Works out a game's data folders from --home, environment variables and the executable's
 * location, and supplies the path helpers used with them. resolve only computes paths; each call
 * to documents() or library() runs makeDirectories on that folder again.
 */
#include "DataFolders.h"

#include "Log.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string envOrEmpty(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ensureFolder(const std::string& path) {
    if (!makeDirectories(path)) logLine("platform: cannot create folder " + path + ": " + std::strerror(errno));
}

}  // namespace

bool isSafeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // The loop also visits the empty piece after a trailing slash, and it rejects only a piece
    // that is exactly "..": "a/../b" fails, while "a/..b" and "a/b/" pass.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (name.compare(start, slash - start, "..") == 0) return false;
        start = slash + 1;
    }
    return true;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::size_t pos = 0;
    // Searching from pos + 1 skips a leading slash, so "/a/b/c" makes "/a" and then "/a/b", never
    // the root. EEXIST is let through, and the final isDirectory check still rejects a plain file
    // of that name.
    while ((pos = path.find('/', pos + 1)) != std::string::npos) {
        std::string part = path.substr(0, pos);
        if (!isDirectory(part) && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (!isDirectory(path) && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return isDirectory(path);
}

std::string executableDirectory() {
    char buf[4096];
    // readlink does not end its text with a null, so only the n bytes it reports are used.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return std::string();
    std::string exe(buf, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

DataFolders DataFolders::resolve(const std::string& game, const std::string& homeOverride) {
    DataFolders f;
    const std::string gameUpper = upper(game);
    std::string root = homeOverride;
    if (root.empty()) root = envOrEmpty(gameUpper + "_HOME");
    // Example: game "vexmora" with no override, no VEXMORA_HOME, no absolute XDG_DATA_HOME and
    // HOME=/home/u gives /home/u/.local/share/vexmora.
    if (root.empty()) {
        std::string data = envOrEmpty("XDG_DATA_HOME");
        // The base directory spec says a relative XDG path is invalid and must be ignored.
        if (data.empty() || data[0] != '/') {
            std::string home = envOrEmpty("HOME");
            data = joinPath(home.empty() ? std::string("/tmp") : home, ".local/share");
        }
        root = joinPath(data, game);
    }
    f.root_ = root;
    f.documents_ = joinPath(root, "Documents");
    f.library_ = joinPath(root, "Library");
    f.bundle_ = envOrEmpty(gameUpper + "_BUNDLE");
    // When the executable's folder cannot be found, joinPath returns just "<game>-bundle", a path
    // relative to the working directory.
    if (f.bundle_.empty()) f.bundle_ = joinPath(executableDirectory(), game + "-bundle");
    return f;
}

const std::string& DataFolders::documents() const {
    ensureFolder(documents_);
    return documents_;
}

const std::string& DataFolders::library() const {
    ensureFolder(library_);
    return library_;
}

}  // namespace platform
