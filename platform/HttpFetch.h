#pragma once
// Blocking HTTP(S) requests over libcurl, opened for the transfer (CurlLibrary.h), for worker
// threads; no call blocks longer than the time-outs. performHttp is the one transfer; fetchUrl is
// a download on top of it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct HttpFetchOptions {
    // libcurl's protocol list, for the address and for every redirect ("https", "http,https").
    std::string protocols = "http,https";
    std::size_t maxBytes = 0;
    long timeoutSeconds = 60;
    long connectTimeoutSeconds = 30;
    // Asked while the transfer runs; true aborts it.
    std::function<bool()> cancelled;
};

struct HttpRequestParts {
    std::string url;
    // Non-null: a POST of postLength bytes. A POST is never redirected.
    const char* postData = nullptr;
    std::size_t postLength = 0;
    std::vector<std::string> headers;  // "Name: value" lines
    // Up to 10 redirects for a GET; otherwise a redirect is the answer.
    bool followRedirects = false;
};

struct HttpAnswer {
    bool transferred = false;  // libcurl finished the transfer, whatever the status
    long status = 0;           // 0 when no answer came
    bool tooLarge = false;     // the body passed maxBytes and the transfer was cut
    // Nothing answered at the address: an unknown host, a refused connection, or none made before
    // the time-out.
    bool serverMissing = false;
    std::string error;         // libcurl's words when not transferred
    bool ok() const { return transferred && status == 200; }
};

// Sends one request; body gets the answer's body whatever its status, up to options.maxBytes.
// Peer and host are always verified.
HttpAnswer performHttp(const HttpRequestParts& parts, const HttpFetchOptions& options, std::vector<char>& body);

// A GET without redirects. False (and bytes empty) on any error, an answer other than 200, a body
// over maxBytes or a cancel; error then says why in a few words.
bool fetchUrl(const std::string& url, const HttpFetchOptions& options, std::string& bytes,
              std::string* error = nullptr);

}  // namespace platform
