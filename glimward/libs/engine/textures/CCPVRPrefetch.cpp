#include "textures/CCPVRPrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "textures/CCTexturePVR.h"
#include "platform/Cores.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// One batch of files; each file's bytes wait in its slot until taken.
struct Batch {
    struct Slot {
        std::string path;
        unsigned char* data = nullptr;
        long length = -1;
        bool done = false, taken = false;
    };
    std::vector<Slot> slots;
    std::mutex lock;
    std::condition_variable finished;
    size_t next = 0;  // the next slot a worker reads; guarded by lock
    std::vector<std::thread> workers;

    void work() {
        for (;;) {
            Slot* slot;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (next == slots.size()) return;
                slot = &slots[next++];
            }
            unsigned char* data = nullptr;
            // A file that cannot be read is read again by its taker, which says why in its own line.
            platform::LogHold unread;
            const long length = CCTexturePVR::readFileData(slot->path, &data);
            if (length < 0) unread.take();
            {
                std::lock_guard<std::mutex> guard(lock);
                slot->data = data;
                slot->length = length;
                slot->done = true;
            }
            finished.notify_all();
        }
    }

    ~Batch() {
        for (std::thread& worker : workers)
            if (worker.joinable()) worker.join();
        for (Slot& slot : slots)
            if (!slot.taken) std::free(slot.data);
    }
};

std::mutex batchLock;
std::shared_ptr<Batch> current;  // guarded by batchLock

}  // namespace

void CCPVRPrefetch::start(const std::vector<std::string>& fullPaths) {
    drop();
    auto batch = std::make_shared<Batch>();
    for (const std::string& path : fullPaths) {
        if (path.empty()) continue;
        if (std::none_of(batch->slots.begin(), batch->slots.end(),
                         [&path](const Batch::Slot& slot) { return slot.path == path; }))
            batch->slots.push_back(Batch::Slot{path});
    }
    if (batch->slots.empty()) return;
    // The loader uploads while the workers read, so every usable core gets a worker, up to four.
    const size_t workers = std::min<size_t>(batch->slots.size(), std::min(4, platform::usableCores()));
    for (size_t i = 0; i < workers; ++i) batch->workers.emplace_back(&Batch::work, batch.get());
    std::lock_guard<std::mutex> guard(batchLock);
    current = std::move(batch);
}

bool CCPVRPrefetch::take(const std::string& fullPath, unsigned char** data, long* length) {
    std::shared_ptr<Batch> batch;
    {
        std::lock_guard<std::mutex> guard(batchLock);
        batch = current;
    }
    if (!batch) return false;
    std::unique_lock<std::mutex> guard(batch->lock);
    for (Batch::Slot& slot : batch->slots) {
        if (slot.path != fullPath || slot.taken) continue;
        batch->finished.wait(guard, [&slot] { return slot.done; });
        slot.taken = true;
        if (slot.length < 0) return false;
        *data = slot.data;
        *length = slot.length;
        slot.data = nullptr;
        return true;
    }
    return false;
}

void CCPVRPrefetch::drop() {
    std::shared_ptr<Batch> batch;
    {
        std::lock_guard<std::mutex> guard(batchLock);
        batch.swap(current);
    }
    // The last holder joins the workers and frees what was not taken, outside the lock.
}

}  // namespace glimward
