#pragma once
// Stands between the engine and the GL calls that change the bound program, blend function,
// bound texture, blending and the enabled vertex attributes: a call is issued only when the
// state really changes. Every part of the engine changes that state through these functions.
#include <GLES2/gl2.h>

namespace engine {

// Server-state flags a node passes to ccGLEnable; only blending is tracked.
enum { CC_GL_BLEND = 8 };

// Bits of ccGLEnableVertexAttribs.
enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex = kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color |
                                      kCCVertexAttribFlag_TexCoords,
};

// The GL entry points the state cache and the programs' uniform cache go through, so a test
// can count them. Every member must be set.
struct CCGLCalls {
    void (*useProgram)(GLuint program);
    void (*deleteProgram)(GLuint program);
    void (*blendFunc)(GLenum src, GLenum dst);
    void (*bindTexture)(GLenum target, GLuint texture);
    void (*deleteTextures)(GLsizei count, const GLuint* textures);
    void (*enable)(GLenum cap);
    void (*disable)(GLenum cap);
    void (*enableVertexAttribArray)(GLuint index);
    void (*disableVertexAttribArray)(GLuint index);
    void (*uniform1i)(GLint location, GLint value);
    void (*uniform1f)(GLint location, GLfloat value);
    void (*uniform4fv)(GLint location, GLsizei count, const GLfloat* values);
    void (*uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values);
};

// The calls in use; the real GL ones unless a test installed its own.
const CCGLCalls& ccGLCalls();
// Installs `calls` (copied); null puts the real GL calls back.
void ccGLSetCalls(const CCGLCalls* calls);
const CCGLCalls& ccGLRealCalls();

void ccGLUseProgram(GLuint program);
void ccGLDeleteProgram(GLuint program);
void ccGLBlendFunc(GLenum src, GLenum dst);
void ccGLBindTexture2D(GLuint texture);
void ccGLDeleteTexture(GLuint texture);
void ccGLEnable(int flags);
void ccGLEnableVertexAttribs(unsigned int flags);
void ccSetProjectionMatrixDirty();
// Forgets every recorded value (and the matrix stacks) without touching GL.
void ccGLInvalidateStateCache();

// Draw calls since the director last showed its statistics; every draw adds one.
extern unsigned int g_uNumberOfDraws;
#define CC_INCREMENT_GL_DRAWS(n) (engine::g_uNumberOfDraws += (n))

}  // namespace engine
