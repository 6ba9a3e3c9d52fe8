#pragma once
// Generates a whole bundle folder from a manifest.
#include <string>

#include "tools/bundlegen/Manifest.h"

namespace bundlegen {

struct BundleOptions {
    std::string manifestPath;
    std::string resourceDir;   // hand-written files named by "copy"
    std::string outputDir;     // created when missing
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    std::string contactSheet;  // optional PNG of every frame and image, labelled
};

// False with `error` naming the first file that failed; files written before it stay.
bool generateBundle(const BundleOptions& options, std::string& error);

}  // namespace bundlegen
