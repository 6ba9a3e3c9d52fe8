/*
 * Runs one libcurl easy transfer per call. performHttp builds the header list, sets every option
 * or stops at the first one refused, performs the transfer and sorts the result into an
 * HttpAnswer. The body streams into the caller's vector through a Sink that cuts the transfer at
 * maxBytes, and the cancel function is polled through libcurl's progress callback. fetchUrl wraps
 * a plain GET and returns either the bytes or a short error.
 */
#include "platform/HttpFetch.h"

#include "platform/CurlLibrary.h"

#include <utility>

namespace platform {

namespace {

struct Sink {
    std::vector<char>* bytes;
    std::size_t maxBytes;
    bool tooLarge = false;
};

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    // A chunk that would take the body past maxBytes aborts the transfer. With maxBytes at its
    // default of 0, any non-empty chunk aborts, so a caller must set a limit to receive a body.
    if (sink->bytes->size() + n > sink->maxBytes) {
        sink->tooLarge = true;
        // Taking fewer bytes than offered makes libcurl end the transfer with a write error, so
        // transferred turns false and tooLarge records why.
        return 0;  // aborts the transfer
    }
    sink->bytes->insert(sink->bytes->end(), data, data + n);
    return n;
}

int checkCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancelled = static_cast<const std::function<bool()>*>(user);
    // An empty cancel function never aborts; a non-zero return stops the transfer.
    return *cancelled && (*cancelled)() ? 1 : 0;
}

// Every option or none: a handle half set up is never performed.
CURLcode configure(const CurlLibrary& api, CURL* curl, const HttpRequestParts& parts, const HttpFetchOptions& options,
                   Sink& sink, char* errorBuffer, curl_slist* headers) {
    // Redirects are followed only for GETs; a POST gets the redirect itself as its answer.
    const bool follow = parts.followRedirects && !parts.postData;
    CURLcode code = api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    const auto set = [&](CURLoption option, auto value) {
        // Once one setopt fails, code keeps that error and every later option is skipped, so the
        // caller never performs the handle.
        if (code == CURLE_OK) code = api.easy_setopt(curl, option, value);
    };
    set(CURLOPT_URL, parts.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, options.protocols.c_str());
    set(CURLOPT_REDIR_PROTOCOLS_STR, options.protocols.c_str());
    // Peer and host checks are libcurl's defaults; set them anyway so nobody turns them off by accident.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT, options.timeoutSeconds);
    set(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    set(CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_WRITEFUNCTION, collectBody);
    set(CURLOPT_WRITEDATA, &sink);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, checkCancelled);
    set(CURLOPT_XFERINFODATA, &options.cancelled);
    if (headers) set(CURLOPT_HTTPHEADER, headers);
    if (parts.postData) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, parts.postData);
        set(CURLOPT_POSTFIELDSIZE, static_cast<long>(parts.postLength));
    }
    return code;
}

// A time-out counts only when no connection was made before it.
bool serverMissing(const CurlLibrary& api, CURL* curl, CURLcode result) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return true;
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connectMicroseconds = 0;
        api.easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectMicroseconds);
        // A connect time of zero means no connection was made before the time-out; a time-out
        // after connecting is a slow server, not a missing one.
        return connectMicroseconds == 0;
    }
    default:
        return false;
    }
}

}  // namespace

HttpAnswer performHttp(const HttpRequestParts& parts, const HttpFetchOptions& options, std::vector<char>& body) {
    HttpAnswer answer;
    body.clear();
    const CurlLibrary::Use use;
    const CurlLibrary* library = use.get();
    if (!library) {
        answer.error = "libcurl is not available";
        return answer;
    }
    const CurlLibrary& api = *library;
    CURL* curl = api.easy_init();
    if (!curl) {
        answer.error = "no HTTP session";
        return answer;
    }
    curl_slist* headers = nullptr;
    for (const std::string& line : parts.headers) headers = api.slist_append(headers, line.c_str());
    // A fresh buffer per transfer, so a failure never reports an earlier transfer's message.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Sink sink{&body, options.maxBytes};
    CURLcode result = configure(api, curl, parts, options, sink, errorBuffer, headers);
    if (result == CURLE_OK) result = api.easy_perform(curl);
    // The status is read even after a failure, so a cut or cancelled transfer can still report the
    // code of an answer that had begun.
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.serverMissing = serverMissing(api, curl, result);
    api.easy_cleanup(curl);
    if (headers) api.slist_free_all(headers);
    answer.transferred = result == CURLE_OK;
    answer.tooLarge = sink.tooLarge;
    // libcurl's detailed message is preferred; the generic text for the code is used when the
    // buffer stayed empty.
    if (!answer.transferred) answer.error = errorBuffer[0] ? errorBuffer : api.easy_strerror(result);
    return answer;
}

bool fetchUrl(const std::string& url, const HttpFetchOptions& options, std::string& bytes, std::string* error) {
    bytes.clear();
    HttpRequestParts parts;
    parts.url = url;
    std::vector<char> body;
    const HttpAnswer answer = performHttp(parts, options, body);
    // Only a 200 carries the file: the body of a redirect or of "204 No Content" is not it.
    if (answer.ok()) {
        bytes.assign(body.begin(), body.end());
        return true;
    }
    if (error) {
        // tooLarge is checked first because a cut transfer is also not transferred, and the size
        // message says more than libcurl's write error.
        if (answer.tooLarge) {
            *error = "larger than " + std::to_string(options.maxBytes) + " bytes";
        } else if (answer.transferred) {
            *error = "answer " + std::to_string(answer.status);
        } else {
            *error = answer.error;
        }
    }
    return false;
}

}  // namespace platform
