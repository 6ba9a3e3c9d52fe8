/*
 * Exercises GManager's encrypted save file through ScoreManager, whose hooks store a score and a
 * note and count their calls. A save fills a property list via encodeDataTo and encrypts it under
 * the key from VEXMORA_SAVE_KEY, or a default when the setting is unset or empty. The save returns
 * before the file is written, so helpers call finishSaveWrites before reading the disk. A load
 * calls dataLoaded when the file reads, otherwise firstLoad. Undecryptable or oversized files are
 * renamed to numbered .bad- files. Entries that are not regular files, or that fail to read, are
 * left untouched, and that run saves nothing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "GManager.h"
#include "PlatformBridge.h"
#include "GameFolders.h"
#include "PlistDictionary.h"
#include "SaveTestFixture.h"
#include "platform/SaveCipher.h"

namespace {

const char kFile[] = "CCGameManager.dat";

// Saves a score and a note; counts the hooks it sees.
class ScoreManager : public GManager {
public:
    // fileName selects the file in Documents that both save and load use. setup only loads, so a
    // test can save without ever loading.
    ScoreManager() { fileName = kFile; }
    void setup() override { load(); }
    void encodeDataTo(PlistDictionary* document) override {
        ++encodes;
        // With saveFromEncode set this calls save while a save is already running. The base class
        // must drop that inner call, which the encodes count reveals.
        if (saveFromEncode) save();
        document->setIntegerForKey("score", score);
        document->setStringForKey("note", note);
    }
    void dataLoaded(PlistDictionary* document) override {
        ++loads;
        score = document->getIntegerForKey("score");
        note = document->getStringForKey("note");
    }
    // A manager that found no readable file starts from score 0 and an empty note.
    void firstLoad() override {
        ++firstLoads;
        score = 0;
        note.clear();
    }

    int score = 0;
    std::string note;
    int encodes = 0, loads = 0, firstLoads = 0;
    bool saveFromEncode = false;
};

class GManagerTest : public SaveTestFixture {
protected:
    std::string savePath() const { return documents() + "/" + kFile; }
    // Both look at Documents once the saves handed over are written.
    std::string fileBytes(const std::string& path) const {
        // Saves are written on another thread, so without this the read could see an older file or
        // none.
        finishSaveWrites();
        std::string bytes;
        platform::readFile(path, bytes, platform::kMaxSaveFileBytes);
        return bytes;
    }
    // Saves a manager with this score under the current key; the file's bytes.
    std::string saveScore(int score) {
        // A fresh manager saves under whatever key VEXMORA_SAVE_KEY holds at that moment, so
        // callers set the key first and keep these bytes as a known good save.
        ScoreManager good;
        good.score = score;
        good.save();
        return fileBytes(savePath());
    }
    // The kept-aside saves in Documents, in number order.
    std::vector<std::string> asideFiles() const {
        finishSaveWrites();
        std::vector<std::pair<int, std::string>> found;
        for (const auto& entry : std::filesystem::directory_iterator(documents())) {
            const std::string name = entry.path().filename().string();
            const std::string prefix = std::string(kFile) + ".bad-";
            if (name.compare(0, prefix.size(), prefix) == 0)
                found.emplace_back(std::stoi(name.substr(prefix.size())), name);
        }
        // Sorting by the number after .bad- rather than as text puts bad-10 after bad-9 instead of
        // before bad-2.
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (const auto& f : found) names.push_back(f.second);
        return names;
    }
    void writeBytes(const std::string& bytes) {
        // Writes the bytes with no encryption, so tests can plant damaged or foreign content where
        // the manager loads from.
        ASSERT_TRUE(platform::writeFileAtomically(GameFolders::documentsDirectory() + "/" + kFile, bytes));
    }
};

}  // namespace

TEST_F(GManagerTest, FileIsThePlaintextRoundedUpToWholeBlocks) {
    struct Case {
        std::size_t plain, file;
    };
    // The file is the plaintext padded up to the next multiple of 16, and an exact multiple gains
    // one more block. So 0 or 15 bytes give 16, 16 give 32 and 33 give 48.
    for (const Case& c : {Case{0, 16}, {1, 16}, {15, 16}, {16, 32}, {32, 48}, {33, 48}, {48, 64}}) {
        ASSERT_TRUE(writeEncryptedFile(std::string(c.plain, 'x'), kFile));
        EXPECT_EQ(fileBytes(savePath()).size(), c.file) << "plaintext of " << c.plain;
    }
}

TEST_F(GManagerTest, WriteThenReadGivesTheSameBytes) {
    std::string text = "<plist>\tünïcode ✓ & \"quotes\"\n\r</plist>";
    ASSERT_TRUE(writeEncryptedFile(text, kFile));
    EXPECT_EQ(readEncryptedFile(kFile), text);
    EXPECT_NE(fileBytes(savePath()).find("plist"), 0u);
}

TEST_F(GManagerTest, KeyComesFromTheSettingAndIsNeverLogged) {
    const std::string key = "an-overriding-save-key-for-tests";
    setenv("VEXMORA_SAVE_KEY", key.c_str(), 1);
    ScoreManager manager;
    manager.score = 12;
    manager.save();
    std::string plain;
    // Decrypting with the test key shows the save used the setting rather than the default.
    ASSERT_TRUE(platform::SaveCipher::decrypt(fileBytes(savePath()), key, plain));
    EXPECT_NE(plain.find("<integer>12</integer>"), std::string::npos);

    unsetenv("VEXMORA_SAVE_KEY");  // back to the default key: the file no longer reads
    ScoreManager other;
    other.setup();
    EXPECT_EQ(other.firstLoads, 1);
    // Every line logged during the save and the failed load is searched for the key's text.
    for (const std::string& line : logged) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(GManagerTest, SavedStateLoadsBack) {
    ScoreManager manager;
    manager.score = 4321;
    manager.note = "best run";
    manager.save();
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " Saved"));

    ScoreManager loaded;
    loaded.setup();
    EXPECT_EQ(loaded.loads, 1);
    EXPECT_EQ(loaded.firstLoads, 0);
    EXPECT_EQ(loaded.score, 4321);
    EXPECT_EQ(loaded.note, "best run");
    EXPECT_TRUE(loggedContaining("Load iOS"));
    EXPECT_TRUE(loggedContaining(std::string("Loaded ") + kFile));
}

TEST_F(GManagerTest, SavesInQuickSuccessionLeaveTheLastState) {
    // Each save returns before its file is written; a later one replaces any not yet written.
    for (int saves : {1, 2, 40}) {
        ScoreManager manager;
        for (int i = 1; i <= saves; ++i) {
            manager.score = i;
            manager.save();
        }
        ScoreManager loaded;
        loaded.setup();
        // Whether one, two or forty writes were pending, the fresh load must see the last score of
        // the burst.
        EXPECT_EQ(loaded.score, saves) << saves << " saves";
    }
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " Saved"));
    EXPECT_FALSE(loggedContaining("could not be saved"));
}

TEST_F(GManagerTest, NoFileIsAFirstLoadWithNothingSetAside) {
    ScoreManager manager;
    manager.setup();
    EXPECT_EQ(manager.firstLoads, 1);
    EXPECT_TRUE(loggedContaining(std::string("First time loading ") + kFile));
    // A missing file is not damage, so nothing is renamed aside.
    EXPECT_EQ(asideFiles(), std::vector<std::string>{});
}

TEST_F(GManagerTest, UnreadableSaveIsKeptAsideAndTheGameStartsFromDefaults) {
    setenv("VEXMORA_SAVE_KEY", "key-of-this-test", 1);
    const std::string saved = saveScore(99);
    std::string notXml;
    platform::SaveCipher::encrypt("this is not xml <", "key-of-this-test", notXml);
    std::string wrongKey;
    platform::SaveCipher::encrypt("<plist><dict/></plist>", "some other key", wrongKey);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // There are five damaged forms. The file is cut mid-block, or cut by exactly one block so its
    // length still divides by 16. It is encrypted under another key, or decrypts to text that is
    // not XML, or is empty.
    for (const Case& c : {Case{"truncated", saved.substr(0, saved.size() - 5)},
                          {"one block short", saved.substr(0, saved.size() - 16)},
                          {"wrong key", wrongKey},
                          {"not xml", notXml},
                          {"empty", ""}}) {
        ::unlink((savePath() + ".bad-1").c_str());
        // Removing the previous case's aside file first lets every case expect its bytes under
        // .bad-1.
        writeBytes(c.bytes);
        ScoreManager manager;
        manager.setup();
        EXPECT_EQ(manager.firstLoads, 1) << c.name;
        EXPECT_EQ(manager.loads, 0) << c.name;
        EXPECT_EQ(fileBytes(savePath() + ".bad-1"), c.bytes) << c.name;
        // The damaged file was moved, not copied, so no save file exists until the next save.
        EXPECT_FALSE(saveFileExists(kFile)) << c.name;

        // The next save starts a new file and leaves the bad one alone.
        manager.score = 5;
        manager.save();
        EXPECT_EQ(fileBytes(savePath() + ".bad-1"), c.bytes) << c.name;
        EXPECT_NE(readEncryptedFile(kFile).find("<integer>5</integer>"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(loggedContaining("ERROR ALERT"));
}

// The reported loss: a start with another key sets the good save aside, and the next start must
// not overwrite it when it sets the following one aside.
TEST_F(GManagerTest, SuccessiveUnreadableSavesAreAllKeptAndTheFirstStaysRecoverable) {
    setenv("VEXMORA_SAVE_KEY", "the-players-key", 1);
    const std::string progress = saveScore(77);

    // Each start under a new key cannot read the file the previous start saved. It sets that file
    // aside under the next free number, then saves its own defaults under the new key.
    for (const char* key : {"second-key", "third-key"}) {
        setenv("VEXMORA_SAVE_KEY", key, 1);
        ScoreManager manager;
        manager.setup();
        EXPECT_EQ(manager.firstLoads, 1) << key;
        manager.save();
    }
    EXPECT_EQ(asideFiles(), (std::vector<std::string>{"CCGameManager.dat.bad-1", "CCGameManager.dat.bad-2"}));
    EXPECT_EQ(fileBytes(savePath() + ".bad-1"), progress);
    std::string plain;
    // The kept bytes still decrypt with the original key, so the score of 77 stays recoverable.
    ASSERT_TRUE(platform::SaveCipher::decrypt(progress, "the-players-key", plain));
    EXPECT_NE(plain.find("<integer>77</integer>"), std::string::npos);
}

TEST_F(GManagerTest, OnlyTheNewestKeptAsideSavesStay) {
    // With kKeptAsideSaves + 2 damaged starts, numbering keeps rising and only the newest
    // kKeptAsideSaves files stay. .bad-1 and .bad-2 are removed, and .bad-3 through
    // .bad-(kKeptAsideSaves + 2) remain.
    for (int i = 1; i <= kKeptAsideSaves + 2; ++i) {
        writeBytes("damaged " + std::to_string(i));
        ScoreManager manager;
        manager.setup();
    }
    std::vector<std::string> expected;
    for (int n = 3; n <= kKeptAsideSaves + 2; ++n) expected.push_back(std::string(kFile) + ".bad-" + std::to_string(n));
    EXPECT_EQ(asideFiles(), expected);
    EXPECT_EQ(fileBytes(savePath() + ".bad-" + std::to_string(kKeptAsideSaves + 2)),
              "damaged " + std::to_string(kKeptAsideSaves + 2));
}

TEST_F(GManagerTest, EmptySaveKeyIsRefusedAndTheDefaultKeyIsUsed) {
    ScoreManager manager;
    manager.score = 31;
    manager.save();
    // The empty setting behaves like no setting. The save made under the default key still loads,
    // the next save is also under the default key, and a later start with the setting unset reads
    // it with nothing set aside.
    setenv("VEXMORA_SAVE_KEY", "", 1);
    ScoreManager withEmptyKey;
    withEmptyKey.setup();
    EXPECT_EQ(withEmptyKey.score, 31);
    EXPECT_TRUE(loggedContaining("The saveKey setting is empty; the default save key is used"));
    withEmptyKey.save();
    unsetenv("VEXMORA_SAVE_KEY");
    ScoreManager later;
    later.setup();
    EXPECT_EQ(later.score, 31);
    EXPECT_EQ(asideFiles(), std::vector<std::string>{});
}

// Not a file the game can read whole: left exactly where and as it is, nothing saved over it, and
// the game goes on from defaults, saying so. A file too large to be a save is set aside instead.
TEST_F(GManagerTest, SaveThatIsNoReadableFileIsLeftAloneWithinASecond) {
    // A good save moved out of Documents serves as the symbolic link's target, so the end of the
    // test can confirm nothing was written through the link.
    const std::string elsewhere = home + "/elsewhere.dat";
    saveScore(8);
    ASSERT_EQ(::rename(savePath().c_str(), elsewhere.c_str()), 0);
    const std::string linkedProgress = fileBytes(elsewhere);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* logged;
    };
    // The one-second bound covers the FIFO, whose open for reading blocks until a writer appears,
    // and /dev/zero, which never reaches an end of file.
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "it is not a regular file"},
        {"folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, "it is a folder"},
        {"symbolic link", [&](const std::string& p) { ::symlink(elsewhere.c_str(), p.c_str()); },
         "it is a symbolic link"},
        {"link to a device", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }, "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        logged.clear();
        c.make(savePath());
        // lstat describes the entry itself, not a link's target, so equal inode and mode show the
        // entry was neither replaced nor changed.
        struct stat before {};
        ASSERT_EQ(::lstat(savePath().c_str(), &before), 0) << c.name;
        auto started = std::chrono::steady_clock::now();
        ScoreManager manager;
        manager.setup();
        manager.score = 9;
        manager.save();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0) << c.name;
        EXPECT_EQ(manager.firstLoads, 1) << c.name;
        EXPECT_TRUE(loggedContaining(c.logged)) << c.name;
        EXPECT_TRUE(loggedContaining("left as it is; progress is not being saved")) << c.name;
        struct stat after {};
        ASSERT_EQ(::lstat(savePath().c_str(), &after), 0) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        EXPECT_EQ(asideFiles(), std::vector<std::string>{}) << c.name;
        // Removed so the next kind can be created at the same path.
        std::filesystem::remove(savePath());
    }
    EXPECT_EQ(fileBytes(elsewhere), linkedProgress);

    // 64 GB that take no disk: refused by its size at once (read whole, far longer than a second, or a
    // failed allocation), and set aside like a damaged save.
    {
        int fd = ::open(savePath().c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // 64LL << 30 is 64 GiB. ftruncate gives the file that length without writing any data.
        ASSERT_EQ(::ftruncate(fd, 64LL << 30), 0);
        ::close(fd);
    }
    logged.clear();
    auto started = std::chrono::steady_clock::now();
    ScoreManager manager;
    manager.setup();
    manager.save();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
    EXPECT_TRUE(loggedContaining("it is larger than"));
    // Unlike the entries above, an oversized regular file is set aside as .bad-1, and the save
    // that follows goes ahead.
    EXPECT_EQ(asideFiles(), std::vector<std::string>{"CCGameManager.dat.bad-1"});
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " Saved"));
}

// Read errors of a real file: the fault may pass, so the file stays exactly as it was and the run
// saves nothing. Each runs in a child, which can lose its permissions or see a failing file.
TEST_F(GManagerTest, PermissionAndInputOutputErrorsLeaveTheSaveUntouched) {
    const std::string progress = saveScore(64);

    struct Case {
        const char* name;
        std::function<bool()> breakReading;  // in the child; false when this machine cannot
        const char* logged;
    };
    const std::string path = savePath();
    // Root ignores file permissions, so as root the child gives up root by switching to another
    // user id; otherwise it removes every permission from the save. The second case unshares the
    // mount namespace and makes mounts private, so the bind mount over the save path affects only
    // the child.
    const Case cases[] = {
        {"permission denied", [&] { return ::geteuid() == 0 ? ::setuid(65534) == 0 : ::chmod(path.c_str(), 0) == 0; },
         "Permission denied"},
        {"input/output error",
         [&] {
             // The kernel's own memory file fails every read at offset 0 with EIO.
             return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("/proc/self/mem", path.c_str(), nullptr, MS_BIND, nullptr) == 0;
         },
         "Input/output error"},
    };
    for (const Case& c : cases) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child exits with 2 when this machine cannot cause the failure, 1 when the log or
            // save behaved wrongly, and 0 when all held. _exit skips the test framework's teardown
            // in the copy.
            if (!c.breakReading()) ::_exit(2);
            logged.clear();
            ScoreManager manager;
            manager.setup();
            manager.score = 1;
            manager.save();
            bool ok = manager.firstLoads == 1 && loggedContaining(c.logged) &&
                      loggedContaining("left as it is; progress is not being saved") &&
                      !loggedContaining(std::string(kFile) + " Saved");
            ::_exit(ok ? 0 : 1);
        }
        // The parent waits, then restores the file's mode, because a chmod in the child changed
        // the file itself.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::chmod(path.c_str(), 0600);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        if (WEXITSTATUS(status) == 2) {
            std::printf("[ skipped  ] %s: this machine cannot produce it\n", c.name);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": not logged as expected, or saved over";
        // After each child the file must still be the good save byte for byte, with nothing set
        // aside.
        EXPECT_EQ(fileBytes(path), progress) << c.name;
        EXPECT_EQ(asideFiles(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(GManagerTest, SaveFromInsideTheEncodeHookIsIgnored) {
    ScoreManager manager;
    manager.saveFromEncode = true;
    // save calls encodeDataTo, which calls save again. The inner call must not reach encodeDataTo
    // a second time.
    manager.save();
    EXPECT_EQ(manager.encodes, 1);
    manager.save();  // the guard was cleared: a later save runs
    EXPECT_EQ(manager.encodes, 2);
}

TEST_F(GManagerTest, FailedWriteIsLoggedAsAFailureAndKeepsThePreviousSave) {
    // A file-size limit makes the write fail, even for root.
    auto saveAgainstALimit = [](ScoreManager& manager) {
        // The limit drops to 64 bytes and SIGXFSZ is ignored, so an oversized write fails with an
        // error instead of killing the process. The 4096-byte note makes every such save exceed
        // the limit.
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = saved;
        tight.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        manager.note = std::string(4096, 'x');
        manager.save();
        finishSaveWrites();  // the write happens within the limit
        ::setrlimit(RLIMIT_FSIZE, &saved);
    };
    ScoreManager manager;
    saveAgainstALimit(manager);
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " could not be saved"));
    EXPECT_FALSE(loggedContaining("previous save is kept")) << "there was none";

    manager.note.clear();
    manager.score = 1;
    manager.save();
    // A small save with no limit in force provides the previous file that the failed save must
    // leave in place.
    const std::string previous = fileBytes(savePath());
    logged.clear();
    manager.score = 2;
    saveAgainstALimit(manager);
    EXPECT_FALSE(loggedContaining(std::string(kFile) + " Saved"));
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " could not be saved; the previous save is kept"));
    EXPECT_EQ(fileBytes(savePath()), previous);
    // With the limit restored, the same manager saves normally, so one failed write does not block
    // later ones.
    manager.save();
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " Saved"));
}

// A child saves two different states over and over; it is killed at random moments. Whatever
// moment it dies at, the file on disk reads back whole as one of the two.
TEST_F(GManagerTest, KilledWhileSavingLeavesOldOrNewSave) {
    ScoreManager first;
    first.score = 1;
    first.note = "small";
    // The two states differ greatly in size, so a part-written file would match neither plaintext.
    first.save();
    const std::string small = readEncryptedFile(kFile);
    const std::string bigNote(64 * 1024, 'n');
    ScoreManager second;
    second.score = 2;
    second.note = bigNote;
    second.save();
    const std::string big = readEncryptedFile(kFile);
    ASSERT_FALSE(small.empty());
    ASSERT_FALSE(big.empty());
    // No writer thread is left to be copied half-alive into the children; each starts its own.
    finishSaveWrites();

    // A fixed seed gives the same kill delays, between 0 and 30 ms, on every run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child logs nothing and alternates the two states in an endless loop until
            // SIGKILL arrives.
            platform::setLogSink(nullptr);
            ScoreManager writer;
            for (int i = 0;; ++i) {
                writer.score = i % 2 + 1;
                writer.note = i % 2 ? bigNote : "small";
                writer.save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Whenever the child died, the file must decrypt to exactly one of the two whole
        // plaintexts.
        std::string text = readEncryptedFile(kFile);
        ASSERT_TRUE(text == small || text == big) << "round " << round << " read " << text.size() << " bytes";
    }
}
