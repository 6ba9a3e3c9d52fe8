#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <vector>

#include "platform/ES1Renderer.h"

namespace glimward::test {
namespace {

// What a present discards: the multisample buffers after their resolve, and a depth buffer, named
// as the framebuffer presented (the window's own, or the letterbox's object) names it.
TEST(ES1Renderer, PresentDiscardsOnlyWhatTheNextFrameDoesNotNeed) {
    struct Case {
        bool multiSampling, depth, supported, windowsOwn;
        unsigned target;
        std::vector<unsigned> attachments;
    };
    const std::vector<Case> cases{
        {false, false, true, true, 0, {}},
        {false, true, false, true, 0, {}},
        {true, true, false, true, 0, {}},
        {false, true, true, true, GL_FRAMEBUFFER_OES, {GL_DEPTH_EXT}},
        {false, true, true, false, GL_FRAMEBUFFER_OES, {GL_DEPTH_ATTACHMENT_OES}},
        {true, false, true, true, GL_READ_FRAMEBUFFER_APPLE, {GL_COLOR_ATTACHMENT0_OES}},
        {true, true, true, true, GL_READ_FRAMEBUFFER_APPLE, {GL_COLOR_ATTACHMENT0_OES, GL_DEPTH_ATTACHMENT_OES}},
        {true, true, true, false, GL_READ_FRAMEBUFFER_APPLE, {GL_COLOR_ATTACHMENT0_OES, GL_DEPTH_ATTACHMENT_OES}},
    };
    for (const Case& c : cases) {
        const ES1Renderer::Discard d = ES1Renderer::discardAtPresent(c.multiSampling, c.depth, c.supported, c.windowsOwn);
        const std::vector<unsigned> got(d.attachments, d.attachments + d.count);
        EXPECT_EQ(got, c.attachments) << c.multiSampling << c.depth << c.supported << c.windowsOwn;
        if (d.count > 0) EXPECT_EQ(d.target, c.target);
    }
}

}  // namespace
}  // namespace glimward::test
