#pragma once
// A desktop window of any size showing the device's full-size picture. While the window is the
// picture's size the engine draws straight into it. Otherwise it draws into a framebuffer of the
// picture's size (so it lays out, clips and reads back as on the device), and each present draws
// that picture into the window, as large as fits between black bars. That drawing is done by a
// context of its own sharing the picture's texture, so no GL state of the engine's context changes
// but the framebuffer bound between frames.
#include "GLFramebufferApi.h"
#include "GLSurfaceFormat.h"

#include <memory>

struct SDL_Window;

namespace platform {

class LetterboxPresenter {
public:
    // Call with the window's context current and the attributes of its ES version set. Null
    // (logged) when the framebuffer or the presenting context cannot be made; the window's context
    // is current again either way.
    // The picture's framebuffer has the colour and depth of `format`.
    static std::unique_ptr<LetterboxPresenter> create(SDL_Window* window, void* context, GLVersion version,
                                                      const GLSurfaceFormat& format, int pictureWidth,
                                                      int pictureHeight);
    // Call with the window's context current.
    ~LetterboxPresenter();
    LetterboxPresenter(const LetterboxPresenter&) = delete;
    LetterboxPresenter& operator=(const LetterboxPresenter&) = delete;

    // The framebuffer the engine draws its picture into now, in the window's context: 0 (the
    // window's own) or the picture's.
    unsigned framebuffer() const { return target_; }
    // Shows the frame drawn into the framebuffer bound now, letterboxed when that is the picture's,
    // and swaps; then binds the framebuffer for the next frame, as the window's size asks.
    void present();
    // Picks the framebuffer for the window's size now and binds it.
    void chooseTarget();
    // The window has just changed size: paints it at once, the last picture between black bars
    // where the picture's framebuffer holds it, else all black until the next frame, so no part
    // the window system exposed is left unpainted. Any context may be current; it stays current.
    void windowResized();

private:
    LetterboxPresenter() = default;
    bool makePicture(GLVersion version, const GLSurfaceFormat& format, int width, int height);
    bool makePresentingContext(GLVersion version);
    // Draws the window with the presenting context (the picture letterboxed, or only black) and swaps.
    void showWindow(bool withPicture);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* presentingContext_ = nullptr;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    GLFramebufferApi api_;
    unsigned framebuffer_ = 0, texture_ = 0, depthBuffer_ = 0;
    unsigned target_ = 0;
};

}  // namespace platform
