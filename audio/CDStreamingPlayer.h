#pragma once
// Plays one long file (music) by streaming it into an OpenAL source from a worker thread. The
// source lives in the sound engine's context, whose master gain is set per effect source, so it
// never changes the music. All OpenAL work for it happens on the worker; the calls below only
// record what is wanted and wake it. Pausing, stopping and seeking a sounding source first fade it
// out over one mix update of the device, so the music never ends on a click.
#include "audio/CDMixClock.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio {

class CDStreamingPlayer {
public:
    // Null (with a log line) when the file cannot be opened. `context` is the sound engine's OpenAL
    // context, which must outlive the player; when it has no source to spare the worker logs it and
    // the player stays silent.
    static std::unique_ptr<CDStreamingPlayer> create(const std::string& path, void* context);
    ~CDStreamingPlayer();
    CDStreamingPlayer(const CDStreamingPlayer&) = delete;
    CDStreamingPlayer& operator=(const CDStreamingPlayer&) = delete;

    // Called on the worker thread when playback ran to its end.
    void setFinishedHandler(std::function<void()> handler);

    bool prepareToPlay();
    void play();
    void pause();
    // Like pause: the position is kept, as the phone's player does.
    void stop();
    bool isPlaying() const;
    void setCurrentTime(double seconds);
    double currentTime() const;
    double duration() const;
    void setVolume(float volume);
    float volume() const;
    // 0 plays once, n repeats n more times, negative repeats until stopped.
    void setNumberOfLoops(int loops);
    int numberOfLoops() const;

private:
    CDStreamingPlayer() = default;
    bool start(void* context);
    void run(void* context);
    void service();
    // Starts the fade on the first call; true once the device has mixed it.
    bool fadedOut();
    bool refill(unsigned buffer);
    void unqueueAll();
    void seekFile(long long frame);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    std::function<void()> finished_;

    // Set by the caller, applied by the worker.
    bool wantPlaying_ = false;
    bool seekPending_ = false;
    long long seekFrame_ = 0;
    bool volumeDirty_ = true;
    float volume_ = 1.0f;
    int numberOfLoops_ = 0;
    bool quit_ = false;

    // Worker state.
    bool failed_ = false;
    void* file_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
    long long totalFrames_ = 0;
    int loopsLeft_ = 0;
    bool endOfFile_ = false;
    unsigned source_ = 0;
    unsigned buffers_[4] = {};
    unsigned freeBuffers_[4] = {};
    int freeCount_ = 0;
    long long queuedStart_[4] = {};  // file frame where each queued buffer begins, oldest first
    int queuedCount_ = 0;
    bool finishedNow_ = false;
    std::unique_ptr<CDMixClock> clock_;
    bool fadingOut_ = false;
    CDMixClock::Deadline fadeOutMixed_;
    long long playFrame_ = 0;
    long long fileFrame_ = 0;
    std::vector<short> chunk_;
};

}  // namespace audio
