#pragma once
// Random (version 4) UUIDs in their standard text form, for both games.
#include <string>

namespace platform {

// 36 characters, upper-case hex in groups 8-4-4-4-12, from the system's entropy source; a new one
// on every call.
std::string newUUIDString();

}  // namespace platform
