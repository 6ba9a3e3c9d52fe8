#include "CDStreamingPlayer.h"

#include "audio/CDMixClock.h"
#include "audio/CDThreadContext.h"
#include "audio/CDUtilities.h"
#include "platform/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <chrono>

namespace audio {
namespace {

constexpr int kChunkFrames = 4096;
constexpr int kBufferCount = 4;
// Longest wait for the fade out of music still playing when the player goes.
constexpr std::chrono::milliseconds kQuitFadeWait{500};

SNDFILE* asFile(void* p) { return static_cast<SNDFILE*>(p); }

}  // namespace

std::unique_ptr<CDStreamingPlayer> CDStreamingPlayer::create(const std::string& path, void* context) {
    if (!context) return nullptr;
    SF_INFO info;
    std::string opened;
    SNDFILE* file = CDOpenSoundFile(path, info, &opened);
    if (!file) return nullptr;
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        platform::logLine("audio: music must be mono or stereo: " + opened);
        sf_close(file);
        return nullptr;
    }
    std::unique_ptr<CDStreamingPlayer> player(new CDStreamingPlayer());
    player->file_ = file;
    player->channels_ = info.channels;
    player->sampleRate_ = info.samplerate;
    player->totalFrames_ = info.frames;
    player->chunk_.resize(static_cast<size_t>(kChunkFrames * info.channels));
    if (!player->start(context)) return nullptr;
    return player;
}

bool CDStreamingPlayer::start(void* context) {
    // The worker makes the source and fills the first buffers, so the caller never waits for them.
    worker_ = std::thread([this, context] { run(context); });
    return true;
}

CDStreamingPlayer::~CDStreamingPlayer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (file_) sf_close(asFile(file_));
}

void CDStreamingPlayer::run(void* contextPointer) {
    ALCcontext* context = static_cast<ALCcontext*>(contextPointer);
    // The worker keeps the engine's context as its own, so an interruption clearing the process's
    // current context does not cut the music off.
    CDThreadContext threadContext(context);
    clock_ = std::make_unique<CDMixClock>(alcGetContextsDevice(context));
    bool ok = threadContext.ok();
    if (ok) {
        // Checked by name, not alGetError: the error state is the effects' too, shared with the main thread.
        alGenSources(1, &source_);
        alGenBuffers(kBufferCount, buffers_);
        ok = source_ != 0 && alIsSource(source_);
        for (int i = 0; ok && i < kBufferCount; ++i) ok = buffers_[i] != 0 && alIsBuffer(buffers_[i]);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ok) {
        platform::logLine("audio: cannot create a music source on the sound device");
        if (source_ != 0 && alIsSource(source_)) alDeleteSources(1, &source_);
        for (unsigned buffer : buffers_)
            if (buffer != 0 && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        failed_ = true;
        return;
    }
    for (int i = 0; i < kBufferCount; ++i) freeBuffers_[freeCount_++] = buffers_[i];

    while (!quit_) {
        service();
        if (finishedNow_) {
            finishedNow_ = false;
            std::function<void()> handler = finished_;
            lock.unlock();
            if (handler) handler();
            lock.lock();
            continue;
        }
        // Music at rest has nothing to do until a call wakes the worker.
        if (wantPlaying_ || fadingOut_)
            wake_.wait_for(lock, std::chrono::milliseconds(10));
        else
            wake_.wait(lock);
    }

    // The device closes right after: sounding music fades out first, so quitting never clicks. A
    // starved mixer gets half the second a stop may wait: the game is leaving.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        lock.unlock();
        const auto giveUp = std::chrono::steady_clock::now() + kQuitFadeWait;
        while (!fadedOut() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBufferCount, buffers_);
}

void CDStreamingPlayer::seekFile(long long frame) {
    if (frame < 0) frame = 0;
    if (totalFrames_ > 0 && frame > totalFrames_) frame = totalFrames_;
    sf_seek(asFile(file_), frame, SEEK_SET);
    fileFrame_ = frame;
    playFrame_ = frame;
    endOfFile_ = false;
}

void CDStreamingPlayer::unqueueAll() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    queuedCount_ = 0;
    freeCount_ = 0;
    for (int i = 0; i < kBufferCount; ++i) freeBuffers_[freeCount_++] = buffers_[i];
}

