#pragma once
// The generated bundle with other folders' files beside its own, in a temporary folder of links
// that a test may also write into; a file of a later folder takes the place of one of its name.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace glimward::test {

class TestBundle {
public:
    explicit TestBundle(const std::vector<std::filesystem::path>& extra = {}) {
        char pattern[] = "/tmp/glimward-levels-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::vector<std::filesystem::path> sources{std::filesystem::path(GLIMWARD_BUNDLE_DIR)};
        sources.insert(sources.end(), extra.begin(), extra.end());
        for (const std::filesystem::path& source : sources) {
            for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(source)) {
                std::filesystem::remove(dir_ / entry.path().filename());
                std::filesystem::create_symlink(entry.path(), dir_ / entry.path().filename());
            }
        }
    }
    ~TestBundle() { std::filesystem::remove_all(dir_); }
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    std::string path() const { return dir_.string(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace glimward::test
