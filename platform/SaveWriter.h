#pragma once
// Writes encrypted save files on one background thread, so a save costs its caller only the hand-
// over: encryption, the write, its syncs and the rename all happen on the writer, one file at a
// time. A file handed over again before its earlier text was written replaces that text (the
// newest state wins; a write already under way still finishes). flush() waits until everything
// handed over is on disk; finish() does that and ends the thread, as the way out of the program must.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class SaveWriter {
public:
    // Called on the writer's thread with whether the file was replaced (SaveCipher::writeEncryptedFile).
    using Done = std::function<void(bool written)>;

    SaveWriter() = default;
    ~SaveWriter();  // finishes
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The key is wiped from the writer's copy once used. `done` may be empty.
    void write(const std::string& path, std::string text, std::string key, Done done);
    // The same for a file kept as it is, unencrypted (writeFileAtomically).
    void writePlain(const std::string& path, std::string text, Done done);
    void flush();
    void finish();

private:
    struct Job {
        std::string text, key;
        Done done;
        bool plain = false;
    };
    void hand(const std::string& path, Job job);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::string, Job> pending_;  // by path
    bool busy_ = false;                   // a job is being written
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace platform
