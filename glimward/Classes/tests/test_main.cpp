// The game's tests run on a data folder of their own: a level's teardown saves the slot, and no test
// may write into the real home of whoever runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string home;
    if (!std::getenv("GLIMWARD_HOME")) {
        std::string pattern = ::testing::TempDir() + "glimward-tests-XXXXXX";
        if (mkdtemp(pattern.data())) {
            home = pattern;
            setenv("GLIMWARD_HOME", home.c_str(), 1);
        }
    }
    const int result = RUN_ALL_TESTS();
    if (!home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
