// The GL capability record probes the driver once and again after a purge.
#include <gtest/gtest.h>

#include "CCConfiguration.h"

#include <GLES2/gl2.h>
#include "platform/OffscreenGL.h"

namespace {

using namespace engine;

TEST(Configuration, ProbesTheDriverOnceUntilPurged) {
    // A 16 by 16 offscreen ES2 context is made current before the first probe, which reads the
    // driver's limits.
    auto gl = platform::OffscreenGL::create(platform::GLVersion::ES2, 16, 16);
    ASSERT_TRUE(gl);
    CCConfiguration* first = CCConfiguration::sharedConfiguration();
    EXPECT_GE(first->getMaxTextureSize(), 1024);
    EXPECT_GE(first->getMaxTextureUnits(), 8);
    EXPECT_TRUE(first->isSupportsNPOT());
    EXPECT_FALSE(first->isSupportsPVRTC()) << "Mesa has no PVRTC";
    EXPECT_EQ(first->getMaxSamplesAllowed(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Asking again gives the same instance; a new one is made only after purgeConfiguration.
    EXPECT_EQ(CCConfiguration::sharedConfiguration(), first);
    CCConfiguration::purgeConfiguration();
    CCConfiguration* second = CCConfiguration::sharedConfiguration();
    EXPECT_NE(second, nullptr);
    EXPECT_GE(second->getMaxTextureSize(), 1024);
    // Purged at the end so that no later test sees a configuration probed under this context.
    CCConfiguration::purgeConfiguration();
}

TEST(Configuration, ExtensionsCountWhereverTheirNameOccurs) {
    struct Case {
        const char* extensions;
        bool pvrtc, bgra, discard, vao;
    };
    // The last case has pvrtc inside a longer, different name, and the test requires that it still
    // counts; null and empty text turn on nothing.
    const Case cases[] = {
        {nullptr, false, false, false, false},
        {"", false, false, false, false},
        {"GL_OES_vertex_array_object GL_EXT_discard_framebuffer", false, false, true, true},
        {"GL_XGL_IMG_texture_compression_pvrtc2 GL_IMG_texture_format_BGRA8888", true, true, false, false},
    };
    for (const Case& c : cases) {
        // A fresh instance each time, so no case sees flags left by the one before.
        CCConfiguration* configuration = new CCConfiguration();
        configuration->applyExtensions(c.extensions);
        const char* name = c.extensions ? c.extensions : "(none)";
        EXPECT_EQ(configuration->isSupportsPVRTC(), c.pvrtc) << name;
        EXPECT_EQ(configuration->isSupportsBGRA8888(), c.bgra) << name;
        EXPECT_EQ(configuration->isSupportsDiscardFramebuffer(), c.discard) << name;
        EXPECT_EQ(configuration->isSupportsShareableVAO(), c.vao) << name;
        configuration->release();
    }
}

}  // namespace
