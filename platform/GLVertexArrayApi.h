#pragma once
// Vertex array object calls of OpenGL ES 2.0's OES_vertex_array_object extension, for the
// current context; callers check the extension first.
#include <GLES2/gl2.h>

namespace platform {

struct GLVertexArrayApi {
    void(GL_APIENTRY* genVertexArrays)(GLsizei, GLuint*) = nullptr;
    void(GL_APIENTRY* bindVertexArray)(GLuint) = nullptr;
    void(GL_APIENTRY* deleteVertexArrays)(GLsizei, const GLuint*) = nullptr;

    // Loads the calls for the current context; false when one is missing.
    bool load();
};

}  // namespace platform
