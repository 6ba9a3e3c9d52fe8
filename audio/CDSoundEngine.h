#pragma once
// Short sounds over OpenAL: a growable table of buffers addressed by small ids, up to 32 sources
// shared out by source groups, and a master gain with mute. The master gain is applied on each
// source rather than the listener, so music can share the engine's context at its own volume.
#include "audio/CDAudioInterruptTarget.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio {

class CDSoundSource;
class CDSourceStopper;
class CDBufferLoadRequest;

// Reserved play results: the engine refused (muted, disabled, not loaded) / no source was free.
constexpr unsigned kCDMuteResult = 0xFEEDBAB;
constexpr unsigned kCDNoSourceResult = 0xFEEDFAC;

constexpr int kCDMaxSources = 32;
constexpr int kCDInitialBufferTotal = 64;
constexpr int kCDBufferTableGrowth = 16;

enum CDBufferState { kCDBufferEmpty = 0, kCDBufferLoaded = 1, kCDBufferFailed = 2 };

class CDSoundEngine : public CDAudioInterruptTarget {
public:
    // The mixer rate the next engine opens its device with (44100 when never set).
    static void setMixerSampleRate(float rate);

    // Opens the default OpenAL device. Without one the engine still exists but is not
    // functioning: every play answers kCDMuteResult and loads fail. While the game is in the
    // background the device is paused, where OpenAL Soft can pause it: it mixes nothing until the
    // game returns, and then goes on from where it stopped.
    CDSoundEngine();
    ~CDSoundEngine() override;
    CDSoundEngine(const CDSoundEngine&) = delete;
    CDSoundEngine& operator=(const CDSoundEngine&) = delete;

    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, const void* data, int format, int size, int freq);
    bool unloadBuffer(int soundId);
    // Loads on a worker thread; progress goes 0..1 and kCDN_AsynchLoadComplete is posted
    // from the next tick() once all are done.
    void loadBuffersAsynchronously(std::vector<CDBufferLoadRequest> requests);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    int bufferSizeInBytes(int soundId);
    int bufferFrequencyInHertz(int soundId);
    int bufferTotal();

    // Returns the OpenAL source name playing the sound, kCDMuteResult or kCDNoSourceResult.
    unsigned playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // Fades the sound out over one mix update and stops it (a stop at once clicks); from the call on
    // the source counts as stopped. Returns at once.
    void stopSound(unsigned sourceId);
    void pauseSound(unsigned sourceId);
    void resumeSound(unsigned sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);

    void defineSourceGroups(const int* sourceCounts, int total);
    void defineSourceGroups(const std::vector<int>& sourceCounts);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;
    int sourceGroupTotal() const { return static_cast<int>(groups_.size()); }

    // A source reserved for the caller, bound to the sound; null when none is free. The source
    // returns to its group when the last reference goes.
    std::shared_ptr<CDSoundSource> soundSourceForSound(int soundId, int sourceGroupId);

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    void* openALContext() const { return context_; }
    void* openALDevice() const { return device_; }
    int lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const;
    void setAsynchLoadProgress(float progress);
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }
    // Expires when this engine is destroyed; for holders that must not outlive it.
    std::weak_ptr<CDSoundEngine*> weakHandle() const { return self_; }
    void _dumpSourceGroupsInfo() const {}

private:
    friend class CDSoundSource;
    struct BufferInfo {
        unsigned bufferId = 0;
        int state = kCDBufferEmpty;
        int format = 0;
        int sizeInBytes = 0;
        int frequencyInHertz = 0;
    };
    struct SourceInfo {
        bool usable = false;
        unsigned sourceId = 0;
        unsigned attachedBufferId = 0;
        float gain = 1.0f;  // the source's own gain, before the master gain
    };
    struct SourceGroup {
        int startIndex = 0;
        bool refuse = false;
        bool nonInterruptible = false;
        std::vector<int> statuses;  // source index * 2 + locked bit
    };

    bool openDevice();
    void sleepInTheBackground();
    void generateBuffers(size_t first, size_t last);
    void generateSources();
    void testGainReadBack();
    bool growBufferTable(int soundId);
    int sourceIndexForSourceGroup(int sourceGroupId);
    void lockSource(int sourceIndex, bool lock);
    bool sourceIsPlaying(unsigned sourceId) const;
    bool fadingOut(unsigned sourceId) const;
    // Stops the source now, also one fading out, before it is played or bound again.
    void haltSource(unsigned sourceId);
    bool validGroup(int sourceGroupId) const {
        return sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal();
    }
    int recordError();
    void joinLoader();
    void setSourceGain(int sourceIndex, float gain);
    void applyMasterGain();

    std::vector<SourceInfo> sources_;
    int sourceTotal_ = 0;
    std::vector<BufferInfo> buffers_;
    std::vector<SourceGroup> groups_;
    std::unique_ptr<CDSourceStopper> stopper_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    int lastErrorCode_ = 0;
    std::recursive_mutex bufferLoadMutex_;
    mutable std::mutex progressMutex_;
    float asynchLoadProgress_ = 0.0f;
    std::thread loader_;
    bool functioning_ = false;
    bool getGainWorks_ = false;
    float masterGain_ = 1.0f;
    bool mute_ = false;
    bool enabled_ = true;
    int backgroundSleeper_ = 0;  // 0 while none is registered
    // Sources handed out hold a weak reference, so one outliving the engine stays harmless.
    std::shared_ptr<CDSoundEngine*> self_;
};

}  // namespace audio
