#include "CCTexturePrefetcher.h"

#include "platform/Cores.h"
#include "platform/FileIO.h"
#include "platform/Image.h"
#include "platform/ImageDecoder.h"
#include "platform/PixelConversion.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <system_error>

namespace engine {

namespace {

platform::PixelLayout layoutOf(CCTexture2DPixelFormat format) {
    switch (format) {
    case kCCTexture2DPixelFormat_RGB888: return platform::PixelLayout::RGB888;
    case kCCTexture2DPixelFormat_RGB565: return platform::PixelLayout::RGB565;
    case kCCTexture2DPixelFormat_A8: return platform::PixelLayout::A8;
    case kCCTexture2DPixelFormat_RGBA4444: return platform::PixelLayout::RGBA4444;
    case kCCTexture2DPixelFormat_RGB5A1: return platform::PixelLayout::RGB5A1;
    default: return platform::PixelLayout::RGBA8888;
    }
}

// Enough workers to decode the launch pictures side by side, leaving a core to the main thread.
int workerLimit() {
    static const int limit = std::max(1, std::min(4, platform::usableCores() - 1));
    return limit;
}

// Tall sheets are packed from the top and often leave their lower part empty: those rows are not
// uploaded. One transparent row is kept below the art, so sampling past the stored rows (edges
// clamp) still reads nothing; small pictures, and ones that may be tiled, are stored whole.
int storedRows(int height, int lastCoveredRow) {
    constexpr int kMinTrimmedHeight = 256;
    constexpr int kRowMultiple = 8;
    if (height < kMinTrimmedHeight)
        return height;
    const int kept = ((lastCoveredRow + 2 + kRowMultiple - 1) / kRowMultiple) * kRowMultiple;
    // Worth a texture of an odd height only when it saves a good part of the memory.
    return kept <= height - height / 8 ? std::max(kept, kRowMultiple) : height;
}

}  // namespace

bool decodeTextureFile(const std::string& path, CCTexture2DPixelFormat alphaFormat, CCDecodedTexture& out,
                       platform::PixelBuffer* scratch) {
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> bytes = platform::readFileBuffer(path, platform::kMaxImageFileBytes, length);
    // Decoded pictures always carry an alpha channel, as CCImage reports it.
    const CCTexture2DPixelFormat format = CCTexture2D::uploadFormat(true, 8, alphaFormat);
    const platform::PixelLayout layout = layoutOf(format);
    platform::ConvertedImage image;
    // Tall sheets keep only their art rows: the rest is never converted or written.
    if (!bytes || !platform::decodeImageConverted(bytes.get(), length, layout, image, storedRows, scratch))
        return false;
    bytes.reset();
    out.pixels.swap(image.pixels);
    out.format = format;
    out.width = static_cast<unsigned int>(image.width);
    out.height = static_cast<unsigned int>(image.height);
    out.storedHeight = static_cast<unsigned int>(image.storedRows);
    out.premultiplied = image.hasAlpha;
    return true;
}

CCTexturePrefetcher::~CCTexturePrefetcher() { clear(); }

void CCTexturePrefetcher::prefetch(const std::string& path, CCTexture2DPixelFormat alphaFormat) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.count(path))
        return;
    entries_[path].alphaFormat = alphaFormat;
    queue_.push_back(path);
    if (running_ >= workerLimit())
        return;
    try {
        workers_.emplace_back(&CCTexturePrefetcher::work, this);
        ++running_;
    } catch (const std::system_error&) {
        // Without a worker the picture is decoded when it is taken, on the caller's thread.
    }
}

void CCTexturePrefetcher::work() {
    // One worker's pictures all inflate into the same memory, faulted in once.
    platform::PixelBuffer scratch;
    std::unique_lock<std::mutex> lock(mutex_);
    while (next_ < queue_.size()) {
        const std::string path = queue_[next_++];
        const auto entry = entries_.find(path);
        if (entry == entries_.end() || entry->second.state != Entry::Queued)
            continue;
        entry->second.state = Entry::Decoding;
        const CCTexture2DPixelFormat alphaFormat = entry->second.alphaFormat;
        lock.unlock();
        CCDecodedTexture decoded;
        const bool ok = decodeTextureFile(path, alphaFormat, decoded, &scratch);
        lock.lock();
        // An entry being decoded is never removed, so the iterator still holds.
        entry->second.ok = ok;
        entry->second.decoded = std::move(decoded);
        entry->second.state = Entry::Done;
        done_.notify_all();
    }
    --running_;
}

CCTexturePrefetcher::Result CCTexturePrefetcher::take(const std::string& path, CCTexture2DPixelFormat alphaFormat,
                                                      CCDecodedTexture& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto entry = entries_.find(path);
    if (entry == entries_.end())
        return Result::NotPrefetched;
    if (entry->second.alphaFormat != alphaFormat) {
        // Decoded for another format: of no use; a worker still on it finishes and clear() drops it.
        if (entry->second.state != Entry::Decoding)
            entries_.erase(entry);
        return Result::NotPrefetched;
    }
    if (entry->second.state == Entry::Queued) {
        // No worker has reached it: waiting for one would be slower than decoding it here.
        entry->second.state = Entry::Decoding;
        lock.unlock();
        const bool ok = decodeTextureFile(path, alphaFormat, out);
        lock.lock();
        entries_.erase(entry);
        done_.notify_all();
        return ok ? Result::Ready : Result::Failed;
    }
    done_.wait(lock, [&] { return entry->second.state == Entry::Done; });
    const bool ok = entry->second.ok;
    if (ok)
        out = std::move(entry->second.decoded);
    entries_.erase(entry);
    return ok ? Result::Ready : Result::Failed;
}

void CCTexturePrefetcher::clear() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (auto entry = entries_.begin(); entry != entries_.end();)
            entry = entry->second.state == Entry::Queued ? entries_.erase(entry) : std::next(entry);
        done_.wait(lock, [this] {
            return std::none_of(entries_.begin(), entries_.end(),
                                [](const auto& entry) { return entry.second.state == Entry::Decoding; });
        });
        entries_.clear();
        queue_.clear();
        next_ = 0;
    }
    joinWorkers();
}

void CCTexturePrefetcher::joinWorkers() {
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
    workers_.clear();
}

}  // namespace engine
