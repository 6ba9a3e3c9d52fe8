// PVR files come from the bundle: any bytes must give a level table inside the bytes, or false.
#include <cstdint>
#include <cstdlib>

#include "CCTexturePVR.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    auto* pvr = new engine::CCTexturePVR();
    if (pvr->unpackPVRData(data, static_cast<unsigned int>(size))) {
        for (unsigned int i = 0; i < pvr->getNumberOfMipmaps(); ++i) {
            const engine::CCPVRMipmap& level = pvr->getMipmap(i);
            if (level.address < data + 52 || level.address + level.len > data + size)
                std::abort();
            if (level.len) {
                volatile unsigned char last = level.address[level.len - 1];
                (void)last;
            }
        }
    }
    pvr->release();
    return 0;
}
