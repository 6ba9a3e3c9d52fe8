// Particle files come from outside: any bytes must load (with zeros for what is missing) or fail,
// embedded images included.
#include "CCAutoreleasePool.h"
#include "CCDictionary.h"
#include "CCDirector.h"
#include "CCEngineServices.h"
#include "CCParticleSystemQuad.h"
#include "platform/Log.h"
#include "platform/OffscreenGL.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Scratch files live in memory where there is a tmpfs: a disk file per input costs more than the parse.
std::string scratchFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

struct ScratchFile {
    std::string path = scratchFolder() + "/fuzz_particleplist-" + std::to_string(::getpid()) + ".plist";
    ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& scratchFile() {
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Textures and vertex buffers need a context; one serves every input.
    static std::unique_ptr<platform::OffscreenGL> gl = [] {
        platform::setLogToStderr(false);
        engine::CCDirector::sharedDirector();
        return platform::OffscreenGL::create(platform::GLVersion::ES2, 16, 16);
    }();
    if (!gl)
        std::abort();
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCDictionary* dictionary = engine::CCDictionary::createWithContentsOfFile(scratchFile().c_str());
    auto* system = new engine::CCParticleSystemQuad();
    if (system->initWithDictionary(dictionary)) {
        if (system->getTotalParticles() > engine::CCParticleSystem::kMaxParticles ||
            !(system->getEmissionRate() >= 0) || !std::isfinite(system->getEmissionRate())) {
            std::abort();
        }
        for (int i = 0; i < 4; ++i) {
            system->update(0.25f);
            system->draw();
        }
        if (system->getParticleCount() > system->getTotalParticles())
            std::abort();
    }
    system->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    // The scheduler still holds the system; dropping it frees the system.
    engine::CCEngineServices::purge();
    return 0;
}
