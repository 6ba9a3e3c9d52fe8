#pragma once
// One linked GL ES 2.0 program. Remembers the last value sent to each uniform so that setting
// the same value again costs no GL call.
#include "CCObject.h"

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Vertex attribute indices, the same for every program.
enum {
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
};

extern const char* const kCCAttributeNamePosition;  // "a_position"
extern const char* const kCCAttributeNameColor;     // "a_color"
extern const char* const kCCAttributeNameTexCoord;  // "a_texCoord"
extern const char* const kCCUniformMVPMatrix_s;     // "u_MVPMatrix"
extern const char* const kCCUniformSampler_s;       // "u_texture"

class CCGLProgram : public CCObject {
public:
    enum { kCCUniformMVPMatrix, kCCUniformSampler, kCCUniform_MAX };

    CCGLProgram() = default;
    ~CCGLProgram() override;

    // Creates the program and compiles both stages; false (with the driver's log) when either fails.
    bool initWithVertexShaderByteArray(const GLchar* vertexSource, const GLchar* fragmentSource);
    void addAttribute(const char* name, GLuint index);
    // Links and frees the shader objects; false (with the driver's log) when linking fails.
    bool link();
    // Reads the built-in uniform locations and points the sampler at texture unit 0.
    void updateUniforms();
    void use();

    // True when `bytes` differ from what was last sent to `location` (the copy is then updated).
    bool updateUniformLocation(GLint location, const void* bytes, unsigned int length);
    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith1f(GLint location, GLfloat value);
    void setUniformLocationWith4fv(GLint location, const GLfloat* values, unsigned int count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count);
    // Projection top x model-view top into u_MVPMatrix.
    void setUniformForModelViewProjectionMatrix();

    GLuint getProgram() const { return m_uProgram; }
    GLint getUniformLocation(int which) const { return m_uUniforms[which]; }
    GLint getUniformLocationForName(const char* name) const;

private:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kCCUniform_MAX] = {-1, -1};
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
};

}  // namespace engine
