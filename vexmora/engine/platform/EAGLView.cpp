/*
 * Holds the one shared game view, its window and its ES2 renderer, and turns platform input into
 * engine calls. viewWithOptions builds and installs the view, and layoutSubviews resizes the
 * renderer and, for the installed view, has the director redraw. Touch events become id and
 * coordinate arrays for CCEGLView, while typed and composed text goes to the text-input
 * dispatcher. Taking or giving up first responder switches the window's text input and posts
 * made-up keyboard notices, which are turned to the interface's orientation before dispatch.
 * Requested screenshots are written just before each present.
 */
#include "EAGLView.h"

#include "AccelerometerDispatcher.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCES2Renderer.h"
#include "CCLog.h"
#include "CCTextInputDispatcher.h"

#include <algorithm>
#include <cstring>

namespace engine {

// convertPixelFormat tests only for the RGB565 name; any other name maps to RGBA8.
const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {

// The window hierarchy holds the view; the shared pointer names it.
std::unique_ptr<EAGLView>& installedView() {
    // A function-local static, so it is made on first use; resetting it destroys the view and,
    // with it, the window.
    static std::unique_ptr<EAGLView> view;
    return view;
}

// The platform's small system font, in points: the caret sits this far above the keyboard.
constexpr float kSmallSystemFontSize = 12.0f;

bool isLandscape(AccelerometerOrientation orientation) {
    return orientation == kOrientationLandscapeRight || orientation == kOrientationLandscapeLeft;
}

// A keyboard frame from the screen's portrait axes into the interface's (view size w x h).
void toInterfaceFrame(CCRect& frame, AccelerometerOrientation orientation, float w, float h) {
    // A copy is taken because the frame's fields are overwritten while the old values are still
    // read. In portrait only y flips: h 480, keyboard at y 264 of height 216 gives 480 − 264 − 216
    // = 0.
    const CCRect old = frame;
    switch (orientation) {
    case kOrientationPortrait:
        frame.origin.y = h - old.origin.y - old.size.height;
        break;
    case kOrientationPortraitUpsideDown:
        frame.origin.x = w - (old.origin.x + old.size.width);
        break;
    case kOrientationLandscapeRight:
        frame = CCRect(old.origin.y, old.origin.x, old.size.height, old.size.width);
        break;
    case kOrientationLandscapeLeft:
        frame = CCRect(old.origin.y, w - old.origin.x - old.size.width, old.size.height, old.size.width);
        break;
    }
}

using TouchHandler = void (CCEGLViewProtocol::*)(int, int[], float[], float[]);

void passTouches(TouchHandler handler, const EAGLTouch* touches, int count) {
    // The view protocol has five slots, so an event carrying more passes on its first five.
    const int n = std::min(count, kCCMaxTouches);
    // Only the first n slots are filled, and the handler is told n.
    int ids[kCCMaxTouches];
    float xs[kCCMaxTouches];
    float ys[kCCMaxTouches];
    for (int i = 0; i < n; ++i) {
        ids[i] = touches[i].id;
        xs[i] = touches[i].x;
        ys[i] = touches[i].y;
    }
    (CCEGLView::sharedOpenGLView()->*handler)(n, ids, xs, ys);
}

}  // namespace

EAGLView* EAGLView::viewWithOptions(const platform::WindowOptions& options, const char* pixelFormat,
                                    GLenum depthFormat, bool preserveBackbuffer, bool multiSampling,
                                    unsigned int numberOfSamples) {
    // A copy with the GL version forced to ES 2.0, whatever the caller asked for.
    platform::WindowOptions windowOptions = options;
    windowOptions.glVersion = platform::GLVersion::ES2;
    // Owned by a unique_ptr, so on the failure return below the half-made view and any window it
    // opened are destroyed.
    std::unique_ptr<EAGLView> view(new EAGLView());
    // A null format name falls back to RGB565, not to the header's RGBA8 default.
    view->m_sPixelFormat = pixelFormat ? pixelFormat : kEAGLColorFormatRGB565;
    view->m_eDepthFormat = depthFormat;
    view->m_bPreserveBackbuffer = preserveBackbuffer;
    view->m_pWindow = platform::Window::create(windowOptions);
    if (!view->m_pWindow || !view->setupSurface(multiSampling, numberOfSamples)) {
        CCLog("EAGLView: the GL view could not be made");
        return nullptr;
    }
    // Replacing the installed view closes the old window first.
    installedView() = std::move(view);
    EAGLView* shared = installedView().get();
    // The keyboard stays hidden until a text field asks for it.
    shared->m_pWindow->setTextInput(false);
    // Runs after installing, so sharedEGLView() == this and the director may redraw through this
    // view.
    shared->layoutSubviews();
    return shared;
}

EAGLView* EAGLView::sharedEGLView() { return installedView().get(); }

void EAGLView::removeSharedView() { installedView().reset(); }

EAGLView::~EAGLView() {
    // The renderer goes before the window that owns its context.
    m_pRenderer.reset();
    m_pWindow.reset();
}

bool EAGLView::setupSurface(bool multiSampling, unsigned int samples) {
    // The renderer is made against the window, which must outlive it; the destructor keeps that
    // order.
    m_pRenderer = CCES2Renderer::create(*m_pWindow, m_eDepthFormat, convertPixelFormat(m_sPixelFormat.c_str()),
                                        multiSampling, samples);
    if (!m_pRenderer)
        return false;
    const GLenum error = glGetError();
    // A pending GL error is only logged; the surface still counts as set up.
    if (error != GL_NO_ERROR)
        CCLog("OpenGL error 0x%04X in %s %d", error, "EAGLView::setupSurface", __LINE__);
    return true;
}

int EAGLView::getWidth() const { return static_cast<int>(m_pWindow->viewWidth()); }
int EAGLView::getHeight() const { return static_cast<int>(m_pWindow->viewHeight()); }

void EAGLView::setContentScaleFactor(float factor) {
    m_fContentScaleFactor = factor;
    layoutSubviews();
}

void EAGLView::layoutSubviews() {
    // m_surfaceSize is refreshed only here; the view-to-surface conversions read it.
    m_pRenderer->resizeFromLayer();
    m_surfaceSize = m_pRenderer->backingSize();
    CCDirector* director = CCDirector::sharedDirector();
    // Only the view the director shows is redrawn.
    if (director->getOpenGLView() && sharedEGLView() == this) {
        director->reshapeProjection();
        director->drawScene();
    }
}

void EAGLView::swapBuffers() {
    // Saved before present, so the file holds the frame about to be shown.
    if (!m_screenshotPaths.empty())
        saveScreenshotNow();
    m_pRenderer->present();
}

bool EAGLView::saveScreenshotNow() {
    std::vector<std::string> paths;
    // The list is emptied first, so each request is served once; every path is still tried after
    // one fails.
    paths.swap(m_screenshotPaths);
    bool saved = !paths.empty();
    for (const std::string& path : paths) {
        if (m_pWindow->saveScreenshot(path))
            CCLog("EAGLView: screenshot written to %s", path.c_str());
        else
            saved = false;
    }
    return saved;
}

bool EAGLView::canBecomeFirstResponder() {
    // Clears any composed text; becomeFirstResponder relies on this before raising the keyboard.
    m_sMarkedText.clear();
    return true;
}

bool EAGLView::becomeFirstResponder() {
    if (!m_bAcceptFirstResponder)
        return false;
    // A view that already has the keyboard returns true without posting its notices again.
    if (m_bFirstResponder)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    m_bFirstResponder = true;
    m_pWindow->setTextInput(true);
    postKeyboardNotification(EAGLKeyboardNotification::WillShow);
    postKeyboardNotification(EAGLKeyboardNotification::DidShow);
    return true;
}

void EAGLView::resignFirstResponder() {
    if (!m_bFirstResponder)
        return;
    // Letting go of the keyboard keeps what the player was composing, as the platform's would.
    if (!m_sMarkedText.empty())
        unmarkText();
    m_bFirstResponder = false;
    // WillHide goes out while text input is still on, and DidHide only after it is off.
    postKeyboardNotification(EAGLKeyboardNotification::WillHide);
    m_pWindow->setTextInput(false);
    postKeyboardNotification(EAGLKeyboardNotification::DidHide);
}

void EAGLView::postKeyboardNotification(EAGLKeyboardNotification::Kind kind) {
    EAGLKeyboardNotification notification;
    notification.kind = kind;
    // A zero-height frame at y = height, so the keyboard appears to take no room.
    notification.beginFrame = CCRect(0, static_cast<float>(getHeight()), static_cast<float>(getWidth()), 0);
    notification.endFrame = notification.beginFrame;
    onUIKeyboardNotification(notification);
}

void EAGLView::onUIKeyboardNotification(const EAGLKeyboardNotification& notification) {
    // The orientation comes from the accelerometer dispatcher and decides how both frames are
    // turned.
    const AccelerometerOrientation orientation =
        AccelerometerDispatcher::sharedAccelerometerDispather()->orientation();
    const float w = static_cast<float>(getWidth());
    float h = static_cast<float>(getHeight());
    CCKeyboardNotificationInfo info;
    info.begin = notification.beginFrame;
    info.end = notification.endFrame;
    info.duration = notification.duration;
    toInterfaceFrame(info.begin, orientation, w, h);
    toInterfaceFrame(info.end, orientation, w, h);
    // In landscape the interface height is the view's width, and the caret below is measured
    // against it.
    if (isLandscape(orientation))
        h = w;

    CCTextInputDispatcher* dispatcher = CCTextInputDispatcher::sharedDispatcher();
    switch (notification.kind) {
    case EAGLKeyboardNotification::WillShow:
        dispatcher->dispatchKeyboardWillShow(info);
        break;
    case EAGLKeyboardNotification::DidShow: {
        dispatcher->dispatchKeyboardDidShow(info);
        const CCRect& end = info.end;
        // Caret example: h 480 and an end frame at y 0 with height 0 give 480 − (0 + 0 + 12) =
        // 468.
        m_caretRect = CCRect(end.origin.x, h - (end.origin.y + end.size.height + kSmallSystemFontSize),
                             end.size.width, 0);
        break;
    }
    case EAGLKeyboardNotification::WillHide:
        dispatcher->dispatchKeyboardWillHide(info);
        break;
    case EAGLKeyboardNotification::DidHide:
        // Cleared before the dispatch, so delegates see no caret while the keyboard hides.
        m_caretRect = CCRect(0, 0, 0, 0);
        dispatcher->dispatchKeyboardDidHide(info);
        break;
    }
}

void EAGLView::touchesBegan(const EAGLTouch* touches, int count) {
    passTouches(&CCEGLViewProtocol::handleTouchesBegin, touches, count);
}

void EAGLView::touchesMoved(const EAGLTouch* touches, int count) {
    passTouches(&CCEGLViewProtocol::handleTouchesMove, touches, count);
}

void EAGLView::touchesEnded(const EAGLTouch* touches, int count) {
    passTouches(&CCEGLViewProtocol::handleTouchesEnd, touches, count);
}

void EAGLView::touchesCancelled(const EAGLTouch* touches, int count) {
    passTouches(&CCEGLViewProtocol::handleTouchesCancel, touches, count);
}

void EAGLView::handleInputEvent(const platform::InputEvent& event) {
    // Each platform event carries one touch, so each call passes a count of 1.
    const EAGLTouch touch{event.touchId, event.x, event.y};
    switch (event.type) {
    case platform::InputEvent::Type::TouchBegan:
        touchesBegan(&touch, 1);
        break;
    case platform::InputEvent::Type::TouchMoved:
        touchesMoved(&touch, 1);
        break;
    case platform::InputEvent::Type::TouchEnded:
        touchesEnded(&touch, 1);
        break;
    case platform::InputEvent::Type::TouchCancelled:
        touchesCancelled(&touch, 1);
        break;
    case platform::InputEvent::Type::Text:
        // Committed text and composed text go to separate paths, and only insertText reaches the
        // dispatcher.
        insertText(event.text);
        break;
    case platform::InputEvent::Type::TextEditing:
        setMarkedText(event.text);
        break;
    case platform::InputEvent::Type::BackspaceKey:
        // Only while the keyboard is up: a backspace is the keyboard's key, not the game's.
        if (m_bFirstResponder)
            deleteBackward();
        break;
    default:
        break;
    }
}

void EAGLView::insertText(const std::string& text) {
    // Typing replaces any composition, so the marked text is dropped first.
    m_sMarkedText.clear();
    CCTextInputDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

void EAGLView::deleteBackward() {
    m_sMarkedText.clear();
    CCTextInputDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void EAGLView::setMarkedText(const std::string& text) { m_sMarkedText = text; }

void EAGLView::unmarkText() {
    // Cleared before it is typed: a delegate may type, or compose, again from its insert.
    std::string text;
    text.swap(m_sMarkedText);
    CCTextInputDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

GLenum EAGLView::convertPixelFormat(const char* format) {
    // Only an exact RGB565 name matches; null and any other name take the RGBA8 branch.
    if (format && std::strcmp(format, kEAGLColorFormatRGB565) == 0)
        return 0x8D62;  // GL_RGB565
    return 0x8058;      // GL_RGBA8_OES
}

CCPoint EAGLView::convertPointFromViewToSurface(const CCPoint& point) const {
    const float width = m_pWindow->viewWidth();
    const float height = m_pWindow->viewHeight();
    // Scales from view points to back-buffer pixels, e.g. a 320x480 view with a 640x960 surface
    // maps (100, 200) to (200, 400).
    return CCPoint(point.x / width * m_surfaceSize.width, point.y / height * m_surfaceSize.height);
}

CCRect EAGLView::convertRectFromViewToSurface(const CCRect& rect) const {
    // The same scaling as for points, applied to origin and size alike.
    const float xScale = m_surfaceSize.width / m_pWindow->viewWidth();
    const float yScale = m_surfaceSize.height / m_pWindow->viewHeight();
    return CCRect(rect.origin.x * xScale, rect.origin.y * yScale, rect.size.width * xScale, rect.size.height * yScale);
}

}  // namespace engine
