/*
 * Builds mono float sample buffers for named effect kinds and a looping music track, normalises
 * them, and writes them out with libsndfile. synthesize picks a generator by spec.kind; effects
 * layer addTone calls, a swept sine or filtered noise into a buffer that grows as tones are added,
 * then fade to zero at the end. Every result is scaled so that its peak equals the requested
 * volume. writeSound runs synthesize and chooses the container and codec from the path's
 * extension.
 */
#include "tools/bundlegen/SoundSynth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace bundlegen {

namespace {

constexpr float kTau = 6.2831853f;

// Linear rise from 0 to 1 over `attack` seconds, then exponential decay with time constant
// `decay`: one decay after the attack the level is about 0.37.
float envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void addTone(std::vector<float>& out, float start, float freq, float length, float gain, float decay,
             float brightness = 0.3f) {
    // Tones are mixed by addition, so the buffer is grown (zero-filled) to hold this tone but
    // never shrunk, and overlapping tones sum.
    size_t first = size_t(start * kSampleRate), count = size_t(length * kSampleRate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kSampleRate;
        // The second factor ramps the tone down over its last 10 ms so that it does not stop with
        // a click; it is 1 until then.
        float env = envelope(t, 0.004f, decay) * std::min(1.0f, (length - t) / 0.01f);
        float phase = kTau * freq * t;
        float v = std::sin(phase) + brightness * std::sin(2 * phase) + brightness * 0.4f * std::sin(3 * phase);
        // Dividing by 1 + 1.4 * brightness, the sum of the three partials' peak weights (1 + b +
        // 0.4b), keeps the peak at or under gain.
        out[first + i] += gain * env * v / (1 + 1.4f * brightness);
    }
}

void click(std::vector<float>& out, float pitch) {
    addTone(out, 0, 1800 * pitch, 0.05f, 0.7f, 0.008f, 0.1f);
    addTone(out, 0, 650 * pitch, 0.06f, 0.5f, 0.015f, 0.0f);
}

void chime(std::vector<float>& out, float pitch) {
    for (float ratio : {1.0f, 2.0f, 2.76f, 5.4f}) addTone(out, 0, 880 * pitch * ratio, 0.9f, 0.35f / ratio, 0.25f, 0.0f);
}

void pop(std::vector<float>& out, float pitch) {
    // Resizes instead of adding: synthesize cleared the buffer, so this is the whole sound, 0.14 s
    // long.
    size_t n = size_t(0.14f * kSampleRate);
    out.resize(n);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kSampleRate;
        // Frequency sweeps linearly from 300 to 1200 Hz (times pitch); accumulating phase sample
        // by sample keeps the wave continuous as the frequency changes.
        phase += kTau * (300 + 900 * (t / 0.14f)) * pitch / kSampleRate;
        out[i] = 0.6f * std::sin(phase) * envelope(t, 0.003f, 0.05f);
    }
}

void whoosh(std::vector<float>& out, float pitch) {
    size_t n = size_t(0.45f * kSampleRate);
    out.resize(n);
    // Fixed seed, so the linear congruential generator gives the same noise on every run and the
    // file comes out the same each time.
    uint32_t seed = 12345;
    float low = 0, band = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kSampleRate;
        seed = seed * 1664525u + 1013904223u;
        // Top 24 bits of the state, scaled to [-1, 1).
        float noise = float(seed >> 8) / float(1u << 24) * 2 - 1;
        // State-variable filter coefficient for a centre frequency rising from 400 to 3000 Hz
        // (times pitch) over the sound; `band` is the band-pass output that goes into the buffer.
        float f = 2 * std::sin(float(M_PI) * (400 + 2600 * t / 0.45f) * pitch / kSampleRate);
        low += f * band;
        band += f * (noise - low - 0.5f * band);
        // A half period of sine is 0 at both ends; squaring it softens the start and end further.
        float env = std::sin(float(M_PI) * t / 0.45f);
        out[i] = 0.5f * band * env * env;
    }
    // This tone starts at 0.22 s and lasts 0.3 s, so it runs to 0.52 s, past the 0.45 s of noise,
    // and addTone lengthens the buffer.
    addTone(out, 0.22f, 1320 * pitch, 0.3f, 0.25f, 0.1f, 0.0f);
}

void fanfare(std::vector<float>& out, float pitch) {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) addTone(out, 0.07f * float(i), notes[i] * pitch, 0.6f, 0.3f, 0.18f, 0.25f);
}

// A sine of whole cycles over the loop, so that it meets itself where the loop starts again.
float loopSine(float freq, float t, float loopSeconds) {
    // Example: 220 Hz over a 16 s loop is exactly 3520 cycles, while 440.66 Hz becomes 7051
    // cycles, about 440.69 Hz. At least one cycle is kept for very low frequencies.
    const float cycles = std::max(1.0f, std::round(freq * loopSeconds));
    return std::sin(kTau * (cycles / loopSeconds) * t);
}

float padChord(const float chord[3], float t, float loopSeconds) {
    float pad = 0;
    for (int n = 0; n < 3; ++n)
        pad += loopSine(chord[n], t, loopSeconds) + 0.3f * loopSine(chord[n] * 2.003f, t, loopSeconds);
    return pad;
}

