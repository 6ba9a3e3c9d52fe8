#pragma once
// Bitmap fonts: printable ASCII rendered with FreeType into one page PNG and ".fnt" text.
#include <string>

#include "tools/bundlegen/FrameArt.h"
#include "tools/bundlegen/Manifest.h"

namespace bundlegen {

// Writes <dir>/<fnt name with suffix> and its page PNG at `scale` pixels per point.
bool writeBitmapFont(const FontSpec& spec, int scale, const std::string& suffix, const std::string& dir,
                     FrameArt& art, std::string& error);

}  // namespace bundlegen
