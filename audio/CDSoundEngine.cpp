/*
 * Drives the OpenAL side of the short-sound engine. Construction opens the device and context,
 * names every buffer slot and up to 32 sources, and puts all sources in one group until the caller
 * redefines groups. A play goes through a group, which picks its next free source round robin,
 * binds the buffer, applies the source's gain times the master gain, and plays. Stops go to the
 * source stopper, and haltSource ends a fade before a source is reused. The buffer table is
 * guarded by a recursive mutex shared with the asynchronous loader thread, while sources and
 * groups are used without it. Teardown reverses construction: the weak handle goes first, then the
 * worker is joined, then sources are deleted before buffers, and the context and device go last.
 */
#include "CDSoundEngine.h"

#include "audio/AudioHooks.h"
#include "audio/CDBufferManager.h"
#include "audio/CDMixClock.h"
#include "audio/CDSoundSource.h"
#include "audio/CDSourceStopper.h"
#include "audio/CDUtilities.h"
#include "platform/AppLifecycle.h"
#include "platform/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace audio {
namespace {
// Shared by every engine created afterwards. The flag lets an explicit rate of 0 or less ask for
// the device's own rate instead of 44100.
float g_mixerSampleRate = 0.0f;
bool g_mixerSampleRateSet = false;

ALCdevice* asDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* asContext(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

void CDSoundEngine::setMixerSampleRate(float rate) {
    g_mixerSampleRate = rate;
    g_mixerSampleRateSet = true;
}

// self_ is made first so weakHandle() works even for an engine that failed to open. The 64 slots
// are sized before openDevice because generateBuffers names every slot in buffers_. A failed
// engine has no groups, and every play answers kCDMuteResult at the functioning check.
CDSoundEngine::CDSoundEngine() : self_(std::make_shared<CDSoundEngine*>(this)) {
    buffers_.resize(kCDInitialBufferTotal);
    if (!openDevice()) {
        functioning_ = false;
        platform::logLine("audio: no sound device available, sound is off (running silent)");
        return;
    }
    // One group holding every usable source, so 32 sources give group 0 with indices 0 to 31.
    defineSourceGroups(std::vector<int>{sourceTotal_});
    functioning_ = true;
    testGainReadBack();
}

bool CDSoundEngine::openDevice() {
    // The attributes are a zero-ended list of key/value pairs. With no positive rate, slots 2 and
    // 3 stay 0 and end the list after the sends entry. With 48000 the list reads sends 0,
    // frequency 48000, 0.
    float rate = g_mixerSampleRateSet ? g_mixerSampleRate : 44100.0f;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    // The device's mixer rate is what the phone set through its mixer-rate extension. No effect
    // sends: nothing here uses them, and the library reserves them on each of its 256 voices.
    ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0, 0, 0};
    if (rate > 0) {
        attributes[2] = ALC_FREQUENCY;
        attributes[3] = static_cast<ALCint>(rate);
    }
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // A device without a usable context cannot play; treat it as no device at all.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    // stopSound, haltSource, setSourceGain and fadingOut all route through the stopper while it is
    // set.
    stopper_ = std::make_unique<CDSourceStopper>(context);
    generateBuffers(0, buffers_.size());
    generateSources();
    // Clears any error left by generation, so the first recordError reports only later calls.
    alGetError();
    // Registered only on success, so a device that failed to open is never paused or resumed.
    sleepInTheBackground();
    return true;
}

void CDSoundEngine::sleepInTheBackground() {
    ALCdevice* device = asDevice(device_);
    // Resume is looked up only when pause was found, and both are needed.
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
        alcIsExtensionPresent(device, "ALC_SOFT_pause_device") ? alcGetProcAddress(device, "alcDevicePauseSOFT") : nullptr);
    auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(pause ? alcGetProcAddress(device, "alcDeviceResumeSOFT") : nullptr);
    if (!pause || !resume) {
        platform::logLine("audio: the sound device cannot pause; it keeps mixing while the game is in the background");
        return;
    }
    // The callback captures the device and the two function pointers but not this. The destructor
    // removes it before the device is closed.
    backgroundSleeper_ = platform::addBackgroundSleeper([device, pause, resume](bool asleep) {
        if (!asleep) {
            resume(device);
            return;
        }
        // The fades the game's own background steps just began are mixed out first: a device paused
        // mid-fade clicks, and leaves the workers waiting on its stopped clock.
        const CDMixClock clock(device);
        // Polls every 2 ms until this deadline, one whole mix update past now, has passed; only
        // then is the device paused.
        const CDMixClock::Deadline faded = clock.afterNextUpdate();
        while (!clock.passed(faded)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pause(device);
    });
}

// Each slot in [first, last) is reset and given a fresh name. The error is cleared per name, so a
// failure marks only its own slot failed and later slots are still tried.
void CDSoundEngine::generateBuffers(size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
        alGetError();
        ALuint name = 0;
        alGenBuffers(1, &name);
        buffers_[i] = BufferInfo{};
        buffers_[i].bufferId = name;
        buffers_[i].state = alGetError() == AL_NO_ERROR ? kCDBufferEmpty : kCDBufferFailed;
    }
}

