/*
 * Tests the background save writer. Saves to one file in quick succession may be replaced before
 * they are written, but the newest always reaches disk. Every distinct file is written, with its
 * outcome reported through a callback. flush, finish and destruction each leave pending saves on
 * disk. Outcomes collects (write number, success) pairs under a mutex, and the tests read them
 * only after flush or destruction.
 */
#include "platform/SaveWriter.h"

#include "platform/FileIO.h"
#include "platform/SaveCipher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using platform::SaveCipher;
using platform::SaveWriter;

namespace {

const char kKey[] = "TestSaveKey-0123";

// Unlike an emptied folder, nothing is removed here; each test unlinks the paths it uses instead.
std::string folder(const std::string& name) {
    const std::string dir = std::string(TEST_BINARY_DIR) + "/" + name;
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

// The file's text, or "<missing>".
std::string savedText(const std::string& path) {
    // stat first, because readEncryptedFile also returns "" for a missing file, and the tests must
    // tell no file apart from unreadable text.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return "<missing>";
    return SaveCipher::readEncryptedFile(path, kKey);
}

// The texts a file was handed, and what each write reported.
struct Outcomes {
    std::mutex mutex;
    std::vector<std::pair<int, bool>> reported;  // (which write, written)
    // Each write gets its own callback tagged with its index, so reports can be matched to writes
    // and their order checked.
    SaveWriter::Done forWrite(int which) {
        return [this, which](bool written) {
            std::lock_guard<std::mutex> lock(mutex);
            reported.emplace_back(which, written);
        };
    }
};

}  // namespace

TEST(SaveWriter, TheLastStateHandedOverIsTheOneOnDisk) {
    // Saves in quick succession: some are replaced before the writer reaches them, none lands
    // after a newer one, and the newest is always written and reported.
    const std::string dir = folder("savewriter-last");
    // Counts 1, 2 and 20 cover a lone write, one possible replacement, and a burst in which most
    // writes may be skipped.
    for (int count : {1, 2, 20}) {
        const std::string path = dir + "/game-" + std::to_string(count) + ".dat";
        ::unlink(path.c_str());
        Outcomes outcomes;
        SaveWriter writer;
        // The writes are only queued here; the checks after flush rely on it returning once the
        // queue is written.
        for (int i = 0; i < count; ++i)
            writer.write(path, "state " + std::to_string(i), kKey, outcomes.forWrite(i));
        writer.flush();
        EXPECT_EQ(savedText(path), "state " + std::to_string(count - 1)) << count;
        ASSERT_FALSE(outcomes.reported.empty());
        // Only the last report is pinned. Replaced writes may or may not be reported, but those
        // that are must come in increasing index.
        EXPECT_EQ(outcomes.reported.back(), std::make_pair(count - 1, true)) << count;
        for (std::size_t i = 1; i < outcomes.reported.size(); ++i)
            EXPECT_LT(outcomes.reported[i - 1].first, outcomes.reported[i].first) << "written in order";
    }
}

TEST(SaveWriter, EveryFileIsWrittenAndFailuresAreReported) {
    const std::string dir = folder("savewriter-files");
    struct Case {
        std::string path;
        bool written;
    };
    // The third folder does not exist, so its write must be reported as failed and leave no file.
    const Case cases[] = {
        {dir + "/first.dat", true},
        {dir + "/second.dat", true},
        {dir + "/no-such-folder/third.dat", false},
    };
    Outcomes outcomes;
    SaveWriter writer;
    for (int i = 0; i < 3; ++i) {
        ::unlink(cases[i].path.c_str());
        writer.write(cases[i].path, "text " + std::to_string(i), kKey, outcomes.forWrite(i));
    }
    writer.flush();
    // Three reports for three paths: writes to different files are never merged away.
    ASSERT_EQ(outcomes.reported.size(), 3u);
    for (const auto& reported : outcomes.reported) {
        // reported.first indexes the cases, so the checks hold whatever order the reports arrive
        // in.
        const Case& c = cases[reported.first];
        EXPECT_EQ(reported.second, c.written) << c.path;
        EXPECT_EQ(savedText(c.path), c.written ? "text " + std::to_string(reported.first) : "<missing>") << c.path;
    }
}

TEST(SaveWriter, FinishingOrGoingAwayWritesWhatIsPending) {
    const std::string dir = folder("savewriter-finish");
    const std::string finished = dir + "/finished.dat", destroyed = dir + "/destroyed.dat";
    ::unlink(finished.c_str());
    ::unlink(destroyed.c_str());
    SaveWriter writer;
    writer.write(finished, "before the end", kKey, nullptr);
    // finish writes what is pending, and the writer accepts new saves afterwards, as the next
    // lines show.
    writer.finish();
    EXPECT_EQ(savedText(finished), "before the end");
    // A writer that has finished starts again for the next save.
    writer.write(finished, "after the end", kKey, nullptr);
    writer.flush();
    EXPECT_EQ(savedText(finished), "after the end");
    {
        // Destruction alone, with no flush or finish, must still write the pending save.
        SaveWriter leaving;
        leaving.write(destroyed, "on the way out", kKey, nullptr);
    }
    EXPECT_EQ(savedText(destroyed), "on the way out");
}

TEST(SaveWriter, APlainFileIsWrittenAsItIsAndFinishWaitsForIt) {
    const std::string dir = folder("savewriter-plain");
    const std::string plain = dir + "/identifier", saved = dir + "/game.dat";
    ::unlink(plain.c_str());
    Outcomes outcomes;
    {
        SaveWriter writer;
        writer.write(saved, "state", kKey, outcomes.forWrite(0));
        // Two plain writes to one file: the later text must win, and its report (index 2) must be
        // the last to arrive, after the encrypted save's.
        writer.writePlain(plain, "first\n", outcomes.forWrite(1));
        writer.writePlain(plain, "second\n", outcomes.forWrite(2));
    }  // the writer finishes as it goes, as the program's way out does
    std::string text;
    // Plain files are read raw, capped at 1024 bytes, not through the cipher.
    ASSERT_TRUE(platform::readFile(plain, text, 1024));
    EXPECT_EQ(text, "second\n");
    EXPECT_EQ(savedText(saved), "state");
    ASSERT_FALSE(outcomes.reported.empty());
    EXPECT_EQ(outcomes.reported.back().first, 2);
}
