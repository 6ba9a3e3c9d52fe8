#pragma once
// Opens web and mail links the way the phone's "open URL" does: through xdg-open when it is
// installed, started directly with the URL as its only argument (never through a shell).
#include <string>

namespace platform {

// True for http://, https:// and mailto: URLs without spaces or control characters.
bool isAcceptedUrl(const std::string& url);

// Refused URLs are logged and give false. Without xdg-open the URL is logged and true is returned
// (the request was handled); otherwise true once xdg-open has been started.
bool openUrl(const std::string& url);

}  // namespace platform
