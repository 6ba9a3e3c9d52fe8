// Sheet property lists come from the bundle: any text must add frames or nothing, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "CCDictionary.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "platform/Log.h"

namespace {

// Scratch files live in memory where there is a tmpfs: a disk file per input costs more than the parse.
std::string scratchFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    static const std::string path = scratchFolder() + "/fuzz_sheet_" + std::to_string(::getpid()) + ".plist";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    engine::CCDictionary* dict = engine::CCDictionary::createWithContentsOfFileRetained(path.c_str());
    std::remove(path.c_str());
    auto* cache = new engine::CCSpriteFrameCache();
    cache->addSpriteFramesWithDictionary(dict, nullptr);
    for (const char* name : {"a", "a.png", "b", "c"}) {
        if (engine::CCSpriteFrame* frame = cache->spriteFrameByName(name))
            (void)frame->getRect();
    }
    cache->release();
    if (dict)
        dict->release();
    return 0;
}
