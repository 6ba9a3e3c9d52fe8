/*
 * Sets up the drawing view over a platform window. Initialization stores the options, then
 * setupSurface creates and retains the ES1 renderer and keeps the multisampling and depth format
 * the renderer actually granted. layoutSubviews takes the new surface size and, for the director's
 * own view, reshapes and redraws. Input events become UITouch objects kept per touch id in
 * touches_, each held from its began to its end or cancel, and each phase is passed as a one-touch
 * set to the touch delegate. Touches whose ids are at or above kKeyTouchIdBase come from key
 * bindings and are cancelled or pressed again as a group.
 */
#include "platform/EAGLView.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include "director/CCConfiguration.h"
#include "director/CCDirector.h"
#include "platform/ES1Renderer.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Window.h"
#include "base/ccCreate.h"

namespace glimward {

// convertPixelFormat tests only for the 565 name; any other string means RGBA8.
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";
const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";

EAGLView* EAGLView::viewWithWindow(platform::Window* window) {
    auto* view = new EAGLView();
    return ccAutoreleased(view, view->initWithWindow(window));
}

EAGLView* EAGLView::viewWithWindow(platform::Window* window, const std::string& pixelFormat) {
    auto* view = new EAGLView();
    return ccAutoreleased(view, view->initWithWindow(window, pixelFormat));
}

EAGLView* EAGLView::viewWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat) {
    auto* view = new EAGLView();
    return ccAutoreleased(view, view->initWithWindow(window, pixelFormat, depthFormat));
}

EAGLView* EAGLView::viewWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat,
                                   bool preserveBackbuffer, bool multiSampling, unsigned numberOfSamples) {
    auto* view = new EAGLView();
    return ccAutoreleased(view, view->initWithWindow(window, pixelFormat, depthFormat, preserveBackbuffer,
                                                     multiSampling, numberOfSamples));
}

// The shorter forms fill in RGB565, no depth, no retained backing, no multisampling and 0 samples.
bool EAGLView::initWithWindow(platform::Window* window) { return initWithWindow(window, kEAGLColorFormatRGB565); }

bool EAGLView::initWithWindow(platform::Window* window, const std::string& pixelFormat) {
    return initWithWindow(window, pixelFormat, 0);
}

bool EAGLView::initWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat) {
    return initWithWindow(window, pixelFormat, depthFormat, false, false, 0);
}

bool EAGLView::initWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat,
                              bool preserveBackbuffer, bool multiSampling, unsigned numberOfSamples) {
    window_ = window;
    pixelFormat_ = pixelFormat;
    depthFormat_ = depthFormat;
    preserveBackbuffer_ = preserveBackbuffer;
    multiSampling_ = multiSampling;
    requestedSamples_ = numberOfSamples;
    return setupSurface();
}

EAGLView::~EAGLView() {
    // Touches still down are released without any cancel reaching the delegate.
    for (auto& entry : touches_) entry.second->release();
    if (renderer_) renderer_->release();
}

bool EAGLView::setupSurface() {
    renderer_ = ES1Renderer::rendererWithWindow(window_, depthFormat_, convertPixelFormat(pixelFormat_),
                                                multiSampling_, requestedSamples_);
    // A null renderer, such as when the window offers no ES 1.1 context, makes initialization
    // fail.
    if (!renderer_) return false;
    renderer_->retain();
    // The renderer may have turned down multisampling or the depth format, so the view keeps what
    // was granted; depthFormat() then reads 0.
    multiSampling_ = renderer_->multiSampling();
    depthFormat_ = renderer_->depthFormat();
    // A failed resize is only logged; initialization still succeeds.
    if (!renderer_->resizeFromLayer()) platform::logLine("EAGLView: the renderer could not take the surface size");
    size_ = renderer_->backingSize();
    discardFramebufferSupported_ = CCConfiguration::sharedConfiguration()->supportsDiscardFramebuffer();
    return true;
}

CGRect EAGLView::bounds() const {
    // The origin is always (0,0) and the size is the window's view size in points.
    return CGRect{CGPoint{0, 0}, CGSize{window_->viewWidth(), window_->viewHeight()}};
}

// Only reports whether the factor is positive; nothing is stored.
bool EAGLView::setContentScaleFactor(float factor) { return factor > 0; }

void EAGLView::layoutSubviews() {
    size_ = renderer_->backingSize();
    if (!renderer_->resizeFromLayer()) platform::logLine("EAGLView: the renderer could not take the new surface size");
    CCDirector* director = CCDirector::sharedDirector();
    // Only the director's own view reshapes the projection and redraws at once.
    if (director->openGLView() != this) return;
    director->reshapeProjection(size_);
    director->drawScene();
}

void EAGLView::swapBuffers() { renderer_->present(multiSampling_, discardFramebufferSupported_); }

unsigned EAGLView::convertPixelFormat(const std::string& name) {
    // Only the exact 565 name maps to RGB565; anything else, an empty string included, maps to
    // RGBA8.
    return name == "EAGLColorFormat565" ? GL_RGB565_OES : GL_RGBA8_OES;
}

