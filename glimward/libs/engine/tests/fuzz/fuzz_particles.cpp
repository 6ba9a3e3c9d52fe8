// Particle descriptions come from files: any bytes must give a working system or none, embedded
// images included, and a system must step and draw without reaching past its pool.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "particles/CCParticleSystemQuad.h"
#include "director/CCScheduler.h"
#include "textures/CCTextureCache.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Log.h"
#include "platform/OffscreenGL.h"

namespace {

// A tmpfs where there is one: a disk file per input costs more than the parse.
const std::string& scratchFile() {
    static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/fuzz_particles-" + std::to_string(::getpid()) + ".plist";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glimward;
    // Textures and vertex buffers need a context; one serves every input.
    static std::unique_ptr<platform::OffscreenGL> gl = [] {
        platform::setLogToStderr(false);
        return platform::OffscreenGL::create(platform::GLVersion::ES11, 32, 32);
    }();
    if (!gl) std::abort();
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        NSAutoreleasePool pool;
        if (CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile(scratchFile())) {
            if (system->totalParticles() > kCCParticleMaxPool || !system->texture()) std::abort();
            for (int i = 0; i < 4; ++i) {
                system->update(0.25f);
                system->draw();
                if (system->particleCount() > system->totalParticles()) std::abort();
            }
        }
    }
    // The scheduler holds every system made; dropping it frees them, and the cache their textures.
    CCScheduler::purgeSharedScheduler();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    std::remove(scratchFile().c_str());
    return 0;
}
