/*
 * Runs save jobs on one lazily started worker thread. hand stores each job in a path-keyed map
 * under the mutex, replacing and wiping any pending job for that path, and wakes the worker. The
 * worker takes jobs in path order, writes each with the lock released, then calls its callback.
 * busy_ and idle_ let flush wait for an empty map with no write under way, and after finish sets
 * quit_ the worker drains the map before exiting.
 */
#include "SaveWriter.h"

#include "CryptoLibrary.h"
#include "FileIO.h"
#include "Log.h"
#include "SaveCipher.h"

#include <string.h>

#include <system_error>

namespace platform {
namespace {

void wipe(std::string& key) {
    if (!key.empty()) explicit_bzero(&key[0], key.size());
}

// An encrypted job's key is wiped after use, whether or not the write succeeded.
bool writeJob(const std::string& path, std::string& text, std::string& key, bool plain) {
    if (plain) return writeFileAtomically(path, text);
    const bool written = SaveCipher::writeEncryptedFile(path, text, key);
    wipe(key);
    // The cipher library's state for this thread goes now: the library may be cleaned up at exit
    // before the thread ends, and would then never free it.
    if (const CryptoLibrary* crypto = CryptoLibrary::ifLoaded()) crypto->thread_stop();
    return written;
}

}  // namespace

SaveWriter::~SaveWriter() { finish(); }

void SaveWriter::write(const std::string& path, std::string text, std::string key, Done done) {
    hand(path, Job{std::move(text), std::move(key), std::move(done), false});
}

void SaveWriter::writePlain(const std::string& path, std::string text, Done done) {
    hand(path, Job{std::move(text), std::string(), std::move(done), true});
}

void SaveWriter::hand(const std::string& path, Job job) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = pending_.find(path);
    if (found != pending_.end()) {
        // The replaced job's key is wiped first, and its done callback is dropped without being
        // called.
        wipe(found->second.key);
        found->second = std::move(job);
    } else {
        pending_.emplace(path, std::move(job));
    }
    // The thread starts on the first hand-over, and again after finish has joined it; quit_ is
    // reset so the new thread does not exit at once.
    if (!thread_.joinable()) {
        quit_ = false;
        try {
            thread_ = std::thread(&SaveWriter::run, this);
        } catch (const std::system_error& error) {
            // Without a thread the save is still written, here and now.
            logLine(std::string("Saves are written on the caller's thread: ") + error.what());
            // With no worker, the job is taken back and written with the lock released, so its
            // callback may hand over another save.
            Job job = std::move(pending_[path]);
            pending_.erase(path);
            lock.unlock();
            const bool written = writeJob(path, job.text, job.key, job.plain);
            if (job.done) job.done(written);
            return;
        }
    }
    wake_.notify_one();
}

void SaveWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty map is not enough, because the worker removes a job before writing it; busy_ covers
    // the file still being written.
    idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

void SaveWriter::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting quit_ under the lock means the worker cannot check its condition and then sleep
        // through the wake.
        quit_ = true;
    }
    wake_.notify_one();
    // The thread writes everything still pending before it ends.
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !pending_.empty(); });
        // The loop ends only with the map empty, so after quit_ it keeps writing until nothing is
        // pending.
        if (pending_.empty()) break;
        // The map is ordered, so begin() is the pending job with the smallest path.
        const auto next = pending_.begin();
        const std::string path = next->first;
        Job job = std::move(next->second);
        pending_.erase(next);
        // busy_ is set before unlocking, so flush sees the work in progress even though the map is
        // now empty.
        busy_ = true;
        lock.unlock();
        // The lock is released during the write so callers can hand over new jobs, even for this
        // same path, meanwhile.
        const bool written = writeJob(path, job.text, job.key, job.plain);
        if (job.done) job.done(written);
        lock.lock();
        busy_ = false;
        if (pending_.empty()) idle_.notify_all();
    }
    // Wakes any flush still waiting as the worker exits, by which point the map is empty and busy_
    // is false.
    idle_.notify_all();
}

}  // namespace platform
