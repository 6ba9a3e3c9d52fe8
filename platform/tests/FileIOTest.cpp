/*
 * Tests the file helpers. readFile and readFileBuffer refuse anything but a regular file within a
 * size cap, quickly, setting errno and logging the reason. writeFileAtomically gives a new file
 * the mode asked for but keeps an existing file's mode. setFileAside renames a damaged file with a
 * rising numbered suffix and keeps only the newest few. removeStaleTempFiles deletes only leftover
 * temporary files. Each test works in its own fresh folder under the build directory.
 */
#include "platform/FileIO.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/LogCapture.h"

using platform::LogCapture;

namespace fs = std::filesystem;

namespace {

std::string freshDir(const std::string& name) {
    std::string dir = std::string(TEST_BINARY_DIR) + "/fileio-" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Masking with 07777 drops the file-type bits, so the result compares directly with modes such as
// 0640.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

// Nothing that is not a regular file of a sensible size is read, nothing blocks, and every refusal
// but a missing file is logged with its reason.
TEST(FileRead, RefusesAnythingButASmallRegularFileAtOnce) {
    const std::string dir = freshDir("read");
    const std::size_t cap = 1000;
    writeText(dir + "/ok", std::string(cap, 'x'));
    writeText(dir + "/over", std::string(cap + 1, 'x'));
    ::mkfifo((dir + "/fifo").c_str(), 0600);
    fs::create_directory(dir + "/folder");
    ::symlink("ok", (dir + "/link").c_str());
    ::symlink("/dev/zero", (dir + "/zero").c_str());
    {
        int fd = ::open((dir + "/sparse").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // 64 GB that take no disk: read whole, it would take far longer than the bound below, or fail.
        ASSERT_EQ(::ftruncate(fd, 64LL << 30), 0);
        ::close(fd);
    }
    struct Case {
        std::string path;
        platform::Links links;
        int error;  // 0: read
        const char* logged;
    };
    const Case cases[] = {
        {dir + "/ok", platform::Links::Refuse, 0, ""},
        {dir + "/link", platform::Links::Follow, 0, ""},
        {dir + "/missing", platform::Links::Follow, ENOENT, ""},
        {dir + "/over", platform::Links::Follow, EFBIG, "it is larger than 1000 bytes"},
        {dir + "/sparse", platform::Links::Follow, EFBIG, "it is larger than 1000 bytes"},
        {dir + "/fifo", platform::Links::Follow, EINVAL, "it is not a regular file"},
        {dir + "/zero", platform::Links::Follow, EINVAL, "it is not a regular file"},
        {dir + "/folder", platform::Links::Follow, EISDIR, "it is a folder"},
        {dir + "/link", platform::Links::Refuse, ELOOP, "it is a symbolic link"},
        // The kernel's memory file is regular, and fails every read at offset 0.
        {"/proc/self/mem", platform::Links::Follow, EIO, "Input/output error"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string bytes = "stale";
        auto started = std::chrono::steady_clock::now();
        // errno is cleared so a value left by an earlier call cannot pass the check.
        errno = 0;
        bool read = platform::readFile(c.path, bytes, cap, c.links);
        int error = errno;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0) << c.path;
        // The buffer form answers the same, where links are followed.
        if (c.links == platform::Links::Follow) {
            std::size_t size = 99;
            errno = 0;
            // On failure the buffer is null. For the string built from it to equal the emptied
            // bytes, size must come back 0.
            std::unique_ptr<unsigned char[]> buffer = platform::readFileBuffer(c.path, cap, size);
            EXPECT_EQ(buffer != nullptr, read) << c.path;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.get()), size), bytes) << c.path;
            if (!read) EXPECT_EQ(errno, error) << c.path;
        }
        if (c.error == 0) {
            EXPECT_TRUE(read) << c.path;
            EXPECT_EQ(bytes, std::string(cap, 'x')) << c.path;
            EXPECT_TRUE(log.lines.empty()) << c.path;
            continue;
        }
        EXPECT_FALSE(read) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        // bytes started as "stale", so a failed read must clear it.
        EXPECT_TRUE(bytes.empty()) << c.path;
        if (c.error == ENOENT) {
            EXPECT_TRUE(log.lines.empty()) << "a missing file is often normal";
        } else {
            // With Follow, the buffer form also ran and logged its own refusal, giving two lines.
            // With Refuse, only readFile ran.
            ASSERT_EQ(log.lines.size(), c.links == platform::Links::Follow ? 2u : 1u) << c.path;
            EXPECT_NE(log.lines[0].find(c.path), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        }
    }
}

TEST(AtomicWrite, NewFilesTakeTheModeAskedAndReplacedFilesKeepTheirOwn) {
    const std::string dir = freshDir("modes");
    struct Case {
        const char* name;
        mode_t existing;  // 0: no file before
        mode_t asked;
        mode_t expected;
    };
    // Replacing a 0640 file while asking for 0600 keeps 0640. Replacing a 0600 file while asking
    // for 0644 keeps 0600. Only a file that did not exist before takes the mode asked for.
    for (const Case& c : {Case{"private", 0, 0600, 0600}, {"shared", 0, 0644, 0644}, {"kept", 0640, 0600, 0640},
                          {"kept-private", 0600, 0644, 0600}}) {
        const std::string path = dir + "/" + c.name;
        if (c.existing) {
            writeText(path, "old");
            ::chmod(path.c_str(), c.existing);
        }
        ASSERT_TRUE(platform::writeFileAtomically(path, "new", c.asked)) << c.name;
        EXPECT_EQ(modeOf(path), c.expected) << c.name;
    }
}

TEST(SetAside, NamesNeverRepeatAndOnlyTheNewestStay) {
    const std::string dir = freshDir("aside");
    const std::string path = dir + "/save.dat";
    // A .bad-7 left from an earlier run makes the numbering go on from 8 instead of reusing a
    // number.
    writeText(path + ".bad-7", "earlier run");
    for (int i = 1; i <= 4; ++i) {
        writeText(path, "damaged " + std::to_string(i));
        // Each call returns the new name. With three kept, the fourth call leaves .bad-9 to
        // .bad-11, dropping .bad-7 and .bad-8. That makes .bad-9 the copy of the second damaged
        // file.
        EXPECT_EQ(platform::setFileAside(path, 3), path + ".bad-" + std::to_string(7 + i));
    }
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"save.dat.bad-9", "save.dat.bad-10", "save.dat.bad-11"}));
    std::ifstream kept(path + ".bad-9");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "damaged 2");

    LogCapture log;
    // A missing file gives an empty name and one log line.
    EXPECT_EQ(platform::setFileAside(dir + "/missing.dat", 3), "");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(StaleTempFiles, OnlyUnfinishedWritesOfOurOwnNameAreRemoved) {
    const std::string dir = freshDir("temp");
    // From the expected result, only a base name plus ".tmp-" plus exactly six letters or digits
    // is stale. "short" is five characters, "ab_12c" has an underscore, ".tmp-abcdef" has no base
    // name, and a folder is kept even with a matching name. The two removals make one log line. A
    // missing folder gives 0.
    for (const char* name : {"save.dat.tmp-Ab12Cd", "Settings.plist.tmp-zzzzzz", "save.dat", "save.dat.tmp-short",
                             ".tmp-abcdef", "save.dat.tmp-ab_12c"})
        writeText(dir + "/" + name, "x");
    fs::create_directory(dir + "/folder.tmp-abcdef");
    LogCapture log;
    EXPECT_EQ(platform::removeStaleTempFiles(dir), 2);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"save.dat", "save.dat.tmp-short", ".tmp-abcdef",
                                                   "save.dat.tmp-ab_12c", "folder.tmp-abcdef"}));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(platform::removeStaleTempFiles(dir + "/missing"), 0);
}
