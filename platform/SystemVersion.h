#pragma once
// The running system's version text, as a phone reports its OS version: on Linux the kernel release.

#include <string>

namespace platform {

// The kernel release from uname ("6.1.0-18-amd64"); "" (logged) when uname fails.
std::string systemVersion();
// What systemVersion answers from now on, so tests can play an older or newer system; "" gives the
// real one back.
void setSystemVersionOverride(const std::string& version);

}  // namespace platform
