/*
 * Binds the given context to the current thread through alcSetThreadContext for the object's
 * lifetime, and unbinds it on destruction.
 */
#include "CDThreadContext.h"

#include <AL/alc.h>
#include <AL/alext.h>

namespace audio {

CDThreadContext::CDThreadContext(void* context) {
    ALCdevice* device = context ? alcGetContextsDevice(static_cast<ALCcontext*>(context)) : nullptr;
    // Without a device or the extension, ok_ stays true and nothing is bound.
    if (!device || !alcIsExtensionPresent(device, "ALC_EXT_thread_local_context")) return;
    setter_ = alcGetProcAddress(device, "alcSetThreadContext");
    if (setter_) ok_ = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(setter_)(static_cast<ALCcontext*>(context));
}

CDThreadContext::~CDThreadContext() {
    if (setter_) reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(setter_)(nullptr);
}

}  // namespace audio
