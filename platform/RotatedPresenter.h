#pragma once
// Shows a portrait GL surface turned by 90 degrees in a landscape window. The engine draws into
// an offscreen portrait framebuffer; presenting draws its texture as one quad from a second
// context that shares the texture, so none of the engine's GL state is touched.
#include "GLFramebufferApi.h"
#include "GLSurfaceFormat.h"
#include "ViewMapping.h"

#include <memory>

struct SDL_Window;

namespace platform {

class RotatedPresenter {
public:
    // Call with the engine's context current on `window`; it is current again on return.
    static std::unique_ptr<RotatedPresenter> create(SDL_Window* window, void* engineContext, GLVersion version,
                                                    const GLSurfaceFormat& format, int surfaceWidth,
                                                    int surfaceHeight, SurfaceRotation rotation);
    // Call with the engine's context current.
    ~RotatedPresenter();

    GLuint framebuffer() const { return framebuffer_; }
    const GLFramebufferApi& framebufferApi() const { return api_; }
    // Draws the surface into the window and swaps; the engine's context is current again afterwards.
    void present();

private:
    RotatedPresenter() = default;
    bool createFramebuffer(const GLSurfaceFormat& format);
    bool setUpDrawing();
    bool setUpDrawingES1();
    void drawES1();
    bool setUpDrawingES2();
    void drawES2();

    SDL_Window* window_ = nullptr;
    void* engineContext_ = nullptr;
    void* presentContext_ = nullptr;
    GLVersion version_ = GLVersion::ES2;
    SurfaceRotation rotation_ = SurfaceRotation::TopToLeft;
    GLFramebufferApi api_;
    GLuint framebuffer_ = 0, texture_ = 0, depthBuffer_ = 0, program_ = 0;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    // Quad corners (x, y) in clip space and the surface texture coordinates shown there.
    GLfloat positions_[8] = {};
    GLfloat texCoords_[8] = {};
};

}  // namespace platform
