#pragma once
// Which OpenGL ES a window's context speaks, and the pixel format each engine asks for.

namespace platform {

enum class GLVersion {
    ES2,   // first engine: RGBA8 colour, 16-bit depth
    ES11,  // second engine: RGB565 colour, no depth
};

struct GLSurfaceFormat {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 16;

    static GLSurfaceFormat forVersion(GLVersion version) {
        if (version == GLVersion::ES11) return {5, 6, 5, 0, 0};
        return {8, 8, 8, 8, 16};
    }
};

}  // namespace platform
