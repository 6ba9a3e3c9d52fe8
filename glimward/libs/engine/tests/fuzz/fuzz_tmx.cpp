// Arbitrary bytes as a TMX map (and as the external tileset "t.tsx" beside it): the map is either
// refused or every layer holds exactly width x height tiles.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tilemaps/CCTMXMapInfo.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Log.h"

namespace {

// Removed again when the fuzzer exits.
struct Folder {
    Folder() : path("/tmp/fuzz_tmx_" + std::to_string(getpid())) { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& folder() {
    static const Folder folder;
    return folder.path;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    const std::string map = folder() + "/map.tmx";
    writeFile(map, data, size);
    writeFile(folder() + "/t.tsx", data, size);
    glimward::NSAutoreleasePool pool;
    if (glimward::CCTMXMapInfo* info = glimward::CCTMXMapInfo::formatWithTMXFile(map)) {
        for (glimward::NSObject* object : *info->layers()) {
            auto* layer = static_cast<glimward::CCTMXLayerInfo*>(object);
            const glimward::CGSize cells = layer->layerSize();
            if (layer->tiles().size() != std::size_t(cells.width) * std::size_t(cells.height)) std::abort();
        }
    }
    return 0;
}
