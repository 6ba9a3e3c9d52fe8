/*
 * Holds a fixed table of device profiles, built once on first use. The first entry, "phone", is
 * the default, and find copies a match into out, leaving out untouched when no name matches.
 */
#include "DeviceProfile.h"

namespace platform {

const std::vector<DeviceProfile>& DeviceProfile::all() {
    static const std::vector<DeviceProfile> profiles = {
        {"phone", 320, 480, 2, false},
        {"phone-tall", 320, 568, 2, false},
        {"pad", 768, 1024, 1, true},
    };
    return profiles;
}

const DeviceProfile& DeviceProfile::defaultProfile() { return all().front(); }

bool DeviceProfile::find(const std::string& name, DeviceProfile& out) {
    for (const DeviceProfile& p : all()) {
        if (p.name == name) {
            out = p;
            return true;
        }
    }
    return false;
}

}  // namespace platform