void CDSoundEngine::generateSources() {
    // There are always 32 entries, but only those before the first failure are usable. If the 25th
    // source cannot be made or cleared of its buffer, sourceTotal_ is 24.
    sources_.assign(kCDMaxSources, SourceInfo{});
    sourceTotal_ = 0;
    for (int i = 0; i < kCDMaxSources; ++i) {
        alGetError();
        ALuint name = 0;
        alGenSources(1, &name);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(name, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &name);
            break;
        }
        sources_[i].usable = true;
        sources_[i].sourceId = name;
        ++sourceTotal_;
    }
}

// getGainWorks_ holds only when OpenAL reads back exactly the 0.7 just set. Source 0 is then put
// back to gain 1 through setSourceGain, so the master gain and mute apply to it.
void CDSoundEngine::testGainReadBack() {
    if (sourceTotal_ == 0) return;
    ALuint source = sources_[0].sourceId;
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat read = 0.0f;
    alGetSourcef(source, AL_GAIN, &read);
    getGainWorks_ = read == 0.7f;
    setSourceGain(0, 1.0f);
}

CDSoundEngine::~CDSoundEngine() {
    // The handle goes first so that sources and faders holding weakHandle() see the engine gone
    // before any teardown. The loader is joined because its thread uses this.
    self_.reset();
    joinLoader();
    if (backgroundSleeper_) platform::removeBackgroundSleeper(backgroundSleeper_);
    if (!functioning_) return;
    // Going now: sources still fading out stop at once, and so does every other.
    stopper_.reset();
    stopAllSounds();
    groups_.clear();
    // Each source is detached from its buffer before it is deleted, and all sources go before the
    // buffers, since OpenAL will not delete a buffer still attached to a source.
    for (const SourceInfo& s : sources_) {
        if (!s.usable) continue;
        alSourcei(s.sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &s.sourceId);
    }
    for (const BufferInfo& b : buffers_) alDeleteBuffers(1, &b.bufferId);
    buffers_.clear();
    // Only our own context: another one may be current by now.
    if (alcGetCurrentContext() == asContext(context_)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
    sources_.clear();
}

int CDSoundEngine::recordError() {
    // Reads and clears the OpenAL error. Callers clear it with alGetError() before the calls they
    // check, so the code belongs to those calls alone.
    lastErrorCode_ = alGetError();
    return lastErrorCode_;
}

// ---- buffers ----

int CDSoundEngine::bufferTotal() {
    // Locked because the loader thread may grow the table while another thread reads its size.
    std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
    return static_cast<int>(buffers_.size());
}

bool CDSoundEngine::growBufferTable(int soundId) {
    // The table grows in steps of 16 until soundId fits: with 64 slots, soundId 70 gives 80, and
    // soundId 64 also gives 80. New slots are named through generateBuffers, and the call reports
    // true.
    size_t oldTotal = buffers_.size();
    size_t newTotal = oldTotal;
    while (newTotal <= static_cast<size_t>(soundId)) newTotal += kCDBufferTableGrowth;
    buffers_.resize(newTotal);
    generateBuffers(oldTotal, newTotal);
    return true;
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* data, int format, int size, int freq) {
    // The lock is held across growth, unload and upload. It is recursive because unloadBuffer
    // takes it again on the same thread.
    std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
    if (!functioning_ || soundId < 0) return false;
    if (soundId >= static_cast<int>(buffers_.size()) && !growBufferTable(soundId)) return false;
    BufferInfo& info = buffers_[soundId];
    // A null or empty block marks the slot failed, so validateBufferId rejects it until a later
    // load succeeds.
    if (!data || size <= 0) {
        info.state = kCDBufferFailed;
        return false;
    }
    // A slot that is loaded or failed is first unloaded, which gives it a fresh name and resets it
    // to empty. If that unload fails, nothing is uploaded.
    if (info.state != kCDBufferEmpty && !unloadBuffer(soundId)) return false;
    alGetError();
    alBufferData(info.bufferId, format, data, size, freq);
    if (recordError() != AL_NO_ERROR) {
        info.state = kCDBufferFailed;
        return false;
    }
    info.format = format;
    info.sizeInBytes = size;
    info.frequencyInHertz = freq;
    info.state = kCDBufferLoaded;
    return true;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    // An unresolved path returns false and leaves the slot's state as it was.
    if (path.empty()) return false;
    CDAudioData decoded;
    // A file that cannot be read still marks the buffer failed, as a null block would.
    bool read = CDReadAudioFileForOpenAL(path, decoded);
    if (!read) return loadBufferFromData(soundId, nullptr, 0, 0, 0);
    return loadBufferFromData(soundId, decoded.bytes.data(), decoded.format,
                              static_cast<int>(decoded.bytes.size()), decoded.sampleRate);
}

bool CDSoundEngine::unloadBuffer(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
    if (soundId < 0 || soundId >= static_cast<int>(buffers_.size())) return false;
    BufferInfo& info = buffers_[soundId];
    if (!functioning_) return false;
    // Every usable source bound to this buffer is halted and detached first, because OpenAL
    // refuses to delete a buffer in use. attachedBufferId is cleared only when the detach
    // succeeded.
    for (SourceInfo& s : sources_) {
        if (!s.usable || s.attachedBufferId != info.bufferId) continue;
        haltSource(s.sourceId);
        alGetError();
        alSourcei(s.sourceId, AL_BUFFER, 0);
        if (alGetError() == AL_NO_ERROR) s.attachedBufferId = 0;
    }
    alDeleteBuffers(1, &info.bufferId);
    if (recordError() != AL_NO_ERROR) {
        info.state = kCDBufferFailed;
        return false;
    }
    // The slot keeps its id but gets a new buffer name and default fields, which leaves it empty
    // and ready for another load.
    ALuint name = 0;
    alGenBuffers(1, &name);
    info = BufferInfo{};
    info.bufferId = name;
    if (recordError() != AL_NO_ERROR) {
        info.state = kCDBufferFailed;
        return false;
    }
    return true;
}

bool CDSoundEngine::validateBufferId(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
    // Only loaded slots pass; empty and failed ones do not.
    return soundId >= 0 && soundId < static_cast<int>(buffers_.size()) &&
           buffers_[soundId].state == kCDBufferLoaded;
}

float CDSoundEngine::bufferDurationInSeconds(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
    if (!validateBufferId(soundId)) return -1.0f;
    const BufferInfo& info = buffers_[soundId];
    // The factor is one over the bytes per sample frame. For example, 88200 bytes of 16-bit mono
    // at 44100 Hz give 88200 / 44100 * 0.5 = 1 second. An unlisted format leaves the factor at 0,
    // so the duration is 0.
    float factor = 0.0f;
    switch (info.format) {
        case kCDFormatMono8: factor = 1.0f; break;
        case kCDFormatMono16: factor = 0.5f; break;
        case kCDFormatStereo8: factor = 0.5f; break;
        case kCDFormatStereo16: factor = 0.25f; break;
        default: break;
    }
    return static_cast<float>(info.sizeInBytes) / static_cast<float>(info.frequencyInHertz) * factor;
}

int CDSoundEngine::bufferSizeInBytes(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
    return validateBufferId(soundId) ? buffers_[soundId].sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId) {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
    return validateBufferId(soundId) ? buffers_[soundId].frequencyInHertz : -1;
}

float CDSoundEngine::asynchLoadProgress() const {
    // Progress has its own mutex, so reading it never waits on the buffer lock the loader holds
    // while uploading.
    std::lock_guard<std::mutex> lock(progressMutex_);
    return asynchLoadProgress_;
}

void CDSoundEngine::setAsynchLoadProgress(float progress) {
    std::lock_guard<std::mutex> lock(progressMutex_);
    asynchLoadProgress_ = progress;
}

void CDSoundEngine::joinLoader() {
    if (loader_.joinable()) loader_.join();
}

void CDSoundEngine::loadBuffersAsynchronously(std::vector<CDBufferLoadRequest> requests) {
    // One load at a time: a second request waits for the first to finish.
    joinLoader();
    setAsynchLoadProgress(0.0f);
    // The thread captures this, and the destructor joins it, so it never runs past the engine.
    loader_ = std::thread([this, requests = std::move(requests)]() {
        CDAsynchBufferLoader loader(requests, this);
        loader.main();
    });
}

// ---- sources and groups ----

bool CDSoundEngine::sourceIsPlaying(unsigned sourceId) const {
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // A source the stopper is fading out counts as not playing, so a non-interruptible group may
    // still reuse it.
    return state == AL_PLAYING && !fadingOut(sourceId);
}

bool CDSoundEngine::fadingOut(unsigned sourceId) const { return stopper_ && stopper_->stopping(sourceId); }

void CDSoundEngine::haltSource(unsigned sourceId) {
    // When there is no stopper, or the stopper does not take the halt, the source is stopped
    // directly.
    if (!stopper_ || !stopper_->halt(sourceId)) alSourceStop(sourceId);
}

void CDSoundEngine::defineSourceGroups(const int* sourceCounts, int total) {
    // All sounds stop first, because membership and locks are rebuilt from scratch.
    stopAllSounds();
    groups_.clear();
    int next = 0;
    for (int g = 0; g < total; ++g) {
        SourceGroup group;
        // Negative counts give empty groups, and sources are dealt out in order. Counts {4, 2}
        // with 5 usable sources give group 0 indices 0 to 3 and group 1 index 4. Every status
        // starts unlocked, as index times 2.
        int count = sourceCounts[g] > 0 ? sourceCounts[g] : 0;
        // Groups never reach past the usable sources.
        for (int i = 0; i < count && next < sourceTotal_; ++i) group.statuses.push_back((next++) * 2);
        groups_.push_back(std::move(group));
    }
}

void CDSoundEngine::defineSourceGroups(const std::vector<int>& sourceCounts) {
    defineSourceGroups(sourceCounts.data(), static_cast<int>(sourceCounts.size()));
}

// Works round robin from startIndex, skipping locked statuses (low bit set) and, in
// non-interruptible groups, playing sources, and moves startIndex past the pick. With 3 statuses,
// startIndex 2 and status 2 locked, the index in status 0 is returned and startIndex becomes 1.
// The result is -1 when the group is empty or every entry is skipped.
int CDSoundEngine::sourceIndexForSourceGroup(int sourceGroupId) {
    if (!validGroup(sourceGroupId)) return -1;
    SourceGroup& group = groups_[sourceGroupId];
    int count = static_cast<int>(group.statuses.size());
    if (count == 0) return -1;
    int start = group.startIndex % count;
    for (int step = 0; step < count; ++step) {
        int at = (start + step) % count;
        int status = group.statuses[at];
        if (status & 1) continue;
        int index = status >> 1;
        if (group.nonInterruptible && sourceIsPlaying(sources_[index].sourceId)) continue;
        group.startIndex = (at + 1) % count;
        return index;
    }
    return -1;
}

// Sets or clears the low bit on that source's status in every group it appears in.
void CDSoundEngine::lockSource(int sourceIndex, bool lock) {
    for (SourceGroup& group : groups_)
        for (int& status : group.statuses)
            if ((status >> 1) == sourceIndex) status = sourceIndex * 2 + (lock ? 1 : 0);
}

unsigned CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain,
                                  bool loop) {
    // The buffer lock covers only the table read; choosing the source and the OpenAL calls run
    // without it.
    unsigned bufferName = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
        if (!enabled_ || !functioning_ || !validateBufferId(soundId)) return kCDMuteResult;
        bufferName = buffers_[soundId].bufferId;
    }
    if (!validGroup(sourceGroupId)) return kCDNoSourceResult;
    // A disabled group answers like a muted engine, not like one with no free source.
    if (groups_[sourceGroupId].refuse) return kCDMuteResult;
    int index = sourceIndexForSourceGroup(sourceGroupId);
    if (index < 0) return kCDNoSourceResult;

    SourceInfo& source = sources_[index];
    // The error is cleared once, so the single check after play covers the halt, bind, settings
    // and play together.
    alGetError();
    haltSource(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(bufferName));
    alSourcef(source.sourceId, AL_PITCH, pitch);
    alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Stores the source's own gain and applies it times the master gain, or 0 while muted.
    setSourceGain(index, gain);
    // Pan is the x position, with y and z left at 0.
    alSource3f(source.sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    alSourcePlay(source.sourceId);
    if (recordError() != AL_NO_ERROR) {
        // A failure with no current context also posts a bad-context notification.
        if (!alcGetCurrentContext()) postNotification(kCDN_BadAlContext);
        return kCDNoSourceResult;
    }
    source.attachedBufferId = bufferName;
    return source.sourceId;
}

