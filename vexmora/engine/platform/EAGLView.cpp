#include "EAGLView.h"

#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCES2Renderer.h"
#include "CCLog.h"
#include "CCTextInputDispatcher.h"

#include <algorithm>
#include <cstring>

namespace engine {

const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {

// The window hierarchy holds the view; the shared pointer names it.
std::unique_ptr<EAGLView>& installedView() {
    static std::unique_ptr<EAGLView> view;
    return view;
}

using TouchHandler = void (CCEGLViewProtocol::*)(int, int[], float[], float[]);

void passTouches(TouchHandler handler, const EAGLTouch* touches, int count) {
    // The view protocol has five slots, so an event carrying more passes on its first five.
    const int n = std::min(count, kCCMaxTouches);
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
    platform::WindowOptions windowOptions = options;
    windowOptions.glVersion = platform::GLVersion::ES2;
    std::unique_ptr<EAGLView> view(new EAGLView());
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
    m_pRenderer = CCES2Renderer::create(*m_pWindow, m_eDepthFormat, convertPixelFormat(m_sPixelFormat.c_str()),
                                        multiSampling, samples);
    if (!m_pRenderer)
        return false;
    const GLenum error = glGetError();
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
    if (!m_screenshotPaths.empty())
        saveScreenshotNow();
    m_pRenderer->present();
}

bool EAGLView::saveScreenshotNow() {
    std::vector<std::string> paths;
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

bool EAGLView::becomeFirstResponder() {
    if (!m_bAcceptFirstResponder)
        return false;
    m_bFirstResponder = true;
    return true;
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
        insertText(event.text);
        break;
    default:
        break;
    }
}

void EAGLView::insertText(const std::string& text) {
    CCTextInputDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

void EAGLView::deleteBackward() { CCTextInputDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }

GLenum EAGLView::convertPixelFormat(const char* format) {
    if (format && std::strcmp(format, kEAGLColorFormatRGB565) == 0)
        return 0x8D62;  // GL_RGB565
    return 0x8058;      // GL_RGBA8_OES
}

CCPoint EAGLView::convertPointFromViewToSurface(const CCPoint& point) const {
    const float width = m_pWindow->viewWidth();
    const float height = m_pWindow->viewHeight();
    return CCPoint(point.x / width * m_surfaceSize.width, point.y / height * m_surfaceSize.height);
}

CCRect EAGLView::convertRectFromViewToSurface(const CCRect& rect) const {
    const float xScale = m_surfaceSize.width / m_pWindow->viewWidth();
    const float yScale = m_surfaceSize.height / m_pWindow->viewHeight();
    return CCRect(rect.origin.x * xScale, rect.origin.y * yScale, rect.size.width * xScale, rect.size.height * yScale);
}

}  // namespace engine
