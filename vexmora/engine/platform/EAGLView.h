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

// A keyboard notice as the platform posts it: the keyboard's frames in the screen's portrait
// points (top-left origin) before and after it moves, and how long it takes.
struct EAGLKeyboardNotification {
    enum Kind { WillShow, DidShow, WillHide, DidHide };
    Kind kind = WillShow;
    CCRect beginFrame;
    CCRect endFrame;
    float duration = 0;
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
    bool canBecomeFirstResponder();
    // The window's text input is the keyboard here: taking it shows the keyboard, with its notices.
    bool becomeFirstResponder();
    // Commits any text still being composed, then hides the keyboard.
    void resignFirstResponder();

    // Touches of one platform event; only the first five are passed on.
    void touchesBegan(const EAGLTouch* touches, int count);
    void touchesMoved(const EAGLTouch* touches, int count);
    void touchesEnded(const EAGLTouch* touches, int count);
    void touchesCancelled(const EAGLTouch* touches, int count);
    // A touch, typed-text or (while the keyboard is up) backspace event from the window or an input
    // script; other kinds are ignored.
    void handleInputEvent(const platform::InputEvent& event);

    // Typed text (UTF-8) and the backspace, for the text-input dispatcher.
    void insertText(const std::string& text);
    void deleteBackward();
    bool hasText() const { return false; }
    // Text being composed, not yet typed; the empty text drops it.
    void setMarkedText(const std::string& text);
    const std::string& markedText() const { return m_sMarkedText; }
    // Types the text being composed and forgets it.
    void unmarkText();
    // Just above the shown keyboard, one small line high; zero while it is hidden.
    CCRect caretRectForPosition() const { return m_caretRect; }
    // Hands a keyboard notice to the text-input dispatcher in the interface's orientation.
    void onUIKeyboardNotification(const EAGLKeyboardNotification& notification);

    static GLenum convertPixelFormat(const char* format);
    CCPoint convertPointFromViewToSurface(const CCPoint& point) const;
    CCRect convertRectFromViewToSurface(const CCRect& rect) const;

private:
    EAGLView() = default;
    bool setupSurface(bool multiSampling, unsigned int samples);
    // The desktop's keyboard covers nothing: its frames lie along the view's bottom edge.
    void postKeyboardNotification(EAGLKeyboardNotification::Kind kind);

    std::unique_ptr<platform::Window> m_pWindow;
    std::unique_ptr<CCES2Renderer> m_pRenderer;
    std::string m_sPixelFormat;
    GLenum m_eDepthFormat = 0;
    bool m_bPreserveBackbuffer = false;
    CCSize m_surfaceSize;
    float m_fContentScaleFactor = 1.0f;
    bool m_bAcceptFirstResponder = false;
    bool m_bFirstResponder = false;
    std::string m_sMarkedText;
    CCRect m_caretRect;
    std::vector<std::string> m_screenshotPaths;
};

}  // namespace engine