void CDSoundEngine::stopSound(unsigned sourceId) {
    if (!functioning_) return;
    // Without a stopper, as during destruction, the source stops at once.
    if (stopper_)
        stopper_->stop(sourceId);
    else
        alSourceStop(sourceId);
}

void CDSoundEngine::pauseSound(unsigned sourceId) {
    // A source fading out is as good as stopped.
    if (functioning_ && !fadingOut(sourceId)) alSourcePause(sourceId);
}

void CDSoundEngine::resumeSound(unsigned sourceId) {
    if (!functioning_) return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Only paused sources restart; stopped or playing ones are left alone.
    if (state == AL_PAUSED) alSourcePlay(sourceId);
}

void CDSoundEngine::stopAllSounds() {
    for (const SourceInfo& s : sources_)
        if (s.usable) stopSound(s.sourceId);
}

void CDSoundEngine::pauseAllSounds() {
    for (const SourceInfo& s : sources_)
        if (s.usable) pauseSound(s.sourceId);
}

void CDSoundEngine::resumeAllSounds() {
    for (const SourceInfo& s : sources_)
        if (s.usable) resumeSound(s.sourceId);
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!validGroup(sourceGroupId)) return;
    // Locked sources in the group are stopped too.
    for (int status : groups_[sourceGroupId].statuses) stopSound(sources_[status >> 1].sourceId);
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
    if (validGroup(sourceGroupId)) groups_[sourceGroupId].nonInterruptible = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    if (!validGroup(sourceGroupId)) return;
    groups_[sourceGroupId].refuse = !enabled;
    // Disabling also stops the group's sounds, and enabling again restarts none of them.
    if (!enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    return validGroup(sourceGroupId) && !groups_[sourceGroupId].refuse;
}

