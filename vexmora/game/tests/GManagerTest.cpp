#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "GManager.h"
#include "PlatformBridge.h"
#include "PlatformServices.h"
#include "PlistDictionary.h"
#include "SaveTestFixture.h"
#include "platform/SaveCipher.h"

namespace {

const char kFile[] = "CCGameManager.dat";

// Saves a score and a note; counts the hooks it sees.
class ScoreManager : public GManager {
public:
    ScoreManager() { fileName = kFile; }
    void setup() override { load(); }
    void encodeDataTo(PlistDictionary* document) override {
        ++encodes;
        if (saveFromEncode) save();
        document->setIntegerForKey("score", score);
        document->setStringForKey("note", note);
    }
    void dataLoaded(PlistDictionary* document) override {
        ++loads;
        score = document->getIntegerForKey("score");
        note = document->getStringForKey("note");
    }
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
    std::string fileBytes(const std::string& path) const {
        std::string bytes;
        platform::readFile(path, bytes);
        return bytes;
    }
    void writeBytes(const std::string& bytes) {
        ASSERT_TRUE(platform::writeFileAtomically(PlatformServices::documentsDirectory() + "/" + kFile, bytes));
    }
};

}  // namespace

TEST_F(GManagerTest, FileIsThePlaintextRoundedUpToWholeBlocks) {
    struct Case {
        std::size_t plain, file;
    };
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
    ASSERT_TRUE(platform::SaveCipher::decrypt(fileBytes(savePath()), key, plain));
    EXPECT_NE(plain.find("<integer>12</integer>"), std::string::npos);

    unsetenv("VEXMORA_SAVE_KEY");  // back to the default key: the file no longer reads
    ScoreManager other;
    other.setup();
    EXPECT_EQ(other.firstLoads, 1);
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

TEST_F(GManagerTest, NoFileIsAFirstLoadWithNothingSetAside) {
    ScoreManager manager;
    manager.setup();
    EXPECT_EQ(manager.firstLoads, 1);
    EXPECT_TRUE(loggedContaining(std::string("First time loading ") + kFile));
    struct stat st {};
    EXPECT_NE(::stat((savePath() + ".bad").c_str(), &st), 0);
}

TEST_F(GManagerTest, UnreadableSaveIsKeptAsideAndTheGameStartsFromDefaults) {
    setenv("VEXMORA_SAVE_KEY", "key-of-this-test", 1);
    ScoreManager good;
    good.score = 99;
    good.save();
    const std::string saved = fileBytes(savePath());
    std::string notXml;
    platform::SaveCipher::encrypt("this is not xml <", "key-of-this-test", notXml);
    std::string wrongKey;
    platform::SaveCipher::encrypt("<plist><dict/></plist>", "some other key", wrongKey);

    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"truncated", saved.substr(0, saved.size() - 5)},
                          {"one block short", saved.substr(0, saved.size() - 16)},
                          {"wrong key", wrongKey},
                          {"not xml", notXml},
                          {"empty", ""}}) {
        ::unlink((savePath() + ".bad").c_str());
        writeBytes(c.bytes);
        ScoreManager manager;
        manager.setup();
        EXPECT_EQ(manager.firstLoads, 1) << c.name;
        EXPECT_EQ(manager.loads, 0) << c.name;
        EXPECT_EQ(fileBytes(savePath() + ".bad"), c.bytes) << c.name;
        EXPECT_FALSE(saveFileExists(kFile)) << c.name;

        // The next save starts a new file and leaves the bad one alone.
        manager.score = 5;
        manager.save();
        EXPECT_EQ(fileBytes(savePath() + ".bad"), c.bytes) << c.name;
        EXPECT_NE(readEncryptedFile(kFile).find("<integer>5</integer>"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(loggedContaining("ERROR ALERT"));
}

TEST_F(GManagerTest, SaveFromInsideTheEncodeHookIsIgnored) {
    ScoreManager manager;
    manager.saveFromEncode = true;
    manager.save();
    EXPECT_EQ(manager.encodes, 1);
    manager.save();  // the guard was cleared: a later save runs
    EXPECT_EQ(manager.encodes, 2);
}

TEST_F(GManagerTest, FailedWriteIsLoggedAsAFailureAndKeepsThePreviousSave) {
    ScoreManager manager;
    manager.score = 1;
    manager.save();
    const std::string previous = fileBytes(savePath());
    logged.clear();

    // A file-size limit makes the write fail, even for root.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    manager.score = 2;
    manager.note = std::string(4096, 'x');
    manager.save();
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(loggedContaining(std::string(kFile) + " Saved"));
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " could not be saved"));
    EXPECT_EQ(fileBytes(savePath()), previous);
    manager.save();
    EXPECT_TRUE(loggedContaining(std::string(kFile) + " Saved"));
}

// A child saves two different states over and over; it is killed at random moments. Whatever
// moment it dies at, the file on disk reads back whole as one of the two.
TEST_F(GManagerTest, KilledWhileSavingLeavesOldOrNewSave) {
    ScoreManager first;
    first.score = 1;
    first.note = "small";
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

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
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
        std::string text = readEncryptedFile(kFile);
        ASSERT_TRUE(text == small || text == big) << "round " << round << " read " << text.size() << " bytes";
    }
}
