/*
 * Compiles and links one GL program from two source strings and caches the last value sent to each
 * uniform. The call order is initWithVertexShaderByteArray, then addAttribute for each attribute,
 * then link, then updateUniforms; attribute bindings only take effect at link, and updateUniforms
 * needs the linked program. Every setUniform* call first passes its bytes through
 * updateUniformLocation, and it reaches GL through ccGLCalls only when they changed. Binding and
 * deleting the program go through the state cache so that its record of the bound program stays
 * true.
 */
#include "CCGLProgram.h"

#include "CCLog.h"
#include "CCMatrixStack.h"
#include "ccGLStateCache.h"

#include <cstring>

namespace engine {

const char* const kCCAttributeNamePosition = "a_position";
const char* const kCCAttributeNameColor = "a_color";
const char* const kCCAttributeNameTexCoord = "a_texCoord";
const char* const kCCUniformMVPMatrix_s = "u_MVPMatrix";
const char* const kCCUniformSampler_s = "u_texture";

namespace {

// The reported length counts the terminating NUL, so 1 or less means an empty log; after reading,
// the string is cut at the first NUL, e.g. length 12 holding 11 characters leaves 11.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return "(no log)";
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Works as shaderLog does, for a program's link log.
std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return "(no log)";
    std::string log(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

}  // namespace

// Shader names are still set only when link was never reached, because link zeroes them. The
// program goes through ccGLDeleteProgram so the state cache stops recording it as bound.
CCGLProgram::~CCGLProgram() {
    if (m_uVertShader)
        glDeleteShader(m_uVertShader);
    if (m_uFragShader)
        glDeleteShader(m_uFragShader);
    if (m_uProgram)
        ccGLDeleteProgram(m_uProgram);
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vertexSource, const GLchar* fragmentSource) {
    m_uProgram = glCreateProgram();
    m_uVertShader = m_uFragShader = 0;
    bool ok = true;
    // A null source is skipped without failing, leaving that stage unattached; a stage that fails
    // to compile still has its shader name set, so it is attached and link then reports the
    // failure too.
    if (vertexSource && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vertexSource))
        ok = false;
    if (fragmentSource && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fragmentSource))
        ok = false;
    if (m_uVertShader)
        glAttachShader(m_uProgram, m_uVertShader);
    if (m_uFragShader)
        glAttachShader(m_uProgram, m_uFragShader);
    // Values cached for an earlier program would not match the new program's locations.
    m_uniformCache.clear();
    return ok && m_uProgram != 0;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source) {
    if (!source)
        return false;
    *shader = glCreateShader(type);
    glShaderSource(*shader, 1, &source, nullptr);
    glCompileShader(*shader);
    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        CCLog("GLProgram: failed to compile %s shader: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
              shaderLog(*shader).c_str());
        return false;
    }
    return true;
}

void CCGLProgram::addAttribute(const char* name, GLuint index) { glBindAttribLocation(m_uProgram, index, name); }

bool CCGLProgram::link() {
    glLinkProgram(m_uProgram);
    // Deleting a shader that is still attached only marks it, and GL frees it along with the
    // program; zeroing the members keeps the destructor from deleting it a second time.
    if (m_uVertShader)
        glDeleteShader(m_uVertShader);
    if (m_uFragShader)
        glDeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;
    GLint status = 0;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        CCLog("GLProgram: failed to link program %u: %s", m_uProgram, programLog(m_uProgram).c_str());
        return false;
    }
    return true;
}

void CCGLProgram::updateUniforms() {
    m_uUniforms[kCCUniformMVPMatrix] = glGetUniformLocation(m_uProgram, kCCUniformMVPMatrix_s);
    m_uUniforms[kCCUniformSampler] = glGetUniformLocation(m_uProgram, kCCUniformSampler_s);
    // glUniform acts on the bound program, so the program is bound before the sampler is set.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use() { ccGLUseProgram(m_uProgram); }

GLint CCGLProgram::getUniformLocationForName(const char* name) const {
    return name ? glGetUniformLocation(m_uProgram, name) : -1;
}

// The cached copy grows but never shrinks, and only its first length bytes are compared. A
// location seen for the first time is stored and reported as changed, so its first set always
// reaches GL.
bool CCGLProgram::updateUniformLocation(GLint location, const void* bytes, unsigned int length) {
    auto found = m_uniformCache.find(location);
    if (found == m_uniformCache.end()) {
        const auto* begin = static_cast<const unsigned char*>(bytes);
        m_uniformCache.emplace(location, std::vector<unsigned char>(begin, begin + length));
        return true;
    }
    std::vector<unsigned char>& cached = found->second;
    if (cached.size() >= length && std::memcmp(cached.data(), bytes, length) == 0)
        return false;
    if (cached.size() < length)
        cached.resize(length);
    std::memcpy(cached.data(), bytes, length);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint value) {
    if (updateUniformLocation(location, &value, sizeof(value)))
        ccGLCalls().uniform1i(location, value);
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat value) {
    if (updateUniformLocation(location, &value, sizeof(value)))
        ccGLCalls().uniform1f(location, value);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* values, unsigned int count) {
    // Each vec4 is 16 bytes, e.g. count 2 compares 32 bytes.
    if (updateUniformLocation(location, values, sizeof(float) * 4 * count))
        ccGLCalls().uniform4fv(location, static_cast<GLsizei>(count), values);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count) {
    if (updateUniformLocation(location, matrices, sizeof(float) * 16 * count))
        ccGLCalls().uniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
}

void CCGLProgram::setUniformForModelViewProjectionMatrix() {
    Mat4 projection, modelView, mvp;
    matrixStackGet(kMatrixModeProjection, &projection);
    matrixStackGet(kMatrixModeModelView, &modelView);
    // mvp = projection x modelView, which is the product the vertex shaders apply to a_position;
    // when neither stack top has changed, the uniform cache skips the upload.
    mat4Multiply(&mvp, &projection, &modelView);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], mvp.mat, 1);
}

}  // namespace engine
