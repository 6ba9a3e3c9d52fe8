/*
 * Tests the built-in device profiles. It checks each one's point size, its scale, and the pixel
 * size that comes from them: 320x480 points at scale 2 give 640x960. It also checks the pad flag,
 * and that lookup by name is exact and the default profile is "phone".
 */
#include "platform/DeviceProfile.h"

#include <gtest/gtest.h>

TEST(DeviceProfile, KnownProfilesHaveTheirMetrics) {
    struct Case { const char* name; int w, h, scale, pw, ph; bool pad; };
    for (const Case& c : {Case{"phone", 320, 480, 2, 640, 960, false},
                          Case{"phone-tall", 320, 568, 2, 640, 1136, false},
                          Case{"pad", 768, 1024, 1, 768, 1024, true}}) {
        platform::DeviceProfile p;
        ASSERT_TRUE(platform::DeviceProfile::find(c.name, p)) << c.name;
        EXPECT_EQ(p.widthPoints, c.w) << c.name;
        EXPECT_EQ(p.heightPoints, c.h) << c.name;
        EXPECT_EQ(p.scale, c.scale) << c.name;
        EXPECT_EQ(p.widthPixels(), c.pw) << c.name;
        EXPECT_EQ(p.heightPixels(), c.ph) << c.name;
        EXPECT_EQ(p.isPad, c.pad) << c.name;
    }
}

TEST(DeviceProfile, UnknownNameIsNotFoundAndDefaultIsPhone) {
    platform::DeviceProfile p;
    // A capitalised name is not found, so lookup matches case exactly.
    EXPECT_FALSE(platform::DeviceProfile::find("Phone", p));
    EXPECT_FALSE(platform::DeviceProfile::find("", p));
    EXPECT_EQ(platform::DeviceProfile::defaultProfile().name, "phone");
}
