/*
 * Checks that the shared configuration packs the running system version and reads the multisample
 * limit only where the Apple multisample extension is present. A configuration built from the
 * string "3.1.3" packs it one byte per part, with the major version in the top byte, and reports
 * no sample limit.
 */
#include <gtest/gtest.h>

#include "DirectorGL.h"
#include "platform/LogCapture.h"
#include "platform/SystemVersion.h"

namespace glimward::test {
namespace {

using CCConfigurationGLTest = DirectorGLTest;

TEST_F(CCConfigurationGLTest, PacksTheSystemVersionAndReadsTheSampleLimitOnlyWhereItMay) {
    ASSERT_TRUE(startDirector(32, 48, 1));
    CCConfiguration* shared = CCConfiguration::sharedConfiguration();
    EXPECT_EQ(shared->OSVersion(), CCConfiguration::packSystemVersion(platform::systemVersion()));
    EXPECT_GE(shared->OSVersion(), 0x02000000u) << "a Linux kernel release";
    if (!shared->checkForGLExtension("GL_APPLE_framebuffer_multisample")) EXPECT_EQ(shared->maxSamplesAllowed(), 0);

    // A separate instance, so the shared configuration stays untouched; it is released at the end.
    auto* old = new CCConfiguration();
    // Keeps any lines written during init out of the test output.
    platform::LogCapture log;
    old->initWithSystemVersion("3.1.3");
    EXPECT_EQ(old->OSVersion(), 0x03010300u);
    EXPECT_EQ(old->maxSamplesAllowed(), 0);
    EXPECT_EQ(old->supportsDiscardFramebuffer(), shared->supportsDiscardFramebuffer());
    old->release();
}

}  // namespace
}  // namespace glimward::test
