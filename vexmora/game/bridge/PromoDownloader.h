#pragma once
// Fetches promotion images on one background thread, which also stores each picture in Library
// (atomically, so the main thread never sees half a file); the main queue then tells the
// more-games manager on the main thread. Disk and network waits stay off the frame.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class PromoDownloader {
public:
    // Promotion images larger than this are refused.
    static constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;

    static PromoDownloader& shared();
    // Decodes the bytes as an image (PNG or JPEG) and gives its PNG form; false for anything else.
    static bool decodeImageToPng(const std::string& bytes, std::string& png);
    ~PromoDownloader();

    // Main thread. The strings are copied; the fetch runs later on the worker.
    void start(const std::string& url, const std::string& fileName, const std::string& code);
    // Main thread: told the code of each picture stored; the more-games manager installs it.
    void setFinishedHandler(std::function<void(const std::string& code)> handler) { m_finished = std::move(handler); }
    // Fetches queued or running, plus finished ones whose main-thread step has not run yet.
    int pendingCount() const { return m_pending.load(); }

private:
    struct Job {
        std::string url, path, code;
    };

    PromoDownloader() = default;
    void run();
    void fetch(const Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::thread m_worker;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_pending{0};
    std::function<void(const std::string& code)> m_finished;
};