std::shared_ptr<CDSoundSource> CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    if (!functioning_) return nullptr;
    unsigned bufferName = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(bufferLoadMutex_);
        if (soundId < 0 || soundId >= static_cast<int>(buffers_.size())) return nullptr;
        bufferName = buffers_[soundId].bufferId;
    }
    int index = sourceIndexForSourceGroup(sourceGroupId);
    if (index < 0) return nullptr;
    SourceInfo& source = sources_[index];
    // Made before the lock, so every return after the lock leaves the wrapper in charge of the
    // source. While the wrapper lives, its source is skipped by the group's round robin.
    std::shared_ptr<CDSoundSource> wrapper(new CDSoundSource(source.sourceId, index, self_));
    lockSource(index, true);
    alGetError();
    haltSource(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(bufferName));
    if (recordError() != AL_NO_ERROR) return nullptr;  // the wrapper unlocks as it goes
    source.attachedBufferId = bufferName;
    wrapper->soundId_ = soundId;
    // These defaults go through the wrapper, so the source starts at pitch 1, centred, gain 1 and
    // not looping, whatever the last play left.
    wrapper->setPitch(1.0f);
    wrapper->setPan(0.0f);
    wrapper->setGain(1.0f);
    wrapper->setLooping(false);
    return wrapper;
}

