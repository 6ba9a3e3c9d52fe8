/*
 * Keeps one process-wide miss listener and its mutex in function statics, so both are created on
 * first use whatever the order of static initialization, and each report calls the listener under
 * that mutex.
 */
#include "ResourceMisses.h"

#include <mutex>

namespace platform {
namespace {
std::mutex& missMutex() {
    static std::mutex m;
    return m;
}
ResourceMissListener& listener() {
    static ResourceMissListener l;
    return l;
}
}  // namespace

const char* resourceKindName(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::kFile: return "file";
        case ResourceKind::kFrame: return "frame";
        case ResourceKind::kTexture: return "texture";
        case ResourceKind::kFont: return "font";
        case ResourceKind::kSound: return "sound";
    }
    return "resource";
}

ResourceMissListener setResourceMissListener(ResourceMissListener l) {
    std::lock_guard<std::mutex> lock(missMutex());
    // The swap happens under the lock that reports hold, so no report sees a listener half
    // replaced.
    ResourceMissListener old = std::move(listener());
    listener() = std::move(l);
    return old;
}

void reportResourceMiss(ResourceKind kind, const std::string& name) {
    std::lock_guard<std::mutex> lock(missMutex());
    // The listener runs with the lock held. Reports from other threads wait for it, and the
    // listener must not report a miss or set a listener itself, because the mutex is not
    // recursive.
    if (listener()) listener()(kind, name);
}

}  // namespace platform
