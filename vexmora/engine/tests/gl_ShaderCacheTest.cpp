// The seven built-in programs build on the driver; failures carry the driver's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCGLProgram.h"
#include "CCShaderCache.h"
#include "ccGLStateCache.h"
#include "platform/LogCapture.h"
#include "platform/OffscreenGL.h"

namespace {

using namespace engine;

// Each test gets its own 32 x 32 ES2 context; TearDown purges the shared cache so no program built
// on this context is handed to the next test.
class ShaderCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = platform::OffscreenGL::create(platform::GLVersion::ES2, 32, 32);
        ASSERT_TRUE(gl);
        // A fresh context binds no program, so state cached during an earlier test must not make
        // use() skip a bind.
        ccGLInvalidateStateCache();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the programs are deleted
        // while their context still exists.
        CCShaderCache::purgeSharedShaderCache();
        ccGLInvalidateStateCache();
    }
    std::unique_ptr<platform::OffscreenGL> gl;
};

TEST_F(ShaderCacheTest, AllSevenProgramsCompileAndLink) {
    const char* names[] = {kCCShader_PositionTextureColor, kCCShader_PositionTextureColorAlphaTest,
                           kCCShader_PositionColor,        kCCShader_PositionTexture,
                           kCCShader_PositionTexture_uColor, kCCShader_PositionTextureA8Color,
                           kCCShader_Position_uColor};
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const char* name : names) {
        CCGLProgram* program = cache->programForKey(name);
        ASSERT_NE(program, nullptr) << name;
        GLint linked = 0;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
        // Position is bound to index 0 in every program, the index vertex setup uses for
        // kCCVertexAttrib_Position.
        EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_position"), 0) << name;
        EXPECT_NE(program->getUniformLocation(CCGLProgram::kCCUniformMVPMatrix), -1) << name;
    }
    // An unknown key gives nullptr, not one of the built-in programs.
    EXPECT_EQ(cache->programForKey("ShaderNoSuchThing"), nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderCacheTest, AProgramBuiltOnFirstRequestLeavesTheBoundProgramBound) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* sprite = cache->programForKey(kCCShader_PositionTextureColor);
    ASSERT_NE(sprite, nullptr);
    // sprite is bound through use(), so both the driver and the state cache record it as current.
    sprite->use();
    CCGLProgram* primitives = cache->programForKey(kCCShader_Position_uColor);
    ASSERT_NE(primitives, nullptr);
    GLint bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    // Building the second program on first request must not leave a different program bound behind
    // the state cache's back.
    EXPECT_EQ(static_cast<GLuint>(bound), sprite->getProgram());
    // The state cache agrees with the driver, so switching to the new program really binds it.
    primitives->use();
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), primitives->getProgram());
    // A second request for the same key returns the object already built.
    EXPECT_EQ(cache->programForKey(kCCShader_Position_uColor), primitives) << "built once";
}

TEST_F(ShaderCacheTest, AttributesKeepTheirFixedIndices) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    ASSERT_NE(program, nullptr);
    // Colour and texture coordinates sit at 1 and 2 in the sprite program, so arrays set up by
    // index reach the right inputs.
    EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_color"), 1);
    EXPECT_EQ(glGetAttribLocation(program->getProgram(), "a_texCoord"), 2);
}

// Fills the 32 x 32 target with one quad in `program`'s u_color and returns the centre pixel.
std::vector<unsigned char> drawWithUniformColor(CCGLProgram* program, const float color[4]) {
    // Four clip-space corners drawn as a triangle strip cover the whole target.
    const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // An identity matrix passes the clip-space corners through unchanged.
    const GLfloat identity[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    program->use();
    glUniformMatrix4fv(program->getUniformLocation(CCGLProgram::kCCUniformMVPMatrix), 1, GL_FALSE, identity);
    glUniform4fv(program->getUniformLocationForName("u_color"), 1, color);
    glUniform1f(program->getUniformLocationForName("u_pointSize"), 1.0f);
    // With blending off the pixel is the uniform colour exactly, so red reads 255, 0, 0, 255.
    glDisable(GL_BLEND);
    // A transparent clear means an undrawn centre would read 0, 0, 0, 0 and fail the comparison.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    // The corners come from a client-side array, read straight from memory at draw time.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<unsigned char> pixel(4);
    // (16, 16) is the centre of the 32 x 32 target.
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST_F(ShaderCacheTest, ProgramsDrawAndBuildAfterTheCompilerIsReleased) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* sprite = cache->programForKey(kCCShader_PositionTextureColor);
    ASSERT_NE(sprite, nullptr);
    // Releasing the compiler is a hint to the driver; programs built before or after must still
    // work.
    cache->releaseCompiler();
    // Built after the release: the driver brings its compiler back for it.
    CCGLProgram* primitives = cache->programForKey(kCCShader_Position_uColor);
    ASSERT_NE(primitives, nullptr);
    const float red[] = {1, 0, 0, 1};
    EXPECT_EQ(drawWithUniformColor(primitives, red), (std::vector<unsigned char>{255, 0, 0, 255}));
    cache->releaseCompiler();
    // Built before the second release and drawn after it.
    const float blue[] = {0, 0, 1, 1};
    EXPECT_EQ(drawWithUniformColor(primitives, blue), (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderCacheTest, CompileAndLinkFailuresAreLoggedWithTheDriversLog) {
    platform::LogCapture log;

    CCGLProgram* broken = new CCGLProgram();
    // The vertex stage uses a name it never declares, so compiling fails and init returns false.
    EXPECT_FALSE(broken->initWithVertexShaderByteArray("void main() { gl_Position = nothing; }",
                                                       "void main() { gl_FragColor = vec4(1.0); }"));
    broken->release();
    ASSERT_FALSE(log.lines.empty());
    // The first logged line names the failing stage and carries the driver's own compile log.
    EXPECT_NE(log.lines[0].find("failed to compile vertex shader"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("nothing"), std::string::npos) << "the driver's log names the fault: " << log.lines[0];

    log.lines.clear();
    // Both stages compile, but the fragment stage reads a varying the vertex stage never writes.
    CCGLProgram* unlinkable = new CCGLProgram();
    // Each stage compiles alone, so init succeeds and the failure only shows at link time.
    EXPECT_TRUE(unlinkable->initWithVertexShaderByteArray(
        "attribute vec4 a_position; void main() { gl_Position = a_position; }",
        "precision lowp float; varying vec4 v_missing; void main() { gl_FragColor = v_missing; }"));
    EXPECT_FALSE(unlinkable->link());
    unlinkable->release();
    ASSERT_FALSE(log.lines.empty());
    // The link failure is logged as the first line too, apart from any compile message.
    EXPECT_NE(log.lines[0].find("failed to link"), std::string::npos) << log.lines[0];
}

}  // namespace
