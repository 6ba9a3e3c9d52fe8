/*
 * Hands out buffer ids per file path, reusing released ids before issuing new ones, and loads each
 * file once through the sound engine. The asynchronous loader instead loads given id and path
 * pairs on its own thread and reports progress to the engine.
 */
#include "CDBufferManager.h"

#include "audio/AudioHooks.h"
#include "audio/CDSoundEngine.h"

namespace audio {

CDBufferManager::CDBufferManager(CDSoundEngine* soundEngine) : soundEngine_(soundEngine) {
    loadedBuffers_.reserve(64);
}

int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto found = loadedBuffers_.find(filePath);
    if (found != loadedBuffers_.end()) return found->second;
    if (!create) return -1;
    int soundId;
    if (!freedBuffers_.empty()) {
        // Freed ids are reused last-in first-out: after ids 0, 1 and 2 are issued and the file on
        // 1 is released, the next new file gets 1.
        soundId = freedBuffers_.back();
        freedBuffers_.pop_back();
    } else {
        soundId = nextBufferId_++;
    }
    if (soundEngine_ && soundEngine_->loadBuffer(soundId, filePath)) {
        loadedBuffers_[filePath] = soundId;
        return soundId;
    }
    freedBuffers_.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
    // Looks up without create, so releasing a file that was never loaded does nothing.
    int soundId = bufferForFile(filePath, false);
    if (soundId == -1) return;
    soundEngine_->unloadBuffer(soundId);
    loadedBuffers_.erase(filePath);
    freedBuffers_.push_back(soundId);
}

CDAsynchBufferLoader::CDAsynchBufferLoader(std::vector<CDBufferLoadRequest> loadRequests,
                                           CDSoundEngine* soundEngine)
    : loadRequests_(std::move(loadRequests)), soundEngine_(soundEngine) {}

void CDAsynchBufferLoader::main() {
    soundEngine_->setAsynchLoadProgress(0.0f);
    if (!loadRequests_.empty()) {
        // Each load adds an equal share, so four requests step progress by 0.25; an empty list
        // skips this and never divides by zero.
        float increment = 1.0f / static_cast<float>(loadRequests_.size());
        for (const CDBufferLoadRequest& request : loadRequests_) {
            soundEngine_->loadBuffer(request.soundId(), request.filePath());
            soundEngine_->setAsynchLoadProgress(soundEngine_->asynchLoadProgress() + increment);
        }
    }
    // Set to exactly 1 whatever rounding the summed shares carried.
    soundEngine_->setAsynchLoadProgress(1.0f);
    // Observers live on the main thread, so the notice waits for the next tick.
    runOnMainThread([] { postNotification(kCDN_AsynchLoadComplete); });
}

}  // namespace audio
