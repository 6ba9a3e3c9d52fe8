#include "CurlLibrary.h"

#include "CryptoLibrary.h"
#include "Log.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {
namespace {

template <typename F>
bool bind(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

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

bool open(Loaded& state) {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        logLine(std::string("HTTP: libcurl cannot be loaded: ") + (why ? why : "unknown error"));
        return false;
    }
    CurlLibrary& api = state.api;
    CURLcode (*globalInit)(long) = nullptr;
    const bool bound = bind(library, "curl_global_init", globalInit) &&
                       bind(library, "curl_global_cleanup", state.globalCleanup) &&
                       bind(library, "curl_easy_init", api.easy_init) &&
                       bind(library, "curl_easy_setopt", api.easy_setopt) &&
                       bind(library, "curl_easy_perform", api.easy_perform) &&
                       bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
                       bind(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       bind(library, "curl_easy_strerror", api.easy_strerror) &&
                       bind(library, "curl_slist_append", api.slist_append) &&
                       bind(library, "curl_slist_free_all", api.slist_free_all);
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
    if (!state.library && !open(state)) return;
    ++state.holds;
    api_ = &state.api;
}

CurlLibrary::Use::~Use() {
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
