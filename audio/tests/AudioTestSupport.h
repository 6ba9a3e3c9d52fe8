#pragma once
// Shared by the audio tests: generated sound files, a per-process scratch folder, captured log
// lines and the wave file OpenAL Soft renders into (see test_main.cpp).
#include "audio/AudioHooks.h"
#include "audio/CDMixClock.h"
#include "platform/LogCapture.h"

#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace audiotest {

inline std::string scratchDir() {
    static std::string dir = std::string(TEST_BINARY_DIR) + "/audio-scratch-" + std::to_string(getpid());
    return dir;
}

// Where OpenAL Soft's wave back end writes this process's output.
inline std::string waveOutputPath() { return scratchDir() + "/output.wav"; }

// Sends this process's sound into waveOutputPath() at 22050 Hz through OpenAL Soft's wave back end.
// Call before the first device opens: the library reads its settings once.
inline void renderIntoWaveFile() {
    std::filesystem::create_directories(scratchDir());
    const std::string conf = scratchDir() + "/alsoft.conf";
    std::ofstream(conf) << "drivers=wave\nfrequency=22050\n[wave]\nfile=" << waveOutputPath() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);  // over the silent back end of tests outside the audio label
}

// Writes a sine tone with libsndfile; `format` picks the container and sample type.
inline bool writeTone(const std::string& path, int format, double seconds, int channels = 1,
                      int rate = 22050, double amplitude = 0.5, double hertz = 440.0) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    int frames = static_cast<int>(seconds * rate);
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = float(amplitude * std::sin(2 * M_PI * hertz * i / rate));
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return true;
}

// Writes a sound whose every sample tells where it is: a level rising evenly from `from` to `to`.
inline bool writeRamp(const std::string& path, double seconds, double from, double to, int rate = 22050) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[size_t(i)] = float(from + (to - from) * i / frames);
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return true;
}

inline std::string scratchFile(const std::string& name) { return scratchDir() + "/" + name; }

// Sound names resolve into the scratch folder, as a bundle lookup would.
struct ScratchResolver {
    ScratchResolver() {
        audio::setPathResolver([](const std::string& name) { return scratchFile(name); });
    }
    ~ScratchResolver() { audio::setPathResolver(nullptr); }
};

using platform::LogCapture;

// Peak absolute sample of a sound file, or -1 when it cannot be read.
inline double peakOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return -1.0;
    std::vector<float> block(4096);
    double peak = 0.0;
    sf_count_t got;
    while ((got = sf_read_float(file, block.data(), sf_count_t(block.size()))) > 0)
        for (sf_count_t i = 0; i < got; ++i) peak = std::max(peak, double(std::fabs(block[size_t(i)])));
    sf_close(file);
    return peak;
}

// The first channel of a sound file (the wave output may still be open), or nothing.
inline std::vector<float> firstChannelOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    std::vector<float> channel(size_t(std::max<sf_count_t>(got, 0)));
    for (size_t i = 0; i < channel.size(); ++i) channel[i] = frames[i * size_t(info.channels)];
    return channel;
}

// What the wave output held while its device was paused, and the first channel of what the device
// wrote after it resumed. OpenAL Soft 1.19's wave back end completes the file's header when its
// device pauses and, resumed, writes on from byte 8, over the header and the older samples; a back
// end that appends instead leaves "WAVE" there and writes on from the paused file's end.
struct PausedRecording {
    long long bytes = 0;
    int channels = 0;
    bool floats = false;  // the back end writes 32-bit float samples
    std::vector<float> firstChannel;
};
inline PausedRecording pausedRecordingOf(const std::string& path) {
    PausedRecording recording;
    std::error_code error;
    recording.bytes = static_cast<long long>(std::filesystem::file_size(path, error));
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return recording;
    sf_close(file);
    recording.channels = info.channels;
    recording.floats = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT;
    recording.firstChannel = firstChannelOf(path);
    return recording;
}
// Up to `frames` frames written since the resume, read raw as float frames of the paused format.
inline std::vector<float> firstChannelSinceResume(const std::string& path, const PausedRecording& paused,
                                                  size_t frames) {
    std::ifstream in(path, std::ios::binary);
    char tag[4] = {};
    in.seekg(8);
    in.read(tag, 4);
    in.seekg(std::string(tag, 4) == "WAVE" ? paused.bytes : 8);
    std::vector<float> frame(size_t(std::max(paused.channels, 1)));
    std::vector<float> channel;
    while (channel.size() < frames && in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size() * 4)))
        channel.push_back(frame[0]);
    return channel;
}

// The largest difference between neighbouring samples in [from, to).
inline double largestStep(const std::vector<float>& samples, size_t from, size_t to) {
    double step = 0.0;
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, samples.size()); ++i)
        step = std::max(step, double(std::fabs(samples[i] - samples[i - 1])));
    return step;
}

// One steady sound recorded at 22050 Hz and then stopped: the largest step between neighbouring
// samples where it ends (its last 100 ms and the silence after) and before that, the sound's own;
// and the step from its last sample into silence, the whole sample where a stop cuts it off.
struct StopSteps {
    double atStop = -1.0;
    double own = -1.0;
    double intoSilence = -1.0;
};
inline StopSteps stopStepsOf(const std::vector<float>& samples) {
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= 1e-4f) continue;
        first = std::min(first, i);
        last = i;
    }
    const size_t tail = 2205;
    StopSteps steps;
    if (first > last || last < first + 2 * tail) return steps;
    steps.own = largestStep(samples, first, last - tail);
    steps.atStop = largestStep(samples, last - tail, samples.size());
    steps.intoSilence = std::fabs(samples[last]);
    return steps;
}

// Steps the audio tick like a main loop until `done` holds or the time runs out.
inline bool tickUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        audio::tick(1.0f / 60);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Sleeps until the current OpenAL device has mixed `seconds` more sound, at most 30 s: a loaded
// machine can starve the mixer for longer than a fixed sleep, and what counts is what was recorded.
inline void sleepMixed(double seconds) {
    ALCcontext* context = alcGetCurrentContext();
    const audio::CDMixClock clock(context ? alcGetContextsDevice(context) : nullptr);
    const long long until = clock.now() + static_cast<long long>(seconds * 1e9);
    const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (clock.now() < until && std::chrono::steady_clock::now() < latest) sleepMs(2);
}

// Waits, at most 30 s, until the wave output holds `seconds` from its first sound on: a loaded machine
// can start a music worker late, and what counts is what was recorded.
inline bool recordedSound(double seconds) {
    const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const std::vector<float> samples = firstChannelOf(waveOutputPath());
        size_t first = 0;
        while (first < samples.size() && std::fabs(samples[first]) <= 1e-4f) ++first;
        if (first < samples.size() && samples.size() - first >= size_t(seconds * 22050)) return true;
        if (std::chrono::steady_clock::now() > latest) return false;
        sleepMs(20);
    }
}

}  // namespace audiotest