// ---- gain, mute, enable ----

float CDSoundEngine::masterGain() const { return masterGain_; }

void CDSoundEngine::setSourceGain(int sourceIndex, float gain) {
    SourceInfo& source = sources_[sourceIndex];
    // The own gain is stored even for unusable sources. The applied value is 0 when muted, or else
    // gain times master gain, so 0.5 and 0.8 give 0.4.
    source.gain = gain;
    if (!source.usable) return;
    const float value = mute_ ? 0.0f : gain * masterGain_;
    // A source fading out to a stop keeps fading; it gets the gain once stopped.
    if (!stopper_ || !stopper_->setGainAfterStop(source.sourceId, value)) alSourcef(source.sourceId, AL_GAIN, value);
}

void CDSoundEngine::applyMasterGain() {
    if (!functioning_) return;
    // Reapplies every source's stored gain, so a change of master gain or mute reaches sounds
    // already playing.
    for (size_t i = 0; i < sources_.size(); ++i) setSourceGain(static_cast<int>(i), sources_[i].gain);
}

void CDSoundEngine::setMasterGain(float gain) {
    masterGain_ = gain;
    // While muted the gain is only remembered; unmuting applies it.
    if (!mute_) applyMasterGain();
}

void CDSoundEngine::setMute(bool mute) {
    // Setting the current state again does nothing.
    if (mute == mute_) return;
    mute_ = mute;
    applyMasterGain();
}

void CDSoundEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling stops every sound, and enabling again restarts none of them.
    if (!enabled) stopAllSounds();
}

}  // namespace audio
