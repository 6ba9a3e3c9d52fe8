#pragma once
// Gives each sound file a buffer id of the sound engine and loads it once; loads lists of files
// on a worker thread.
#include <string>
#include <unordered_map>
#include <vector>

namespace audio {

class CDSoundEngine;

class CDBufferManager {
public:
    explicit CDBufferManager(CDSoundEngine* soundEngine);

    // The file's buffer id, loading it into a fresh or freed id when `create` is set.
    // -1 when the file is not loaded (a failed load keeps the id for reuse and retries next time).
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

private:
    CDSoundEngine* soundEngine_;
    std::unordered_map<std::string, int> loadedBuffers_;
    std::vector<int> freedBuffers_;
    int nextBufferId_ = 0;
};

class CDBufferLoadRequest {
public:
    CDBufferLoadRequest(int soundId, std::string filePath)
        : soundId_(soundId), filePath_(std::move(filePath)) {}
    int soundId() const { return soundId_; }
    const std::string& filePath() const { return filePath_; }

private:
    int soundId_;
    std::string filePath_;
};

// The work of one asynchronous load; main() runs on the loading thread.
class CDAsynchBufferLoader {
public:
    CDAsynchBufferLoader(std::vector<CDBufferLoadRequest> loadRequests, CDSoundEngine* soundEngine);
    void main();

private:
    std::vector<CDBufferLoadRequest> loadRequests_;
    CDSoundEngine* soundEngine_;
};

}  // namespace audio