// A calm four-chord loop: soft pad, plucked arpeggio and a light pulse; its end meets its start.
void music(std::vector<float>& out, float seconds, float tempo) {
    size_t total = size_t(seconds * kSampleRate);
    out.assign(total, 0.0f);
    const float chords[4][3] = {{220.0f, 261.63f, 329.63f},
                                {174.61f, 220.0f, 261.63f},
                                {196.0f, 246.94f, 293.66f},
                                {164.81f, 207.65f, 246.94f}};
    // With the defaults (16 s at 96 bpm) a beat is 0.625 s, beats is int(25.6) = 25 and each chord
    // lasts 6 beats, so chords 0 to 3 fill beats 0 to 23 and beat 24 starts chord 0 again.
    float beat = 60.0f / tempo;
    int beats = int(seconds / beat);
    int beatsPerChord = std::max(1, beats / 4);
    for (int b = 0; b < beats; ++b) {
        const float* chord = chords[(b / beatsPerChord) % 4];
        // Two arpeggio notes per beat, half a beat apart, an octave above the chord and cycling
        // through its tones; each is cut at the loop's end.
        for (int k = 0; k < 2; ++k) {
            float start = float(b) * beat + float(k) * beat / 2;
            float note = chord[(b * 2 + k) % 3] * 2;
            float length = std::min(beat * 1.5f, seconds - start);
            if (length > 0.02f) addTone(out, start, note, length, 0.16f, 0.22f, 0.35f);
        }
        float length = std::min(0.12f, seconds - float(b) * beat);
        // A short bass pulse an octave below the root on every other beat.
        if (b % 2 == 0 && length > 0.02f) addTone(out, float(b) * beat, chord[0] / 2, length, 0.22f, 0.05f, 0.0f);
    }
    // addTone may have grown the buffer past the loop; trimming restores exactly `total` samples,
    // so the loop keeps its length.
    out.resize(total);
    // The pad glides into each chord from the one before, the first from the loop's last, so no
    // chord change and no return to the start steps.
    const float chordSeconds = beat * float(beatsPerChord);
    const float glide = 0.03f;
    // Chord of the final span, the chord the first glide starts from; with the defaults
    // chordSeconds is 3.75 s and the last sample falls in span 4, chord 0.
    const int lastChord = int((seconds - 1.0f / kSampleRate) / chordSeconds) % 4;
    for (size_t i = 0; i < total; ++i) {
        float t = float(i) / kSampleRate;
        int span = int(t / chordSeconds);
        float into = (t - float(span) * chordSeconds) / glide;
        float pad = padChord(chords[span % 4], t, seconds);
        if (into < 1) {
            const float* before = chords[span == 0 ? lastChord : (span - 1) % 4];
            // Raised-cosine weight rising from 0 to 1 over the 30 ms glide, crossfading from the
            // previous chord's pad into this one's.
            float w = 0.5f - 0.5f * std::cos(float(M_PI) * into);
            pad = w * pad + (1 - w) * padChord(before, t, seconds);
        }
        out[i] += 0.035f * pad;
    }
}

// Fades the last few milliseconds to silence, so an effect ends at zero however its voices end.
void endAtZero(std::vector<float>& out) {
    // About 5 ms, 220 samples at 44100 Hz, or the whole buffer when it is shorter.
    const size_t fade = std::min(out.size(), size_t(0.005f * kSampleRate));
    for (size_t k = 0; k < fade; ++k) {
        float left = float(k) / float(fade);  // 0 on the last sample
        out[out.size() - 1 - k] *= 0.5f - 0.5f * std::cos(float(M_PI) * left);
    }
}

}  // namespace

bool synthesize(const SoundSpec& spec, std::vector<float>& samples, std::string& error) {
    samples.clear();
    float pitch = spec.params.number("pitch", 1.0f);
    if (spec.kind == "click")
        click(samples, pitch);
    else if (spec.kind == "chime")
        chime(samples, pitch);
    else if (spec.kind == "pop")
        pop(samples, pitch);
    else if (spec.kind == "whoosh")
        whoosh(samples, pitch);
    else if (spec.kind == "fanfare")
        fanfare(samples, pitch);
    else if (spec.kind == "music")
        music(samples, spec.params.number("seconds", 16), spec.params.number("tempo", 96));
    else {
        error = spec.name + ": unknown sound kind '" + spec.kind + "'";
        return false;
    }
    // Music is not faded because its end is built to meet its start.
    if (spec.kind != "music") endAtZero(samples);
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // Scales the peak to `volume` (0.8 by default); a silent or empty buffer keeps gain 1.
    float gain = peak > 0 ? spec.params.number("volume", 0.8f) / peak : 1.0f;
    for (float& v : samples) v *= gain;
    return true;
}

bool writeSound(const SoundSpec& spec, const std::string& path, std::string& error) {
    std::vector<float> samples;
    if (!synthesize(spec, samples, error)) return false;
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    // Text after the last dot; with no dot, npos plus one wraps to 0 and the whole path is
    // compared.
    std::string ext = path.substr(path.rfind('.') + 1);
    if (ext == "caf")
        info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    else if (ext == "ogg")
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    else if (ext == "wav")
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    else {
        error = spec.name + ": unsupported sound extension";
        return false;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // Given a null handle, sf_strerror reports the error of the last failed sf_open.
        error = spec.name + ": " + sf_strerror(nullptr);
        return false;
    }
    if (ext == "ogg") {
        // Vorbis quality on libsndfile's scale of 0 to 1.
        double quality = 0.3;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    }
    // One channel, so frames and samples count the same.
    sf_count_t written = sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    if (written != sf_count_t(samples.size())) {
        error = spec.name + ": short write";
        return false;
    }
    return true;
}

}  // namespace bundlegen
