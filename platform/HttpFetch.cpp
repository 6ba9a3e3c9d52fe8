#include "platform/HttpFetch.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Sink {
    std::string* bytes;
    std::size_t maxBytes;
    bool tooLarge = false;
};

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->bytes->size() + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // aborts the transfer
    }
    sink->bytes->append(data, n);
    return n;
}

int checkCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancelled = static_cast<const std::function<bool()>*>(user);
    return *cancelled && (*cancelled)() ? 1 : 0;
}

}  // namespace

void prepareHttp() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool fetchUrl(const std::string& url, const HttpFetchOptions& options, std::string& bytes, std::string* error) {
    prepareHttp();
    bytes.clear();
    CURL* curl = curl_easy_init();
    if (!curl) {
        if (error) *error = "no HTTP session";
        return false;
    }
    Sink sink{&bytes, options.maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, options.protocols.c_str());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, options.protocols.c_str());
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &options.cancelled);
    const CURLcode result = curl_easy_perform(curl);
    // Only a 200 carries the file: the body of a redirect or of "204 No Content" is not it.
    long status = 0;
    if (result == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    const bool ok = result == CURLE_OK && status == 200;
    if (!ok) {
        bytes.clear();
        if (error) {
            if (sink.tooLarge) {
                *error = "larger than " + std::to_string(options.maxBytes) + " bytes";
            } else if (result == CURLE_OK) {
                *error = "answer " + std::to_string(status);
            } else {
                *error = curl_easy_strerror(result);
            }
        }
    }
    return ok;
}

}  // namespace platform
