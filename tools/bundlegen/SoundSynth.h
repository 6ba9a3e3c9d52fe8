#pragma once
// Synthesised sounds: short effects as 16-bit PCM ".caf" and music loops as Ogg Vorbis.
#include <string>
#include <vector>

#include "tools/bundlegen/Manifest.h"

namespace bundlegen {

constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] for an effect kind (click, chime, pop, whoosh, fanfare) or "music".
bool synthesize(const SoundSpec& spec, std::vector<float>& samples, std::string& error);
// Synthesises and writes the file; the format follows the name's extension (.caf or .ogg/.wav).
bool writeSound(const SoundSpec& spec, const std::string& path, std::string& error);

}  // namespace bundlegen
