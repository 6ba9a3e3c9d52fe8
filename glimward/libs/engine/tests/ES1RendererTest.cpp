#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <vector>

#include "platform/ES1Renderer.h"

namespace glimward::test {
namespace {

// What a present discards: the multisample buffers after their resolve, and a depth buffer.
TEST(ES1Renderer, PresentDiscardsOnlyWhatTheNextFrameDoesNotNeed) {
    struct Case {
        bool multiSampling, depth, supported;
        unsigned target;
        std::vector<unsigned> attachments;
    };
    const std::vector<Case> cases{
        {false, false, true, 0, {}},
        {false, true, false, 0, {}},
        {true, true, false, 0, {}},
        {false, true, true, GL_FRAMEBUFFER_OES, {GL_DEPTH_EXT}},
        {true, false, true, GL_READ_FRAMEBUFFER_APPLE, {GL_COLOR_ATTACHMENT0_OES}},
        {true, true, true, GL_READ_FRAMEBUFFER_APPLE, {GL_COLOR_ATTACHMENT0_OES, GL_DEPTH_ATTACHMENT_OES}},
    };
    for (const Case& c : cases) {
        const ES1Renderer::Discard d = ES1Renderer::discardAtPresent(c.multiSampling, c.depth, c.supported);
        const std::vector<unsigned> got(d.attachments, d.attachments + d.count);
        EXPECT_EQ(got, c.attachments) << c.multiSampling << c.depth << c.supported;
        if (d.count > 0) EXPECT_EQ(d.target, c.target);
    }
}

}  // namespace
}  // namespace glimward::test
