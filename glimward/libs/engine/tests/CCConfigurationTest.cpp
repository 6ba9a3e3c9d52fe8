/*
 * Tests two static helpers: one packs a dotted system version into one unsigned value, one byte
 * per component from the top, and the other decides from that value and an extension flag whether
 * the sample limit is read.
 */
#include <gtest/gtest.h>

#include "director/CCConfiguration.h"

namespace glimward::test {
namespace {

TEST(CCConfiguration, PacksTheSystemVersionOneBytePerComponent) {
    struct Case {
        const char* text;
        unsigned packed;
    };
    // At most four components are kept, so the 5 in "1.2.3.4.5" is dropped. A component over 255
    // becomes 0xFF, "x" counts as 0, and "0-18-amd64" reads as 0.
    for (const Case& c : {Case{"3.1.3", 0x03010300u},
                          {"4.3.1", 0x04030100u},
                          {"5.0", 0x05000000u},
                          {"6.1.0-18-amd64", 0x06010000u},
                          {"1.2.3.4.5", 0x01020304u},
                          {"", 0u},
                          {"x.2", 0x00020000u},
                          {"999.1", 0xFF010000u}})
        EXPECT_EQ(CCConfiguration::packSystemVersion(c.text), c.packed) << "text=" << c.text;
}

TEST(CCConfiguration, ReadsTheSampleLimitFromSystemFourWithTheExtension) {
    struct Case {
        const char* version;
        bool extension, reads;
    };
    // Reading needs both version 4.0 or later and the extension.
    for (const Case& c :
         {Case{"3.1.3", true, false}, {"4.0", true, true}, {"4.0", false, false}, {"6.1.0-18-amd64", false, false}})
        EXPECT_EQ(CCConfiguration::readsMaxSamples(CCConfiguration::packSystemVersion(c.version), c.extension), c.reads)
            << c.version << " extension " << c.extension;
}

}  // namespace
}  // namespace glimward::test
