#pragma once
// Temporary folders, file writing and log capture for the file, image and store tests.
#include "platform/Log.h"
#include "platform/LogCapture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(const std::string& label) {
        static std::atomic<int> counter{0};
        path_ = std::string(TEST_BINARY_DIR) + "/tmp-" + label + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Creates parent folders as needed.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string full = *this / name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::string path_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects log lines while alive and keeps them off standard error.
using LogCapture = platform::LogCapture;

}  // namespace testsupport
