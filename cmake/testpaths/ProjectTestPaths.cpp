/*
 * Resolves folder names for a test executable at run time. The first call reads NAME=value lines
 * from <executable>.paths beside the running binary into a map kept for the whole process. Each
 * lookup returns a pointer into that map, valid until exit, and an unknown name ends the process.
 */
#include "ProjectTestPaths.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace project_test {
namespace {

std::string pathsFile() {
    char exe[PATH_MAX];
    // readlink does not add a terminator, so the length it returns bounds the copied string.
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // On failure the file name is empty, nothing is read, and every lookup ends the run.
    if (length <= 0) return {};
    return std::string(exe, static_cast<size_t>(length)) + ".paths";
}

// NAME=value lines, written by CMake beside the executable at configure time.
std::map<std::string, std::string> readPaths(const std::string& file) {
    std::map<std::string, std::string> paths;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        // Lines without '=' or with an empty name are skipped; the split is at the first '=', so
        // values may contain '='.
        if (equals != std::string::npos && equals > 0) paths[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return paths;
}

}  // namespace

const char* testPath(const char* name) {
    // Function-local statics: the file is read once, on the first call.
    static const std::string file = pathsFile();
    static const std::map<std::string, std::string> paths = readPaths(file);
    const auto found = paths.find(name);
    if (found == paths.end()) {
        std::fprintf(stderr, "no %s in %s: run the test from the build folder CMake configured\n", name,
                     file.empty() ? "<test executable>.paths" : file.c_str());
        std::exit(EXIT_FAILURE);
    }
    return found->second.c_str();
}

}  // namespace project_test
