// bundlegen --manifest FILE --resources DIR --out DIR [--fonts DIR] [--contact-sheet FILE]
#include <cstring>
#include <iostream>

#include "platform/Log.h"
#include "tools/bundlegen/BundleGenerator.h"

int main(int argc, char** argv) {
    bundlegen::BundleOptions options;
    // Arguments are read as flag-value pairs. An unknown flag exits with 2, and a final flag with
    // no value after it is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--manifest")
            options.manifestPath = value;
        else if (flag == "--resources")
            options.resourceDir = value;
        else if (flag == "--out")
            options.outputDir = value;
        else if (flag == "--fonts")
            options.fontDir = value;
        else if (flag == "--contact-sheet")
            options.contactSheet = value;
        else {
            std::cerr << "bundlegen: unknown option " << flag << "\n";
            return 2;
        }
    }
    // Only the manifest and output folder are required; the other options stay empty when not
    // given.
    if (options.manifestPath.empty() || options.outputDir.empty()) {
        std::cerr << "usage: bundlegen --manifest FILE --resources DIR --out DIR [--fonts DIR] [--contact-sheet FILE]\n";
        return 2;
    }
    std::string error;
    // Generation errors go to the log and exit with 1, kept apart from the usage exit code 2.
    if (!bundlegen::generateBundle(options, error)) {
        platform::logLine("bundlegen: " + error);
        return 1;
    }
    return 0;
}
