#pragma once
// libcurl, opened while a transfer needs it instead of for the whole run: the library and the TLS
// stack behind it cost start-up time and several megabytes that a run without network use never
// needs, and a run that checked once at launch no longer needs afterwards. The entry points keep
// libcurl's own names and types.
#include <curl/curl.h>

namespace platform {

struct CurlLibrary {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* handle);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* line);
    void (*slist_free_all)(curl_slist* list);

    // A hold on the library from any thread: the first hold loads and globally initialises it, the
    // last one dropped cleans it up and closes it. A worker with a queue of transfers holds one
    // across the queue so the library is not reopened for each.
    class Use {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        // Null, with one log line, when libcurl cannot be loaded or initialised.
        const CurlLibrary* get() const { return api_; }

    private:
        const CurlLibrary* api_;
    };
};

}  // namespace platform
