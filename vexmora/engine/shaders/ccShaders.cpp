/*
 * Holds the GLSL source of the built-in programs as string constants, one vertex and one fragment
 * string per program, which CCShaderCache compiles. The vertex shaders use the names a_position,
 * a_color, a_texCoord and u_MVPMatrix, which CCGLProgram binds and looks up. They pass color and
 * texture coordinates on to the fragment shaders through the varyings v_fragmentColor and
 * v_texCoord.
 */
#include "ccShaders.h"

namespace engine {

// GLSL ES fragment shaders have no default float precision, so one is set here; the guard keeps
// the line out of desktop GLSL, where GL_ES is not defined.
#define CC_FRAGMENT_PRECISION \
    "#ifdef GL_ES\n"          \
    "precision lowp float;\n" \
    "#endif\n"

// Under ES each varying is given its own precision, with texture coordinates at mediump so that
// sampling positions keep more precision than the lowp colors.
const char* const ccPositionTextureColor_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "#ifdef GL_ES\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "#endif\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char* const ccPositionTextureColor_frag =
    CC_FRAGMENT_PRECISION
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
    "}\n";

// Drops each fragment whose texture alpha is at or below u_alpha_value, e.g. with 0.5 a texel of
// alpha 0.4 writes nothing; u_alpha_value is not one of the two locations updateUniforms reads.
const char* const ccPositionTextureColorAlphaTest_frag =
    CC_FRAGMENT_PRECISION
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alpha_value;\n"
    "void main() {\n"
    "    vec4 texColor = texture2D(u_texture, v_texCoord);\n"
    "    if (texColor.a <= u_alpha_value)\n"
    "        discard;\n"
    "    gl_FragColor = texColor * v_fragmentColor;\n"
    "}\n";

const char* const ccPositionColor_vert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "#ifdef GL_ES\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "#endif\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "}\n";

const char* const ccPositionColor_frag =
    CC_FRAGMENT_PRECISION
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";

const char* const ccPositionTexture_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "#ifdef GL_ES\n"
    "varying mediump vec2 v_texCoord;\n"
    "#else\n"
    "varying vec2 v_texCoord;\n"
    "#endif\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char* const ccPositionTexture_frag =
    CC_FRAGMENT_PRECISION
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord);\n"
    "}\n";

// Matches the position-texture vertex shader; the tint comes only from the fragment's u_color
// uniform, so no color attribute is bound.
const char* const ccPositionTexture_uColor_vert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "#ifdef GL_ES\n"
    "varying mediump vec2 v_texCoord;\n"
    "#else\n"
    "varying vec2 v_texCoord;\n"
    "#endif\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char* const ccPositionTexture_uColor_frag =
    CC_FRAGMENT_PRECISION
    "uniform vec4 u_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord) * u_color;\n"
    "}\n";

// Shares the position-texture-color vertex source; only the fragment stage differs.
const char* const ccPositionTextureA8Color_vert = ccPositionTextureColor_vert;

// Uses the texture only for alpha: a vertex color of (1, 0, 0, 1) over a texel of alpha 0.5 gives
// (1, 0, 0, 0.5).
const char* const ccPositionTextureA8Color_frag =
    CC_FRAGMENT_PRECISION
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(u_texture, v_texCoord).a);\n"
    "}\n";

// Takes its whole color from the u_color uniform and sets gl_PointSize from u_pointSize, which has
// an effect only when points are drawn.
const char* const ccPosition_uColor_vert =
    "attribute vec4 a_position;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "uniform vec4 u_color;\n"
    "uniform float u_pointSize;\n"
    "#ifdef GL_ES\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "#else\n"
    "varying vec4 v_fragmentColor;\n"
    "#endif\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    gl_PointSize = u_pointSize;\n"
    "    v_fragmentColor = u_color;\n"
    "}\n";

const char* const ccPosition_uColor_frag =
    CC_FRAGMENT_PRECISION
    "varying vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";

}  // namespace engine
