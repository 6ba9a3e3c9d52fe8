#pragma once
// Draws one manifest frame or image (a flat-style drawing of a given kind) at a pixel scale.
#include <map>
#include <memory>
#include <string>

#include "tools/bundlegen/Image.h"
#include "tools/bundlegen/Manifest.h"
#include "tools/bundlegen/TextRenderer.h"

namespace bundlegen {

class FrameArt {
public:
    explicit FrameArt(std::string fontDir);

    // Draws `spec` at `scale` pixels per point into a fresh image of the frame's size.
    bool draw(const FrameSpec& spec, int scale, Image& out, std::string& error);
    // The DejaVu face of a file name such as "DejaVuSans-Bold.ttf"; null when it cannot be loaded.
    TextRenderer* face(const std::string& file);

private:
    std::string fontDir_;
    std::map<std::string, std::unique_ptr<TextRenderer>> faces_;
};

}  // namespace bundlegen
