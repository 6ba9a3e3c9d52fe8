/*
 * Loads libcurl on demand and unloads it when nothing needs it, counting holds in one process-wide
 * state guarded by a mutex. Each Use constructor opens and globally initialises the library if it
 * is closed, then takes a hold. Its destructor drops the hold, and the last one cleans libcurl up
 * and closes it, so a later Use opens it afresh. The entry-point table lives inside that state, so
 * every Use hands out the same pointer.
 */
#include "CurlLibrary.h"

#include "CryptoLibrary.h"
#include "DynamicSymbol.h"
#include "Log.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {
namespace {

struct Loaded {
    std::mutex mutex;
    int holds = 0;
    void* library = nullptr;
    void (*globalCleanup)() = nullptr;
    CurlLibrary api{};
};

Loaded& loaded() {
    static Loaded* state = new Loaded();  // never destroyed: a worker may drop its hold during exit
    return *state;
}

// Every entry point is bound before curl_global_init runs, so a library missing one is closed
// without ever being initialised. state.library is set only on full success, so a failed attempt
// leaves it null and the next Use tries again.
bool open(Loaded& state) {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        logLine(std::string("HTTP: libcurl cannot be loaded: ") + (why ? why : "unknown error"));
        return false;
    }
    CurlLibrary& api = state.api;
    CURLcode (*globalInit)(long) = nullptr;
    const bool bound = bindSymbol(library, "curl_global_init", globalInit) &&
                       bindSymbol(library, "curl_global_cleanup", state.globalCleanup) &&
                       bindSymbol(library, "curl_easy_init", api.easy_init) &&
                       bindSymbol(library, "curl_easy_setopt", api.easy_setopt) &&
                       bindSymbol(library, "curl_easy_perform", api.easy_perform) &&
                       bindSymbol(library, "curl_easy_getinfo", api.easy_getinfo) &&
                       bindSymbol(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       bindSymbol(library, "curl_easy_strerror", api.easy_strerror) &&
                       bindSymbol(library, "curl_slist_append", api.slist_append) &&
                       bindSymbol(library, "curl_slist_free_all", api.slist_free_all);
    if (!bound) {
        logLine("HTTP: libcurl lacks an entry point it needs");
        dlclose(library);
        return false;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        logLine("HTTP: libcurl could not be initialised");
        dlclose(library);
        return false;
    }
    state.library = library;
    return true;
}

}  // namespace

CurlLibrary::Use::Use() : api_(nullptr) {
    Loaded& state = loaded();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The mutex is held across open, so two threads taking their first hold at once load the
    // library only once. A failed open leaves holds unchanged and api_ null.
    if (!state.library && !open(state)) return;
    ++state.holds;
    api_ = &state.api;
}

CurlLibrary::Use::~Use() {
    // A Use whose load failed never took a hold, so it must not drop one.
    if (!api_) return;
    {
        Loaded& state = loaded();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (--state.holds == 0) {
            // Every easy handle is cleaned up by now, and a cleaned-up handle has joined its resolver thread.
            state.globalCleanup();
            dlclose(state.library);
            state.library = nullptr;
        }
    }
    // OpenSSL keeps state for each thread that used it, which a worker exiting later would leak.
    if (const CryptoLibrary* crypto = CryptoLibrary::ifLoaded()) crypto->thread_stop();
}

}  // namespace platform
