// The state cache and the programs' uniform cache issue each GL call once, counted through
// a replacement call table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCGLProgram.h"
#include "ccGLStateCache.h"

namespace {

using namespace engine;

// Counts the GL calls made by the state cache and by program uniform setters. SetUp installs a
// table of recording functions through ccGLSetCalls and invalidates the cache, so the first
// request of each kind must reach the table. Each test then compares the recorded call strings
// with the exact sequence expected. The recorded list is global, shared by every recorder, and
// cleared in SetUp and between cases. TearDown invalidates the cache again and uninstalls the
// table.
std::vector<std::string> calls;

void record(const std::string& call) { calls.push_back(call); }

// Aggregate initialisation is positional, so these recorders must stay in CCGLCalls' field order.
const CCGLCalls kCountingCalls = {
    [](GLuint p) { record("useProgram " + std::to_string(p)); },
    [](GLuint p) { record("deleteProgram " + std::to_string(p)); },
    [](GLenum s, GLenum d) { record("blendFunc " + std::to_string(s) + " " + std::to_string(d)); },
    [](GLenum, GLuint t) { record("bindTexture " + std::to_string(t)); },
    [](GLsizei, const GLuint* t) { record("deleteTexture " + std::to_string(*t)); },
    [](GLenum c) { record(c == GL_BLEND ? "enable blend" : "enable other"); },
    [](GLenum c) { record(c == GL_BLEND ? "disable blend" : "disable other"); },
    [](GLuint i) { record("enableAttrib " + std::to_string(i)); },
    [](GLuint i) { record("disableAttrib " + std::to_string(i)); },
    [](GLint l, GLint) { record("uniform1i " + std::to_string(l)); },
    [](GLint l, GLfloat) { record("uniform1f " + std::to_string(l)); },
    [](GLint l, GLsizei, const GLfloat*) { record("uniform4fv " + std::to_string(l)); },
    [](GLint l, GLsizei, GLboolean, const GLfloat*) { record("uniformMatrix4fv " + std::to_string(l)); },
};

class GLStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        ccGLSetCalls(&kCountingCalls);
        // Without this, state cached by an earlier test could hold back the first calls this test
        // expects.
        ccGLInvalidateStateCache();
    }
    void TearDown() override {
        ccGLInvalidateStateCache();
        ccGLSetCalls(nullptr);
    }
};

TEST_F(GLStateCacheTest, TwoDrawsWithTheSameStateIssueEachCallOnce) {
    for (int draw = 0; draw < 2; ++draw) {
        ccGLUseProgram(3);
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ccGLBindTexture2D(7);
        ccGLEnable(CC_GL_BLEND);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    }
    // 1 and 771 are the values of GL_ONE and GL_ONE_MINUS_SRC_ALPHA. The second pass through the
    // loop adds nothing.
    const std::vector<std::string> expected = {
        "useProgram 3",   "blendFunc 1 771", "bindTexture 7",  "enable blend",
        "enableAttrib 0", "enableAttrib 1",  "enableAttrib 2",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(GLStateCacheTest, ChangesReachGLOnlyWhenTheStateDiffers) {
    struct Case {
        const char* name;
        void (*run)();
        std::vector<std::string> expected;
    };
    // The attribute argument is a bit mask: 7 turns on attributes 0, 1 and 2, then 1 keeps 0 and
    // turns off 1 and 2. Deleting the bound texture or program clears the cache's record of it;
    // deleting a different one does not.
    const Case cases[] = {
        {"blend off after on", [] { ccGLEnable(8); ccGLEnable(0); }, {"enable blend", "disable blend"}},
        {"blend on twice", [] { ccGLEnable(8); ccGLEnable(8); }, {"enable blend"}},
        {"other server bits are ignored", [] { ccGLEnable(1 | 2 | 4); }, {}},
        {"attribs 1 after 7", [] { ccGLEnableVertexAttribs(7); ccGLEnableVertexAttribs(1); },
         {"enableAttrib 0", "enableAttrib 1", "enableAttrib 2", "disableAttrib 1", "disableAttrib 2"}},
        {"deleted texture binds again", [] { ccGLBindTexture2D(5); ccGLDeleteTexture(5); ccGLBindTexture2D(5); },
         {"bindTexture 5", "deleteTexture 5", "bindTexture 5"}},
        {"deleting another texture keeps the binding",
         [] { ccGLBindTexture2D(5); ccGLDeleteTexture(6); ccGLBindTexture2D(5); },
         {"bindTexture 5", "deleteTexture 6"}},
        {"deleted program is used again", [] { ccGLUseProgram(4); ccGLDeleteProgram(4); ccGLUseProgram(4); },
         {"useProgram 4", "deleteProgram 4", "useProgram 4"}},
        {"new blend pair", [] { ccGLBlendFunc(1, 771); ccGLBlendFunc(770, 771); ccGLBlendFunc(770, 771); },
         {"blendFunc 1 771", "blendFunc 770 771"}},
    };
    // Each case clears the record and the cache, so it starts from an unknown state and its first
    // call always goes through.
    for (const Case& c : cases) {
        calls.clear();
        ccGLInvalidateStateCache();
        c.run();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(GLStateCacheTest, InvalidatingForgetsWithoutCallingGL) {
    ccGLUseProgram(2);
    calls.clear();
    ccGLInvalidateStateCache();
    // Invalidating only forgets. The next identical call then reaches GL again.
    EXPECT_TRUE(calls.empty());
    ccGLUseProgram(2);
    EXPECT_EQ(calls, std::vector<std::string>{"useProgram 2"});
}

TEST_F(GLStateCacheTest, UniformsAreSentOnlyWhenTheirValueChanges) {
    // Never linked; the uniform locations are given directly, so only the setters' value cache is
    // exercised.
    CCGLProgram* program = new CCGLProgram();
    const GLfloat colour[4] = {1, 0.5f, 0.25f, 1};
    const GLfloat other[4] = {1, 0.5f, 0.25f, 0};
    program->setUniformLocationWith4fv(3, colour, 1);
    program->setUniformLocationWith4fv(3, colour, 1);
    // Differs from colour only in the last component, which is still enough for it to be sent.
    program->setUniformLocationWith4fv(3, other, 1);
    program->setUniformLocationWith1i(4, 0);
    program->setUniformLocationWith1i(4, 0);
    program->setUniformLocationWith1f(5, 2.0f);
    program->setUniformLocationWith1f(5, 2.0f);
    GLfloat matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    program->setUniformLocationWithMatrix4fv(6, matrix, 1);
    program->setUniformLocationWithMatrix4fv(6, matrix, 1);
    // Changing one element makes the third matrix differ, so it is sent. The second, identical one
    // is not.
    matrix[12] = 10;
    program->setUniformLocationWithMatrix4fv(6, matrix, 1);
    const std::vector<std::string> expected = {
        "uniform4fv 3", "uniform4fv 3", "uniform1i 4", "uniform1f 5", "uniformMatrix4fv 6", "uniformMatrix4fv 6",
    };
    EXPECT_EQ(calls, expected);
    program->release();
}

}  // namespace
