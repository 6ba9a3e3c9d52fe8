#pragma once
// The device a run pretends to be: its screen in points and its pixels per point.
#include <string>
#include <vector>

namespace platform {

struct DeviceProfile {
    std::string name;
    int widthPoints = 320;   // portrait width
    int heightPoints = 480;  // portrait height
    int scale = 2;           // pixels per point
    bool isPad = false;

    int widthPixels() const { return widthPoints * scale; }
    int heightPixels() const { return heightPoints * scale; }

    // The profile called `name` ("phone", "phone-tall", "pad"); false when there is none.
    static bool find(const std::string& name, DeviceProfile& out);
    static const DeviceProfile& defaultProfile();
    static const std::vector<DeviceProfile>& all();
};

}  // namespace platform
