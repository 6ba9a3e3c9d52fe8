#include "CurlLibrary.h"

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

bool load(CurlLibrary& api) {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        logLine(std::string("HTTP: libcurl cannot be loaded: ") + (why ? why : "unknown error"));
        return false;
    }
    CURLcode (*globalInit)(long) = nullptr;
    const bool bound = bind(library, "curl_global_init", globalInit) && bind(library, "curl_easy_init", api.easy_init) &&
                       bind(library, "curl_easy_setopt", api.easy_setopt) &&
                       bind(library, "curl_easy_perform", api.easy_perform) &&
                       bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
                       bind(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       bind(library, "curl_easy_strerror", api.easy_strerror) &&
                       bind(library, "curl_slist_append", api.slist_append) &&
                       bind(library, "curl_slist_free_all", api.slist_free_all);
    if (!bound) {
        logLine("HTTP: libcurl lacks an entry point it needs");
        return false;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        logLine("HTTP: libcurl could not be initialised");
        return false;
    }
    // Never closed: libcurl keeps global state for the rest of the process.
    return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static CurlLibrary api{};
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = load(api); });
    return loaded ? &api : nullptr;
}

}  // namespace platform
