/*
 * Reports the kernel release through uname unless an override is set; the override lives in a
 * function-local static, so it exists before any caller first reaches it.
 */
#include "SystemVersion.h"

#include "Log.h"

#include <sys/utsname.h>

namespace platform {

namespace {
std::string& versionOverride() {
    static std::string version;
    return version;
}
}  // namespace

void setSystemVersionOverride(const std::string& version) { versionOverride() = version; }

std::string systemVersion() {
    if (!versionOverride().empty()) return versionOverride();
    struct utsname names {};
    if (::uname(&names) != 0) {
        logLine("platform: the system version cannot be read (uname failed)");
        return "";
    }
    return names.release;
}

}  // namespace platform
