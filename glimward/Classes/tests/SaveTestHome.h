/*
 * Makes a unique folder under the test temp dir and points CCFileUtils' documents path at it, so
 * that saves made during a test land there. The destructor clears the path and deletes the folder
 * with its contents. The helpers read, write, test and count files by name inside it.
 */
#pragma once
// A fresh Documents folder for one test, given to the file utilities, and removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/CCFileUtils.h"
#include "platform/FileIO.h"

namespace glimward::test {

class SaveTestHome {
public:
    SaveTestHome() {
        std::string pattern = ::testing::TempDir() + "glimward-saves-XXXXXX";
        // mkdtemp replaces the X's in the buffer, so pattern then holds the created folder's name.
        dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
        CCFileUtils::setDocumentsPath(dir_);
    }
    ~SaveTestHome() {
        CCFileUtils::setDocumentsPath("");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
    // How many "<name>.bad-N" files sit beside it.
    int setAside(const std::string& name) const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename().string().rfind(name + ".bad", 0) == 0) ++count;
        return count;
    }
    std::string read(const std::string& name) const {
        std::string bytes;
        // Reads at most kMaxSaveFileBytes.
        platform::readFile(path(name), bytes, platform::kMaxSaveFileBytes);
        return bytes;
    }
    bool write(const std::string& name, const std::string& bytes) const {
        // Written through the same atomic writer the platform layer provides.
        return platform::writeFileAtomically(path(name), bytes);
    }

private:
    std::string dir_;
};

}  // namespace glimward::test
