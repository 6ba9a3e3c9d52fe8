#pragma once
// libcurl, opened the first time a request needs it instead of when the program starts: the
// library and the TLS stack behind it cost start-up time and memory that a run without network
// use never needs. The entry points keep libcurl's own names and types.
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

    // The library, loaded and globally initialised once for the process (any thread); null, with
    // one log line, when it cannot be loaded or initialised.
    static const CurlLibrary* get();
};

}  // namespace platform
