/*
 * Keeps one record of each tracked GL state and compares a request against it before issuing the
 * call through the swappable calls table. Records start at kNone, which differs from 0, so even
 * program 0 or texture 0 is sent the first time. ccGLInvalidateStateCache sets the records back to
 * these start values.
 */
#include "ccGLStateCache.h"

#include "CCMatrixStack.h"

namespace engine {

unsigned int g_uNumberOfDraws = 0;

namespace {

constexpr GLuint kNone = 0xFFFFFFFF;
constexpr int kMaxTextureUnits = 16;

// The real entry points through wrappers, so the table holds plain function pointers.
const CCGLCalls kRealCalls = {
    [](GLuint p) { glUseProgram(p); },
    [](GLuint p) { glDeleteProgram(p); },
    [](GLenum s, GLenum d) { glBlendFunc(s, d); },
    [](GLenum t, GLuint id) { glBindTexture(t, id); },
    [](GLsizei n, const GLuint* ids) { glDeleteTextures(n, ids); },
    [](GLenum c) { glEnable(c); },
    [](GLenum c) { glDisable(c); },
    [](GLuint i) { glEnableVertexAttribArray(i); },
    [](GLuint i) { glDisableVertexAttribArray(i); },
    [](GLint l, GLint v) { glUniform1i(l, v); },
    [](GLint l, GLfloat v) { glUniform1f(l, v); },
    [](GLint l, GLsizei n, const GLfloat* v) { glUniform4fv(l, n, v); },
    [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix4fv(l, n, t, v); },
};

// Held as a copy, so ccGLSetCalls replaces the whole table at once and the caller's struct need
// not outlive that call.
CCGLCalls calls = kRealCalls;

GLuint currentProgram = kNone;
GLenum blendSrc = kNone;
GLenum blendDst = kNone;
GLuint boundTextures[kMaxTextureUnits];
const int activeTextureUnit = 0;
int serverState = 0;
bool attribPosition = false;
bool attribColor = false;
bool attribTexCoords = false;

void resetRecords() {
    currentProgram = kNone;
    blendSrc = kNone;
    blendDst = kNone;
    for (GLuint& t : boundTextures)
        t = kNone;
    serverState = 0;
    attribPosition = attribColor = attribTexCoords = false;
}

// Runs resetRecords during static initialization; otherwise boundTextures would start at 0 and a
// first bind of texture 0 would be skipped.
struct InitialRecords {
    InitialRecords() { resetRecords(); }
} initialRecords;

void setAttrib(bool& recorded, bool wanted, GLuint index) {
    if (recorded == wanted)
        return;
    if (wanted)
        calls.enableVertexAttribArray(index);
    else
        calls.disableVertexAttribArray(index);
    recorded = wanted;
}

}  // namespace

const CCGLCalls& ccGLCalls() { return calls; }
const CCGLCalls& ccGLRealCalls() { return kRealCalls; }

void ccGLSetCalls(const CCGLCalls* replacement) { calls = replacement ? *replacement : kRealCalls; }

void ccGLUseProgram(GLuint program) {
    if (program == currentProgram)
        return;
    currentProgram = program;
    calls.useProgram(program);
}

// Forgets the record so that a program later created under the same name is bound again.
void ccGLDeleteProgram(GLuint program) {
    if (program == currentProgram)
        currentProgram = kNone;
    calls.deleteProgram(program);
}

void ccGLBlendFunc(GLenum src, GLenum dst) {
    if (src == blendSrc && dst == blendDst)
        return;
    blendSrc = src;
    blendDst = dst;
    calls.blendFunc(src, dst);
}

void ccGLBindTexture2D(GLuint texture) {
    if (boundTextures[activeTextureUnit] == texture)
        return;
    boundTextures[activeTextureUnit] = texture;
    calls.bindTexture(GL_TEXTURE_2D, texture);
}

void ccGLDeleteTexture(GLuint texture) {
    if (boundTextures[activeTextureUnit] == texture)
        boundTextures[activeTextureUnit] = kNone;
    calls.deleteTextures(1, &texture);
}

void ccGLEnable(int flags) {
    // Only the CC_GL_BLEND bit is read: flags 8 with blending recorded as off enables GL_BLEND and
    // records 8, and flags 0 after that disables it.
    const int blend = flags & CC_GL_BLEND;
    if (blend == (serverState & CC_GL_BLEND))
        return;
    if (blend)
        calls.enable(GL_BLEND);
    else
        calls.disable(GL_BLEND);
    serverState = (serverState & ~CC_GL_BLEND) | blend;
}

void ccGLEnableVertexAttribs(unsigned int flags) {
    // The indices 0, 1 and 2 match kCCVertexAttrib_Position, _Color and _TexCoords, the slots that
    // CCShaderCache binds by name.
    setAttrib(attribPosition, (flags & kCCVertexAttribFlag_Position) != 0, 0);
    setAttrib(attribColor, (flags & kCCVertexAttribFlag_Color) != 0, 1);
    setAttrib(attribTexCoords, (flags & kCCVertexAttribFlag_TexCoords) != 0, 2);
}

void ccSetProjectionMatrixDirty() {}

// Each record goes back to its start value, so the next program, blend function or texture request
// reaches GL.
void ccGLInvalidateStateCache() {
    matrixStackFreeAll();
    resetRecords();
}

}  // namespace engine