// Scales view points to surface pixels: with bounds 320x480 and a 640x960 surface, (10,20) becomes
// (20,40).
CGPoint EAGLView::convertPointFromViewToSurface(CGPoint point) const {
    CGRect b = bounds();
    return CGPoint{(point.x - b.origin.x) / b.size.width * size_.width,
                   (point.y - b.origin.y) / b.size.height * size_.height};
}

// The origin goes through the point conversion, and the size is only scaled, with no offset.
CGRect EAGLView::convertRectFromViewToSurface(CGRect rect) const {
    CGRect b = bounds();
    CGPoint origin = convertPointFromViewToSurface(rect.origin);
    return CGRect{origin, CGSize{rect.size.width * size_.width / b.size.width,
                                 rect.size.height * size_.height / b.size.height}};
}

void EAGLView::touchesBegan(const NSSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesBegan(touches, event);
}
void EAGLView::touchesMoved(const NSSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesMoved(touches, event);
}
void EAGLView::touchesEnded(const NSSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesEnded(touches, event);
}
void EAGLView::touchesCancelled(const NSSet& touches, UIEvent* event) {
    if (touchDelegate_) touchDelegate_->touchesCancelled(touches, event);
}

// Non-touch events are ignored; the timestamp is set only when the director has a clock.
void EAGLView::handleInputEvent(const platform::InputEvent& input) {
    if (!input.isTouch()) return;
    const CGPoint location{input.x, input.y};
    UIEvent event;
    if (platform::Clock* clock = CCDirector::sharedDirector()->clock()) event.timestamp = clock->now();
    auto found = touches_.find(input.touchId);
    UITouch* touch = found == touches_.end() ? nullptr : found->second;
    // One set is reused for every phase and holds just the current touch.
    phaseTouches_.clear();
    switch (input.type) {
        case platform::InputEvent::Type::TouchBegan:
            // A began for a finger still down (a lost end) cancels the old touch first.
            if (touch) {
                phaseTouches_.push_back(touch);
                touchesCancelled(phaseTouches_, &event);
                // The old touch leaves the map before the new one takes its id.
                touches_.erase(found);
                touch->release();
                phaseTouches_.clear();
            }
            // The map owns the new touch's first reference until its end or cancel.
            touch = new UITouch();
            touch->setLocation(location);
            touches_[input.touchId] = touch;
            phaseTouches_.push_back(touch);
            touchesBegan(phaseTouches_, &event);
            break;
        case platform::InputEvent::Type::TouchMoved:
            // A move for an id with no touch down is ignored.
            if (!touch) return;
            touch->moveTo(location);
            phaseTouches_.push_back(touch);
            touchesMoved(phaseTouches_, &event);
            break;
        // Ended is delivered as ended; any other touch type reaching here is delivered as
        // cancelled.
        default:
            if (!touch) return;
            touch->moveTo(location);
            phaseTouches_.push_back(touch);
            if (input.type == platform::InputEvent::Type::TouchEnded)
                touchesEnded(phaseTouches_, &event);
            else
                touchesCancelled(phaseTouches_, &event);
            // The touch leaves the map only after delivery, so delegates still see it during the
            // phase.
            touches_.erase(input.touchId);
            touch->release();
            break;
    }
    phaseTouches_.clear();
}

void EAGLView::setKeyBindings(const std::vector<platform::KeyTouchBinding>& bindings) {
    // Touches held under the old bindings end before the new bindings replace them.
    cancelKeyTouches();
    keyBindings_ = bindings;
    if (translator_) translator_->setKeyTouchBindings(keyBindings_);
}

void EAGLView::setInputTranslator(platform::InputTranslator* translator) {
    translator_ = translator;
    // A newly attached translator gets the current bindings at once.
    if (translator_) translator_->setKeyTouchBindings(keyBindings_);
}

void EAGLView::pressKeyTouchesAgain(const std::function<bool(UITouch*)>& keep) {
    // Events are collected first because handleInputEvent erases and inserts entries in touches_,
    // which would break an iteration over it.
    std::vector<platform::InputEvent> again;
    for (const auto& entry : touches_) {
        // Ids below kKeyTouchIdBase are finger touches and are skipped; with no keep function,
        // every key touch begins again.
        if (entry.first < platform::kKeyTouchIdBase || (keep && keep(entry.second))) continue;
        platform::InputEvent began;
        began.type = platform::InputEvent::Type::TouchBegan;
        began.touchId = entry.first;
        const CGPoint at = entry.second->locationInView();
        began.x = at.x;
        began.y = at.y;
        again.push_back(began);
    }
    // A began for a touch still down cancels the old one first.
    for (const platform::InputEvent& began : again) handleInputEvent(began);
}

void EAGLView::cancelKeyTouches() {
    // The translator forgets which keys are down when its bindings change: their touches end here.
    std::vector<int> held;
    // Ids are gathered first, since each cancel erases its entry from touches_.
    for (const auto& entry : touches_)
        if (entry.first >= platform::kKeyTouchIdBase) held.push_back(entry.first);
    for (int id : held) {
        platform::InputEvent cancel;
        cancel.type = platform::InputEvent::Type::TouchCancelled;
        cancel.touchId = id;
        const CGPoint at = touches_[id]->locationInView();
        cancel.x = at.x;
        cancel.y = at.y;
        handleInputEvent(cancel);
    }
}

}  // namespace glimward
