// PVR files come from the bundle: any bytes must give levels inside the bytes and an upload that
// reads only them, or a refusal.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "textures/CCTexturePVR.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Log.h"
#include "platform/OffscreenGL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    static std::unique_ptr<platform::OffscreenGL> gl = platform::OffscreenGL::create(platform::GLVersion::ES11, 8, 8);
    if (!gl) std::abort();
    glimward::NSAutoreleasePool pool;
    auto* pvr = new glimward::CCTexturePVR();
    if (pvr->unpackPVRData(data, static_cast<unsigned>(size))) {
        if (pvr->numberOfMipmaps() < 1 || pvr->numberOfMipmaps() > glimward::CC_PVRMIPMAP_MAX) std::abort();
        for (int i = 0; i < pvr->numberOfMipmaps(); ++i) {
            const glimward::CCPVRMipmap& level = pvr->mipmap(i);
            if (level.address < data + 52 || level.address + level.len > data + size) std::abort();
        }
        pvr->createGLTexture();
    }
    pvr->release();
    return 0;
}
