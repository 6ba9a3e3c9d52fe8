/*
 * Drives scenes through a stack of retained scenes, a running scene and a pending next scene.
 * pushScene, replaceScene and popScene only edit the stack and record nextScene_ and the cleanup
 * flag. setNextScene later performs the switch with onExit, cleanup and onEnter. A pop that
 * empties the stack only marks an end for takePendingEnd. The director also sets up GL state for
 * its view, measures frame time through a replaceable clock and draws the frame-rate label. end()
 * tears all of this down, including the shared caches.
 */
#include "director/CCDirector.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>

#include "actions/CCActionManager.h"
#include "sprites/CCAnimationCache.h"
#include "labels/CCLabelAtlas.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "director/CCScheduler.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "transitions/CCTransition.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/EAGLView.h"
#include "support/ccGLMatrix.h"
#include "base/ccMacros.h"

namespace glimward {

CCDirector::CCDirector() : ownClock_(new platform::MonotonicClock()) { clock_ = ownClock_.get(); }

CCDirector::~CCDirector() {
    if (FPSLabel_) FPSLabel_->release();
    if (runningScene_) runningScene_->release();
    if (notificationNode_) notificationNode_->release();
    // Each stacked scene holds one retain, taken when it was pushed or replaced in.
    for (CCScene* scene : scenesStack_) scene->release();
    if (openGLView_) openGLView_->release();
}

bool CCDirector::init() {
    scenesStack_.reserve(10);
    animationInterval_ = oldAnimationInterval_ = 1.0 / 60;
    projection_ = kCCDirectorProjection3D;
    return true;
}

// Null restores the owned clock, so clock_ is never null.
void CCDirector::setClock(platform::Clock* clock) { clock_ = clock ? clock : ownClock_.get(); }

void CCDirector::resetLastUpdate() { lastUpdate_ = clock_->now(); }

void CCDirector::setNotificationNode(CCNode* node) {
    // The new node is retained before the old one is released, so setting the same node again
    // keeps it alive.
    if (node) node->retain();
    if (notificationNode_) notificationNode_->release();
    notificationNode_ = node;
}

void CCDirector::runWithScene(CCScene* scene) {
    NSAssert(scene, "Argument must be non-nil");
    NSAssert(!runningScene_, "You can't run an scene if another Scene is running. Use replaceScene or pushScene instead");
    pushScene(scene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* scene) {
    NSAssert(scene, "Argument must be non-nil");
    // A push covers the running scene without cleaning it up, and cancels an end that an earlier
    // pop requested.
    endPending_ = false;
    sendCleanupToScene_ = false;
    scene->retain();
    scenesStack_.push_back(scene);
    nextScene_ = scene;
}

void CCDirector::replaceScene(CCScene* scene) {
    NSAssert(scene, "Argument must be non-nil");
    NSAssert(!scenesStack_.empty(), "replaceScene needs a scene on the stack: use runWithScene first");
    // The replaced scene leaves the stack, so it is cleaned up when setNextScene switches away
    // from it.
    sendCleanupToScene_ = true;
    scene->retain();
    scenesStack_.back()->release();
    scenesStack_.back() = scene;
    nextScene_ = scene;
}

void CCDirector::popScene() {
    NSAssert(runningScene_, "A running Scene is needed");
    if (scenesStack_.empty()) return;
    scenesStack_.back()->release();
    scenesStack_.pop_back();
    if (scenesStack_.empty()) {
        // Ending here would tear the scene down under the caller (often one of its own nodes).
        endPending_ = true;
        nextScene_ = nullptr;
        return;
    }
    sendCleanupToScene_ = true;
    // The popped scene keeps running until setNextScene switches back, and then it is cleaned up.
    nextScene_ = scenesStack_.back();
}

bool CCDirector::takePendingEnd() {
    // A caller sees each requested end once.
    if (!endPending_) return false;
    endPending_ = false;
    return true;
}

void CCDirector::end() {
    endPending_ = false;
    if (runningScene_) {
        CCScene* scene = runningScene_;
        // Cleared before onExit, so code run by the exit no longer sees a running scene.
        runningScene_ = nullptr;
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    nextScene_ = nullptr;
    std::vector<CCScene*> stack;
    // Swapped out before releasing, so a scene destructor never walks a half-released
    // scenesStack_.
    stack.swap(scenesStack_);
    for (CCScene* scene : stack) scene->release();
    scenesStack_.reserve(10);
    stopAnimation();
    if (FPSLabel_) FPSLabel_->release();
    FPSLabel_ = nullptr;
    projectionDelegate_ = nullptr;
    CCLabelBMFont::purgeCachedData();
    CCScheduler::purgeSharedScheduler();
    CCActionManager::purgeSharedManager();
    // Frames hold textures: they go before the texture cache.
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    if (openGLView_) {
        ccGLSetMatrixBackend(nullptr);
        openGLView_->release();
        openGLView_ = nullptr;
    }
}

void CCDirector::purgeCachedData() {
    CCLabelBMFont::purgeCachedData();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void CCDirector::pause() {
    if (isPaused_) return;
    oldAnimationInterval_ = animationInterval_;
    // Paused frames come four times a second; the interval from before the pause is kept for
    // resume.
    setAnimationInterval(1 / 4.0);
    isPaused_ = true;
}

void CCDirector::resume() {
    if (!isPaused_) return;
    setAnimationInterval(oldAnimationInterval_);
    // Restarting the clock base keeps the paused time out of the next delta.
    resetLastUpdate();
    isPaused_ = false;
    dt_ = 0;
}

void CCDirector::calculateDeltaTime() {
    const double now = clock_->now();
    if (nextDeltaTimeZero_) {
        dt_ = 0;
        nextDeltaTimeZero_ = false;
    } else {
        // A clock that steps backwards yields 0 rather than a negative delta.
        dt_ = std::max(0.0f, static_cast<float>(now - lastUpdate_));
    }
    lastUpdate_ = now;
}

void CCDirector::setNextScene() {
    CCScene* next = nextScene_;
    nextScene_ = nullptr;
    if (!next) return;
    // A push and a pop (or two replaces ending on the same scene) within one frame: nothing to switch.
    if (next == runningScene_) return;
    const bool runningIsTransition = runningScene_ && runningScene_->isTransition();
    const bool nextIsTransition = next->isTransition();
    // A transition hands over to the scene it entered itself; any other scene cuts it short and is
    // entered here like after a plain scene.
    auto* running = runningIsTransition ? static_cast<CCTransitionScene*>(runningScene_) : nullptr;
    // e.g. with a transition into A running and B requested, cutShort is true; if A is next
    // instead, the transition simply finishes into A.
    const bool cutShort = running && next != running->inScene();
    if (cutShort) {
        CCScene* dropped = running->inScene();
        // The flag passed is false when the next scene is a transition into that same dropped
        // scene, or when this switch calls for no cleanup.
        const bool reused =
            next == dropped || (nextIsTransition && static_cast<CCTransitionScene*>(next)->inScene() == dropped);
        running->cutShort(sendCleanupToScene_ && !reused);
    }
    // When the next scene is a transition, the outgoing scene is neither exited nor cleaned up
    // here.
    if (runningScene_ && !nextIsTransition) {
        runningScene_->onExit();
        if (sendCleanupToScene_) runningScene_->cleanup();
    }
    // Releasing before retaining is sound because next equal to the running scene returned above.
    if (runningScene_) runningScene_->release();
    runningScene_ = next;
    next->retain();
    // Skipped only when a transition completes normally into its own in-scene.
    if (!runningIsTransition || cutShort) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void CCDirector::setOpenGLView(EAGLView* view) {
    NSAssert(view, "OpenGLView must be non-nil");
    // Setting the current view again changes nothing, including the GL defaults.
    if (view == openGLView_) return;
    view->retain();
    if (openGLView_) openGLView_->release();
    openGLView_ = view;
    // Points and pixels both take the view's bounds size.
    winSizeInPoints_ = winSizeInPixels_ = view->bounds().size;
    setGLDefaultValues();
}

void CCDirector::setGLDefaultValues() {
    NSAssert(openGLView_, "openGLView_ must be initialized");
    setAlphaBlending(true);
    setDepthTest(true);
    setProjection(projection_);
    glClearColor(0, 0, 0, 1);
    if (!FPSLabel_) {
        // A 16-bit texture is plenty for the digits.
        const CCTexture2DPixelFormat saved = CCTexture2D::defaultAlphaPixelFormat();
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
        // The label is created once; the director keeps one retain, dropped in end() and in the
        // destructor.
        FPSLabel_ = CCLabelAtlas::labelWithString("00.0", "fps_images.png", 16, 24, '.');
        if (FPSLabel_) FPSLabel_->retain();
        // Restored so that other textures keep the caller's default format.
        CCTexture2D::setDefaultAlphaPixelFormat(saved);
    }
}

void CCDirector::setAlphaBlending(bool on) {
    if (!openGLView_) return;
    if (on) {
        glEnable(GL_BLEND);
        // The source colour is not scaled by its alpha: this is blending for premultiplied-alpha
        // colours.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void CCDirector::setDepthTest(bool on) {
    if (!openGLView_) return;
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        // LEQUAL also passes fragments at equal depth, so a later drawing at the same depth still
        // shows.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::reshapeProjection(CGSize size) {
    winSizeInPoints_ = winSizeInPixels_ = size;
    setProjection(projection_);
}

// e.g. a view 480 pixels high gives about 415.0.
float CCDirector::getZEye() const { return winSizeInPixels_.height / 1.1566f; }

void CCDirector::showFPS() {
    ++frames_;
    accumDt_ += dt_;
    // Rates are averaged over windows just over 0.1 s; e.g. 7 frames totalling 0.116 s give about
    // 60.3.
    if (accumDt_ > 0.1f) {
        frameRate_ = static_cast<float>(frames_) / accumDt_;
        frames_ = 0;
        accumDt_ = 0;
        lastFps_ = frameRate_;
        if (FPSLabel_) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", frameRate_);
            FPSLabel_->setString(text);
        }
    }
    if (FPSLabel_) FPSLabel_->draw();
}

namespace {
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace

bool CCDirector::surfaceTurned() const {
    return openGLView_ && openGLView_->window() && openGLView_->window()->options().landscape;
}

void CCDirector::loadSurfaceTurn() const {
    // Without a view or a window, the identity is loaded, so the matrix stays unturned.
    glLoadMatrixf(openGLView_ && openGLView_->window() ? openGLView_->window()->surfaceTurn() : kIdentity);
}

void CCDirector::loadSurfaceTurnInverse() const {
    const float* turn = openGLView_ && openGLView_->window() ? openGLView_->window()->surfaceTurn() : kIdentity;
    // A turn's inverse is its transpose.
    float inverse[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) inverse[col * 4 + row] = turn[row * 4 + col];
    glLoadMatrixf(inverse);
}

void CCDirector::setSurfaceViewport(int x, int y, int width, int height) const {
    // Without a window, the rectangle goes to GL unchanged; otherwise the window maps it to its
    // own pixel rectangle.
    if (!openGLView_ || !openGLView_->window()) return glViewport(x, y, width, height);
    const platform::Window::PixelRect r = openGLView_->window()->windowRect(x, y, width, height);
    glViewport(r.x, r.y, r.width, r.height);
}

void CCDirector::setSurfaceScissor(int x, int y, int width, int height) const {
    if (!openGLView_ || !openGLView_->window()) return glScissor(x, y, width, height);
    const platform::Window::PixelRect r = openGLView_->window()->windowRect(x, y, width, height);
    glScissor(r.x, r.y, r.width, r.height);
}

}  // namespace glimward