bool CDStreamingPlayer::refill(unsigned buffer) {
    if (endOfFile_) return false;
    sf_count_t frames = sf_readf_short(asFile(file_), chunk_.data(), kChunkFrames);
    if (frames <= 0 && loopsLeft_ != 0 && totalFrames_ > 0) {
        if (loopsLeft_ > 0) --loopsLeft_;
        seekFile(0);
        frames = sf_readf_short(asFile(file_), chunk_.data(), kChunkFrames);
    }
    if (frames <= 0) {
        endOfFile_ = true;
        return false;
    }
    ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, chunk_.data(), static_cast<ALsizei>(frames * channels_ * 2), sampleRate_);
    alSourceQueueBuffers(source_, 1, &buffer);
    queuedStart_[queuedCount_++] = fileFrame_;
    fileFrame_ += frames;
    return true;
}

bool CDStreamingPlayer::fadedOut() {
    if (!fadingOut_) {
        // The mixer spreads the drop to 0 over its next update: a ramp, where stopping at once is a step.
        alSourcef(source_, AL_GAIN, 0.0f);
        fadeOutMixed_ = clock_->afterNextUpdate();
        fadingOut_ = true;
        return false;
    }
    return clock_->passed(fadeOutMixed_);
}

void CDStreamingPlayer::service() {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A sounding source fades out before it pauses or jumps.
    if ((seekPending_ || !wantPlaying_) && state == AL_PLAYING && !fadedOut()) return;
    if (seekPending_) {
        unqueueAll();
        seekFile(seekFrame_);
        seekPending_ = false;
        state = AL_STOPPED;
    }
    if (!wantPlaying_ && state == AL_PLAYING) {
        alSourcePause(source_);
        state = AL_PAUSED;
    }
    if (fadingOut_) {
        // Faded out and halted, or asked to play on: either way the volume comes back.
        fadingOut_ = false;
        volumeDirty_ = true;
    }
    if (volumeDirty_) {
        alSourcef(source_, AL_GAIN, volume_);
        volumeDirty_ = false;
    }
    if (!wantPlaying_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && queuedCount_ > 0; --processed) {
        ALuint done = 0;
        alSourceUnqueueBuffers(source_, 1, &done);
        freeBuffers_[freeCount_++] = done;
        for (int i = 1; i < queuedCount_; ++i) queuedStart_[i - 1] = queuedStart_[i];
        --queuedCount_;
    }
    while (freeCount_ > 0 && refill(freeBuffers_[freeCount_ - 1])) --freeCount_;

    if (queuedCount_ > 0) {
        ALint offset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        playFrame_ = queuedStart_[0] + offset;
    }
    if (state == AL_PLAYING) return;
    if (queuedCount_ > 0) {
        // Starting, resuming, or catching up after the worker fell behind.
        alSourcePlay(source_);
        return;
    }
    // Ran to the end: ready to play again from the start, like the phone's player.
    wantPlaying_ = false;
    unqueueAll();
    seekFile(0);
    loopsLeft_ = numberOfLoops_;
    finishedNow_ = true;
}

void CDStreamingPlayer::setFinishedHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = std::move(handler);
}

bool CDStreamingPlayer::prepareToPlay() { return true; }

void CDStreamingPlayer::play() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wantPlaying_ = true;
    }
    wake_.notify_all();
}

void CDStreamingPlayer::pause() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wantPlaying_ = false;
    }
    wake_.notify_all();
}

void CDStreamingPlayer::stop() { pause(); }

bool CDStreamingPlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wantPlaying_ && !failed_;
}

void CDStreamingPlayer::setCurrentTime(double seconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seekPending_ = true;
        seekFrame_ = static_cast<long long>(seconds * sampleRate_);
    }
    wake_.notify_all();
}

double CDStreamingPlayer::currentTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    long long frame = seekPending_ ? seekFrame_ : playFrame_;
    return static_cast<double>(frame) / sampleRate_;
}

double CDStreamingPlayer::duration() const {
    return static_cast<double>(totalFrames_) / sampleRate_;
}

void CDStreamingPlayer::setVolume(float volume) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        volume_ = volume;
        volumeDirty_ = true;
    }
    wake_.notify_all();
}

float CDStreamingPlayer::volume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void CDStreamingPlayer::setNumberOfLoops(int loops) {
    std::lock_guard<std::mutex> lock(mutex_);
    numberOfLoops_ = loops;
    loopsLeft_ = loops;
}

int CDStreamingPlayer::numberOfLoops() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return numberOfLoops_;
}

}  // namespace audio
