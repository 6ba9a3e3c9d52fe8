/*
 * Tests DataFolders::resolve. It picks a game's data root from an explicit option, then the game's
 * own HOME variable, then XDG_DATA_HOME plus the game name, then HOME/.local/share plus the name.
 * It also tests the game's BUNDLE variable, the creation of Documents and Library on first use,
 * and isSafeRelativeName. ScopedEnv keeps each test's environment changes from leaking into the
 * next test.
 */
#include "platform/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {
// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    // Each call records the value from before it. A null value unsets the variable rather than
    // setting it empty.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // Restoring in reverse means a variable set twice ends with the value saved by its first
        // call.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
            else unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved { std::string name, value; bool had; };
    std::vector<Saved> saved_;
};

bool isDir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

TEST(DataFolders, HomeComesFromOptionThenGameEnvThenXdgThenHome) {
    struct Case { const char* option; const char* gameHome; const char* xdg; const char* home; const char* root; };
    // From these cases, an empty option or empty game variable counts as unset. A trailing slash
    // on XDG_DATA_HOME is dropped. A relative XDG_DATA_HOME is passed over for HOME.
    const Case cases[] = {
        {"/opt/h", "/env/h", "/xdg", "/home/u", "/opt/h"},
        {"", "/env/h", "/xdg", "/home/u", "/env/h"},
        {"", nullptr, "/xdg", "/home/u", "/xdg/vexmora"},
        {"", "", "/xdg/", "/home/u", "/xdg/vexmora"},
        {"", nullptr, "relative", "/home/u", "/home/u/.local/share/vexmora"},
        {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/vexmora"},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("VEXMORA_HOME", c.gameHome);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        platform::DataFolders f = platform::DataFolders::resolve("vexmora", c.option);
        EXPECT_EQ(f.root(), c.root) << c.root;
    }
}

TEST(DataFolders, EachGameReadsItsOwnVariables) {
    ScopedEnv env;
    env.set("VEXMORA_HOME", "/v");
    env.set("GLIMWARD_HOME", "/g");
    env.set("GLIMWARD_BUNDLE", "/bundles/g");
    env.set("VEXMORA_BUNDLE", nullptr);
    platform::DataFolders g = platform::DataFolders::resolve("glimward");
    EXPECT_EQ(g.root(), "/g");
    EXPECT_EQ(g.bundle(), "/bundles/g");
    platform::DataFolders v = platform::DataFolders::resolve("vexmora");
    EXPECT_EQ(v.root(), "/v");
    // With its bundle variable unset, the bundle is a folder named after the game beside the
    // executable. Another game's variable does not count.
    EXPECT_EQ(v.bundle(), platform::executableDirectory() + "/vexmora-bundle");
}

TEST(DataFolders, FoldersAreCreatedWhenFirstAskedFor) {
    const std::string root = std::string(TEST_BINARY_DIR) + "/folders-home/deep";
    // This removes what an earlier run left behind, so the first check can see that no folder
    // exists.
    std::system(("rm -rf '" + std::string(TEST_BINARY_DIR) + "/folders-home'").c_str());
    platform::DataFolders f = platform::DataFolders::resolve("glimward", root);
    // resolve alone creates nothing. documents() and library() create their folders, parents
    // included, when first called.
    EXPECT_FALSE(isDir(root));
    EXPECT_EQ(f.documents(), root + "/Documents");
    EXPECT_EQ(f.library(), root + "/Library");
    EXPECT_TRUE(isDir(root + "/Documents"));
    EXPECT_TRUE(isDir(root + "/Library"));
}

namespace {

TEST(DataFolders, SafeRelativeNamesStayInsideTheirFolder) {
    struct Case { std::string name; bool safe; };
    // A name is refused when it is empty, absolute, has a ".." component or holds a NUL byte. Two
    // dots inside a longer component, as in "a..b" or "..a", are allowed.
    const Case cases[] = {{"shot.png", true}, {"shots/a.jpg", true}, {"a..b.png", true}, {"..a/b", true},
                          {"", false}, {"/etc/passwd", false}, {"..", false}, {"../a.png", false},
                          {"a/../../b", false}, {"a/..", false}, {std::string("a\0b", 3), false}};
    for (const Case& c : cases) EXPECT_EQ(platform::isSafeRelativeName(c.name), c.safe) << c.name;
}

}  // namespace
