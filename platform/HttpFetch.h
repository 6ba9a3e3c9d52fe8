#pragma once
// One blocking HTTP(S) download with limits: the body of a 200 answer, and never more than the
// given size. For worker threads; no call blocks longer than the time-outs.
#include <cstddef>
#include <functional>
#include <string>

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

// libcurl's one-time global set-up; fetchUrl calls it too.
void prepareHttp();

// False (and bytes empty) on any error, an answer other than 200, a body over maxBytes or a
// cancel; error then says why in a few words.
bool fetchUrl(const std::string& url, const HttpFetchOptions& options, std::string& bytes,
              std::string* error = nullptr);

}  // namespace platform
