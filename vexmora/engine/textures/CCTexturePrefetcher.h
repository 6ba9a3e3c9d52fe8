#pragma once
// Image files made ready for upload away from the main thread: read, decoded, multiplied by alpha
// and converted to the texture's pixel format in worker threads, so that the texture cache only
// has to upload them. Pictures are asked for by full path, before the GL view exists if need be;
// nothing here touches GL or the engine's shared objects.
#include "CCTexture2D.h"
#include "platform/ImageDecoder.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Pixels as glTexImage2D takes them for a texture of `format`.
struct CCDecodedTexture {
    platform::PixelBuffer pixels;
    CCTexture2DPixelFormat format = kCCTexture2DPixelFormat_RGBA8888;
    unsigned int width = 0;
    unsigned int height = 0;
    // Rows in `pixels`: the picture's bottom rows past this are all transparent and left out.
    unsigned int storedHeight = 0;
    bool premultiplied = false;
};

// Any thread: the picture file at `path` ready for upload, pictures with alpha in `alphaFormat`
// (what the default alpha pixel format was when asked). False, with one log line, when it cannot
// be read or decoded. A caller decoding several files in a row passes the same scratch to each.
bool decodeTextureFile(const std::string& path, CCTexture2DPixelFormat alphaFormat, CCDecodedTexture& out,
                       platform::PixelBuffer* scratch = nullptr);

class CCTexturePrefetcher {
public:
    enum class Result { NotPrefetched, Failed, Ready };

    CCTexturePrefetcher() = default;
    ~CCTexturePrefetcher();  // waits for the workers
    CCTexturePrefetcher(const CCTexturePrefetcher&) = delete;
    CCTexturePrefetcher& operator=(const CCTexturePrefetcher&) = delete;

    // Queues the file for a worker; a path already queued is left as it is.
    void prefetch(const std::string& path, CCTexture2DPixelFormat alphaFormat);
    // The file's pixels, waiting for its worker when it is still being decoded. NotPrefetched when
    // it was never queued or was decoded for another alpha format; Failed (logged by the worker)
    // when it could not be decoded. Either way the entry is gone afterwards.
    Result take(const std::string& path, CCTexture2DPixelFormat alphaFormat, CCDecodedTexture& out);
    // Drops every picture nobody took, once its worker is done with it.
    void clear();

private:
    struct Entry {
        CCTexture2DPixelFormat alphaFormat;
        enum { Queued, Decoding, Done } state = Queued;
        bool ok = false;
        CCDecodedTexture decoded;
    };
    void work();
    void joinWorkers();

    std::mutex mutex_;
    std::condition_variable done_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> queue_;  // paths in the order asked, front first
    std::size_t next_ = 0;            // the next queued path a worker takes
    std::vector<std::thread> workers_;
    int running_ = 0;
};

}  // namespace engine
