// Level objects, actors and screens reach the level through PlayWorld; only the files listed here
// may still include the play layer itself, each for a reason the interface cannot serve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kMayIncludePlayLayer = {
    "actors/PlayerCombat.cpp",         // death hands the layer's own reset to its fade
    "menus/PauseLayer.cpp",            // restart hands the layer's own reset to its fade
    "shell/AppDelegate.cpp",           // the application seeds level loads
    "shell/EndLevelLayer.cpp",         // restart hands the layer's own reset to its fade
    "shell/MenuSceneBackground.cpp",   // the menus share the layer's sheet freeing and backdrop
    "triggers/TriggerGuide.cpp",       // a stored call to the layer after the text's time
    "triggers/TriggerKindRows.cpp",    // the level factory's rows, part of loading
};

std::set<std::string> filesIncludingPlayLayer(const fs::path& classes) {
    const std::regex include(R"(^\s*#\s*include\s*"([^"]*/)?PlayLayer\.h")");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = entry.path().lexically_relative(classes).generic_string();
        if (relative.rfind("play/", 0) == 0 || relative.rfind("tests/", 0) == 0) continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, include)) {
                found.insert(relative);
                break;
            }
        }
    }
    return found;
}

TEST(Layering, OnlyTheListedFilesOutsidePlayIncludeThePlayLayer) {
    const fs::path classes = fs::path(TEST_SOURCE_DIR).parent_path();
    ASSERT_TRUE(fs::exists(classes / "play" / "PlayWorld.h")) << classes;
    EXPECT_EQ(filesIncludingPlayLayer(classes), kMayIncludePlayLayer);
}

}  // namespace
}  // namespace glimward::test
