#pragma once
// The platform view whose surface the engine draws on: the game's window with its OpenGL ES 2.0
// context (RGBA8, 16-bit depth), the renderer, and the touches it gathers for the GL view.
#include "CCGeometry.h"
#include "platform/InputEvent.h"
#include "platform/Window.h"

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class CCES2Renderer;

extern const char* const kEAGLColorFormatRGBA8;   // "EAGLColorFormatRGBA8"
extern const char* const kEAGLColorFormatRGB565;  // "EAGLColorFormat565"

// One platform touch: its id and its point in view points, top-left origin.
struct EAGLTouch {
    int id;
    float x;
    float y;
};

class EAGLView {
public:
    // Opens the window and its context and becomes the shared view; null (logged) on failure.
    // The window always has RGBA8 colour and 16-bit depth; the format names are kept for callers.
    static EAGLView* viewWithOptions(const platform::WindowOptions& options,
                                     const char* pixelFormat = kEAGLColorFormatRGBA8,
                                     GLenum depthFormat = GL_DEPTH_COMPONENT16, bool preserveBackbuffer = false,
                                     bool multiSampling = false, unsigned int numberOfSamples = 0);
    // The most recently made view, or null.
    static EAGLView* sharedEGLView();
    // Takes the shared view off screen: closes its window and context.
    static void removeSharedView();

    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Bounds in points, whole numbers.
    int getWidth() const;
    int getHeight() const;
    // Back-buffer size in pixels.
    CCSize surfaceSize() const { return m_surfaceSize; }
    const char* pixelFormat() const { return m_sPixelFormat.c_str(); }
    GLenum depthFormat() const { return m_eDepthFormat; }
    bool multiSampling() const { return false; }
    CCES2Renderer* renderer() { return m_pRenderer.get(); }
    platform::Window& window() { return *m_pWindow; }

    float contentScaleFactor() const { return m_fContentScaleFactor; }
    // Lays the view out again for the new scale.
    void setContentScaleFactor(float factor);
    // Resizes the renderer, then has the director reapply its projection and draw one frame.
    void layoutSubviews();
    void swapBuffers();

    // Writes the next frame as PNG just before it is shown; every path asked for gets a copy.
    void requestScreenshot(const std::string& path) { m_screenshotPaths.push_back(path); }
    bool hasPendingScreenshot() const { return !m_screenshotPaths.empty(); }
    // Saves what the surface holds now to every pending path, for a run that ends before drawing
    // again; false when there was none or one could not be written.
    bool saveScreenshotNow();

    bool acceptFirstResponder() const { return m_bAcceptFirstResponder; }
    void setAcceptFirstResponder(bool accept) { m_bAcceptFirstResponder = accept; }
    bool isFirstResponder() const { return m_bFirstResponder; }
    bool becomeFirstResponder();
    void resignFirstResponder() { m_bFirstResponder = false; }

    // Touches of one platform event; only the first five are passed on.
    void touchesBegan(const EAGLTouch* touches, int count);
    void touchesMoved(const EAGLTouch* touches, int count);
    void touchesEnded(const EAGLTouch* touches, int count);
    void touchesCancelled(const EAGLTouch* touches, int count);
    // A touch or typed-text event from the window or an input script; other kinds are ignored.
    void handleInputEvent(const platform::InputEvent& event);

    // Typed text (UTF-8) and the backspace, for the text-input dispatcher.
    void insertText(const std::string& text);
    void deleteBackward();
    bool hasText() const { return false; }

    static GLenum convertPixelFormat(const char* format);
    CCPoint convertPointFromViewToSurface(const CCPoint& point) const;
    CCRect convertRectFromViewToSurface(const CCRect& rect) const;

private:
    EAGLView() = default;
    bool setupSurface(bool multiSampling, unsigned int samples);

    std::unique_ptr<platform::Window> m_pWindow;
    std::unique_ptr<CCES2Renderer> m_pRenderer;
    std::string m_sPixelFormat;
    GLenum m_eDepthFormat = 0;
    bool m_bPreserveBackbuffer = false;
    CCSize m_surfaceSize;
    float m_fContentScaleFactor = 1.0f;
    bool m_bAcceptFirstResponder = false;
    bool m_bFirstResponder = false;
    std::vector<std::string> m_screenshotPaths;
};

}  // namespace engine
