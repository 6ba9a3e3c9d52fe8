#include "platform/HttpFetch.h"

#include "platform/CurlLibrary.h"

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

void prepareHttp() { CurlLibrary::get(); }

bool fetchUrl(const std::string& url, const HttpFetchOptions& options, std::string& bytes, std::string* error) {
    bytes.clear();
    const CurlLibrary* library = CurlLibrary::get();
    CURL* curl = library ? library->easy_init() : nullptr;
    if (!curl) {
        if (error) *error = "no HTTP session";
        return false;
    }
    const CurlLibrary& api = *library;
    Sink sink{&bytes, options.maxBytes};
    api.easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, options.protocols.c_str());
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, options.protocols.c_str());
    api.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancelled);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &options.cancelled);
    const CURLcode result = api.easy_perform(curl);
    // Only a 200 carries the file: the body of a redirect or of "204 No Content" is not it.
    long status = 0;
    if (result == CURLE_OK) api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api.easy_cleanup(curl);
    const bool ok = result == CURLE_OK && status == 200;
    if (!ok) {
        bytes.clear();
        if (error) {
            if (sink.tooLarge) {
                *error = "larger than " + std::to_string(options.maxBytes) + " bytes";
            } else if (result == CURLE_OK) {
                *error = "answer " + std::to_string(status);
            } else {
                *error = api.easy_strerror(result);
            }
        }
    }
    return ok;
}

}  // namespace platform
