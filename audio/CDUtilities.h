#pragma once
// Finding sound files and decoding them into PCM that OpenAL buffers take.
#include <sndfile.h>

#include <string>
#include <vector>

namespace audio {

// OpenAL formats the readers produce.
enum : int {
    kCDFormatMono8 = 0x1100,
    kCDFormatMono16 = 0x1101,
    kCDFormatStereo8 = 0x1102,
    kCDFormatStereo16 = 0x1103,
};

// A decoded sound: bytes in OpenAL's layout, their format and sample rate.
struct CDAudioData {
    std::vector<unsigned char> bytes;
    int format = 0;
    int sampleRate = 0;
};

class CDUtilities {
public:
    // Absolute paths stay as they are; other names go through the path resolver (AudioHooks.h).
    static std::string fullPathFromRelativePath(const std::string& path);
};

// Opens a sound file for reading. When the path cannot be opened (a missing file, or a format
// this libsndfile cannot decode, e.g. ".mp3" on some systems), the same base name with ".ogg"
// and then ".wav" is tried. `opened` receives the path actually opened. Null on failure.
SNDFILE* CDOpenSoundFile(const std::string& path, SF_INFO& info, std::string* opened = nullptr);

// Decodes a file for OpenAL: the wave reader for ".wav" (any case) or no extension, else the
// converting reader. False (and a log line) when the file cannot be read or is unsupported.
bool CDReadAudioFileForOpenAL(const std::string& path, CDAudioData& out);

// Little-endian 8- or 16-bit linear PCM, mono or stereo, taken as it is.
bool CDReadWaveFile(const std::string& path, CDAudioData& out);

// Anything libsndfile decodes, converted to 16-bit PCM at the file's rate, mono or stereo.
bool CDReadConvertedFile(const std::string& path, CDAudioData& out);

}  // namespace audio
