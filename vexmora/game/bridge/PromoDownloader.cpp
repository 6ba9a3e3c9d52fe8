/*
 * Downloads promotion pictures on one worker thread that the shared instance starts lazily.
 * start() resolves the target path in Library, queues a job and raises the pending count. run()
 * takes jobs one at a time and keeps a CurlLibrary::Use only while jobs remain. fetch() downloads
 * each picture, converts it to PNG and writes it atomically, then posts to the main queue, which
 * calls the finished handler and lowers the count. The destructor drops queued jobs and joins the
 * worker.
 */
#include "PromoDownloader.h"

#include "MainQueue.h"
#include "GameFolders.h"
#include "platform/CurlLibrary.h"
#include "platform/HttpFetch.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/SaveCipher.h"

#include <memory>

PromoDownloader& PromoDownloader::shared() {
    static PromoDownloader downloader;
    return downloader;
}

bool PromoDownloader::decodeImageToPng(const std::string& bytes, std::string& png) {
    // The output is cleared first, so a false result always leaves png empty; empty input is
    // refused before the decoder is called.
    png.clear();
    // The decoder takes PNG and JPEG and refuses oversized or broken pictures (logged).
    platform::Image picture;
    return !bytes.empty() && platform::decodeImage(bytes.data(), bytes.size(), picture) && picture.encodePng(png);
}

PromoDownloader::~PromoDownloader() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void PromoDownloader::start(const std::string& url, const std::string& fileName, const std::string& code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The worker is started under the same lock that guards the queue, so two early calls cannot
    // start two threads.
    if (!m_worker.joinable()) m_worker = std::thread(&PromoDownloader::run, this);
    // The folder is resolved here: the environment that names it belongs to the main thread.
    m_jobs.push_back(Job{url, GameFolders::libraryDirectory() + "/" + fileName, code});
    ++m_pending;
    m_wake.notify_one();
}

void PromoDownloader::run() {
    // Held while pictures are queued, so a list of them opens libcurl once; given back when idle.
    std::unique_ptr<platform::CurlLibrary::Use> library;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // libcurl is released with the mutex dropped, so a start() on the main thread is not
            // blocked during the release; the lock is taken back before waiting.
            if (library && m_jobs.empty()) {
                lock.unlock();
                library.reset();
                lock.lock();
            }
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping wins over queued jobs, so once the destructor has run nothing further is
            // taken.
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (!library) library = std::make_unique<platform::CurlLibrary::Use>();
        fetch(job);
    }
}

void PromoDownloader::fetch(const Job& job) {
    std::string bytes, png;
    platform::HttpFetchOptions options;
    options.maxBytes = kMaxImageBytes;
    options.cancelled = [this] { return m_stopping.load(); };
    // m_stopping is checked again after decoding, so a process on its way out writes no file; the
    // && order means a failed download never reaches the decoder.
    bool ok = platform::fetchUrl(job.url, options, bytes) && decodeImageToPng(bytes, png) && !m_stopping &&
              platform::writeFileAtomically(job.path, png);
    // A failed job is uncounted here on the worker; a stored one stays counted until its
    // main-thread step has run, so pendingCount() only reaches 0 once every handler call is done.
    if (!ok) {
        --m_pending;
        return;
    }
    MainQueue::sharedQueue()->post([this, code = job.code] {
        if (m_finished) m_finished(code);
        --m_pending;
    });
}
