#include "SystemVersion.h"

#include "Log.h"

#include <sys/utsname.h>

namespace platform {

std::string systemVersion() {
    struct utsname names {};
    if (::uname(&names) != 0) {
        logLine("platform: the system version cannot be read (uname failed)");
        return "";
    }
    return names.release;
}

}  // namespace platform
