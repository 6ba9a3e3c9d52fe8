#pragma once
// The shell screens' sounds: played when the sound engine is ready, skipped (never waited for)
// while it is still starting or after it failed.
#include <string>

namespace audio {
class SimpleAudioEngine;
}

namespace glimward {

audio::SimpleAudioEngine* readySoundEngine();
void playShellEffect(const std::string& file);

}  // namespace glimward
