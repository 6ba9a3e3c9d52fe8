#pragma once
// Particle property lists, with their texture named and embedded as base64 of gzipped PNG data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlistValue.h"
#include "tools/bundlegen/FrameArt.h"
#include "tools/bundlegen/Manifest.h"

namespace bundlegen {

bool gzipCompress(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out);

// Presets: "fall" (a trail of sparks dropping with a falling star) and "burst" (a ring of sparks).
bool particlePlist(const ParticleSpec& spec, FrameArt& art, platform::PlistValue& out, std::string& error);

}  // namespace bundlegen
