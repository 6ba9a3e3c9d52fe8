/*
 * Opens sound files through libsndfile, trying the .ogg and .wav names of a path as fallbacks, and
 * decodes them into CDAudioData for OpenAL. Wave files keep 8-bit or 16-bit little-endian PCM as
 * stored, with signed 8-bit flipped to unsigned. Other files are decoded to 16-bit samples.
 * Readers check the channel count and decoded size before allocating, and each failure is logged
 * with the path actually opened.
 */
#include "CDUtilities.h"

#include "audio/AudioHooks.h"
#include "platform/Log.h"
#include "platform/ResourceMisses.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>

namespace audio {
namespace {

// Guards against corrupt headers that claim absurd lengths.
constexpr sf_count_t kMaxDecodedBytes = sf_count_t(256) << 20;

std::string extensionOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/snd" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

std::string withExtension(const std::string& path, const char* ext) {
    std::string current = extensionOf(path);
    // "music/theme.mp3" with "ogg" gives "music/theme.ogg"; a path with no extension just gets
    // ".ogg" appended.
    std::string base = current.empty() ? path : path.substr(0, path.size() - current.size() - 1);
    return base + "." + ext;
}

bool isLittleEndianPcm(const SF_INFO& info) {
    int endian = info.format & SF_FORMAT_ENDMASK;
    if (endian == SF_ENDIAN_LITTLE) return true;
    if (endian == SF_ENDIAN_BIG) return false;
    // When the file uses its default byte order, only the WAV family counts as little-endian.
    int major = info.format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_W64;
}

bool readWave(SNDFILE* file, const SF_INFO& info, const std::string& path, CDAudioData& out) {
    int subtype = info.format & SF_FORMAT_SUBMASK;
    bool eightBit = subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8;
    if (!(eightBit || subtype == SF_FORMAT_PCM_16) || info.channels < 1 || info.channels > 2 ||
        !isLittleEndianPcm(info)) {
        platform::logLine("audio: unsupported wave format in " + path);
        return false;
    }
    // Example: 44100 stereo 16-bit frames need 44100 × 2 × 2 = 176400 bytes, against a cap of 256
    // MiB.
    sf_count_t bytes = info.frames * info.channels * (eightBit ? 1 : 2);
    if (info.frames <= 0 || bytes > kMaxDecodedBytes) {
        platform::logLine("audio: bad sound length in " + path);
        return false;
    }
    out.bytes.assign(static_cast<size_t>(bytes), 0);
    sf_count_t got = 0;
    if (eightBit) {
        got = sf_read_raw(file, out.bytes.data(), bytes);
        // OpenAL's 8-bit samples are unsigned.
        if (subtype == SF_FORMAT_PCM_S8)
            for (sf_count_t i = 0; i < got; ++i) out.bytes[size_t(i)] ^= 0x80;
    } else {
        // The count of frames read is turned back into bytes, so a short read trims the buffer in
        // the resize below.
        got = sf_readf_short(file, reinterpret_cast<short*>(out.bytes.data()), info.frames) *
              info.channels * 2;
    }
    if (got <= 0) {
        platform::logLine("audio: cannot read sound data from " + path);
        out.bytes.clear();
        return false;
    }
    out.bytes.resize(static_cast<size_t>(got));
    // The offsets from kCDFormatMono8 are +2 for stereo and +1 for 16-bit, so stereo 16-bit is
    // kCDFormatMono8 + 3.
    out.format = kCDFormatMono8 + (info.channels == 2 ? 2 : 0) + (eightBit ? 0 : 1);
    out.sampleRate = info.samplerate;
    return true;
}

bool readConverted(SNDFILE* file, const SF_INFO& info, const std::string& path, CDAudioData& out) {
    if (info.channels < 1 || info.channels > 2) {
        platform::logLine("audio: more than two channels in " + path);
        return false;
    }
    sf_count_t bytes = info.frames * info.channels * 2;
    if (info.frames <= 0 || bytes > kMaxDecodedBytes) {
        platform::logLine("audio: bad sound length in " + path);
        return false;
    }
    out.bytes.assign(static_cast<size_t>(bytes), 0);
    // libsndfile decodes any encoding it supports to 16-bit samples here.
    sf_count_t frames = sf_readf_short(file, reinterpret_cast<short*>(out.bytes.data()), info.frames);
    if (frames <= 0) {
        platform::logLine("audio: cannot decode " + path);
        out.bytes.clear();
        return false;
    }
    out.bytes.resize(static_cast<size_t>(frames * info.channels * 2));
    out.format = info.channels == 2 ? kCDFormatStereo16 : kCDFormatMono16;
    out.sampleRate = info.samplerate;
    return true;
}

bool isWaveName(const std::string& path) {
    std::string ext = extensionOf(path);
    // A name with no extension is read as a wave file.
    return ext.empty() || strcasecmp(ext.c_str(), "wav") == 0;
}

template <typename Reader>
bool readWith(const std::string& path, CDAudioData& out, Reader reader) {
    SF_INFO info;
    std::string opened;
    SNDFILE* file = CDOpenSoundFile(path, info, &opened);
    if (!file) return false;
    bool ok = reader(file, info, opened, out);
    sf_close(file);
    return ok;
}

}  // namespace

std::string CDUtilities::fullPathFromRelativePath(const std::string& path) {
    // Absolute paths pass through unchanged.
    if (!path.empty() && path[0] == '/') return path;
    return resolvePath(path);
}

SNDFILE* CDOpenSoundFile(const std::string& path, SF_INFO& info, std::string* opened) {
    std::string candidates[3] = {path, withExtension(path, "ogg"), withExtension(path, "wav")};
    std::string undecodable;
    for (const std::string& candidate : candidates) {
        // A fallback name equal to the requested path is skipped, so "x.ogg" is opened once, not
        // twice.
        if (&candidate != &candidates[0] && candidate == path) continue;
        // libsndfile expects info.format to be 0 when opening a non-raw file for reading, so the
        // struct is cleared before each try.
        std::memset(&info, 0, sizeof info);
        SNDFILE* file = sf_open(candidate.c_str(), SFM_READ, &info);
        if (!file) {
            // The file that is there but broken is the one to name, not the name asked for.
            if (::access(candidate.c_str(), F_OK) == 0)
                undecodable += (undecodable.empty() ? "" : ", ") + candidate + " (" + sf_strerror(nullptr) + ")";
            continue;
        }
        if (&candidate != &candidates[0])
            platform::logLine("audio: cannot open " + path + ", using " + candidate);
        if (opened) *opened = candidate;
        return file;
    }
    // The sound is reported as a missing resource only when no candidate exists on disk; otherwise
    // the undecodable files are named.
    if (undecodable.empty()) {
        platform::logLine("audio: cannot open sound file " + path);
        platform::reportResourceMiss(platform::ResourceKind::kSound, path);
    } else
        platform::logLine("audio: cannot decode sound file " + undecodable);
    return nullptr;
}

bool CDReadAudioFileForOpenAL(const std::string& path, CDAudioData& out) {
    SF_INFO info;
    std::string opened;
    SNDFILE* file = CDOpenSoundFile(path, info, &opened);
    if (!file) return false;
    // The reader follows the file actually opened, which may be a fallback of another kind.
    bool ok = isWaveName(opened) ? readWave(file, info, opened, out)
                                 : readConverted(file, info, opened, out);
    sf_close(file);
    return ok;
}

bool CDReadWaveFile(const std::string& path, CDAudioData& out) {
    // Reads the file as wave whatever its extension, so anything other than 8-bit or 16-bit
    // little-endian PCM fails with a log line.
    return readWith(path, out, readWave);
}

bool CDReadConvertedFile(const std::string& path, CDAudioData& out) {
    return readWith(path, out, readConverted);
}

}  // namespace audio
