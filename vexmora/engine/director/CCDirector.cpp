/*
 * Drives the engine frame by frame and switches scenes on the director's shared state. mainLoop
 * runs on each display-link call. It either runs a purge that end() asked for earlier, or calls
 * drawScene and then drains the autorelease pool. drawScene times the frame, ticks the scheduler
 * and audio, swaps in any queued scene, visits the scene and statistics inside one matrix push and
 * pop, and presents. runWithScene, pushScene, popScene and replaceScene only edit the stack and
 * queue m_pNextScene; setNextScene applies the change at the next frame. Window size, content
 * scale and projection are recomputed together whenever the view or the scale changes.
 */
#include "CCDirector.h"

#include "CCAccelerometer.h"
#include "CCActionManager.h"
#include "CCApplication.h"
#include "CCArray.h"
#include "CCAutoreleasePool.h"
#include "CCConfiguration.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCEngineServices.h"
#include "CCKeypadDispatcher.h"
#include "CCLabelAtlas.h"
#include "CCLabelBMFont.h"
#include "CCMacros.h"
#include "CCMatrixStack.h"
#include "CCNotificationCenter.h"
#include "CCScene.h"
#include "CCSceneDelegate.h"
#include "CCScheduler.h"
#include "CCDrawingPrimitives.h"
#include "CCFileUtils.h"
#include "CCShaderCache.h"
#include "CCAnimationCache.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "CCTouchDispatcher.h"
#include "CCUserDefault.h"
#include "audio/AudioHooks.h"
#include "ccGLStateCache.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace engine {

namespace {

// Used in place of a null factory member. It returns null, so showStats finds no labels and draws
// no statistics.
CCNode* noStatsLabel(const char*, const char*, unsigned int, unsigned int, unsigned int) { return nullptr; }
void noStatsText(CCNode*, const char*) {}

// Defaults to char-map labels. setStatsLabelFactory replaces these members but never leaves either
// one null.
CCStatsLabelFactory statsLabelFactory = {CCLabelAtlas::createStatsLabel, CCLabelAtlas::setStatsText};

CCDisplayLinkDirector* sharedDirector = nullptr;

}  // namespace

CCDirector* CCDirector::sharedDirector() {
    // Created lazily on the first call; the destructor clears this pointer again when it destroys
    // this instance.
    if (!::engine::sharedDirector) {
        ::engine::sharedDirector = new CCDisplayLinkDirector();
        ::engine::sharedDirector->init();
    }
    return ::engine::sharedDirector;
}

CCDirector::CCDirector() = default;

CCDirector::~CCDirector() {
    releaseStatsLabels();
    CC_SAFE_RELEASE_NULL(m_pRunningScene);
    CC_SAFE_RELEASE_NULL(m_pNotificationNode);
    CC_SAFE_RELEASE_NULL(m_pobScenesStack);
    // Nodes still scheduled or running actions are let go, and new nodes get services of their own.
    CCEngineServices::purge();
    CC_SAFE_RELEASE_NULL(m_pScheduler);
    CC_SAFE_RELEASE_NULL(m_pActionManager);
    CC_SAFE_RELEASE_NULL(m_pTouchDispatcher);
    CC_SAFE_RELEASE_NULL(m_pKeypadDispatcher);
    CC_SAFE_DELETE(m_pAccelerometer);
    // What the last frames autoreleased goes now, then the pools themselves.
    if (CCPoolManager* pools = CCPoolManager::existingPoolManager())
        pools->pop();
    // The pool pushed in init is popped above before the manager itself is purged.
    CCPoolManager::purgePoolManager();
    if (::engine::sharedDirector == this)
        ::engine::sharedDirector = nullptr;
}

bool CCDirector::init() {
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pNotificationNode = nullptr;
    // The interval is 1/60 s by default; the old value is the one that resume restores.
    m_dAnimationInterval = m_dOldAnimationInterval = 1.0 / 60;
    m_pobScenesStack = new CCArray();
    m_pobScenesStack->init();
    m_eProjection = kCCDirectorProjectionDefault;
    m_pProjectionDelegate = nullptr;
    m_fAccumDt = m_fFrameRate = 0;
    m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
    m_uTotalFrames = m_uFrames = 0;
    // The owned system clock is the fallback that setClock returns to when given null.
    m_pSystemClock.reset(new platform::MonotonicClock());
    m_pClock = m_pSystemClock.get();
    // Sets the start time here so that the first delta measures from init rather than from zero.
    m_dLastUpdate = m_pClock->now();
    m_bPaused = false;
    m_bPurgeDirecotorInNextLoop = false;
    m_obWinSizeInPixels = m_obWinSizeInPoints = CCSize(0, 0);
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;
    CCApplication* application = CCApplication::sharedApplication();
    // Reads the platform here, and reads it again in setOpenGLView once a view exists.
    m_fIPadScaleFactor = application && application->getTargetPlatform() == kTargetIpad ? 2.0f : 1.0f;
    CCFileUtils::setIPadScaleFactor(m_fIPadScaleFactor);

    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // Hooks the action manager to the scheduler, so it updates each frame that the scheduler runs.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    // Nodes take their scheduler and action manager from the engine services.
    CCEngineServices::setSharedScheduler(m_pScheduler);
    CCEngineServices::setSharedActionManager(m_pActionManager);
    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();

    // Gives objects autoreleased before the first frame a pool; mainLoop drains it after each
    // frame.
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

void CCDirector::setScheduler(CCScheduler* scheduler) {
    // Passing the current scheduler again does nothing. Retaining before releasing also keeps a
    // shared object alive.
    if (scheduler == m_pScheduler)
        return;
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
    // Updates the engine services too, so nodes created from now on pick up the new scheduler.
    CCEngineServices::setSharedScheduler(scheduler);
}

void CCDirector::setActionManager(CCActionManager* manager) {
    if (manager == m_pActionManager)
        return;
    CC_SAFE_RETAIN(manager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = manager;
    CCEngineServices::setSharedActionManager(manager);
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* dispatcher) {
    if (dispatcher == m_pTouchDispatcher)
        return;
    CC_SAFE_RETAIN(dispatcher);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = dispatcher;
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* dispatcher) {
    // Retains before it releases, so passing the current dispatcher again keeps it alive.
    CC_SAFE_RETAIN(dispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = dispatcher;
}

void CCDirector::setAccelerometer(CCAccelerometer* accelerometer) {
    // The accelerometer is owned outright and deleted rather than released. The director takes
    // ownership of the new pointer.
    if (accelerometer != m_pAccelerometer) {
        CC_SAFE_DELETE(m_pAccelerometer);
        m_pAccelerometer = accelerometer;
    }
}

void CCDirector::setNotificationNode(CCNode* node) {
    // Retains the new node before releasing the old one, so setting the same node twice is
    // harmless.
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(m_pNotificationNode);
    m_pNotificationNode = node;
}

unsigned int CCDirector::getSceneCount() const { return m_pobScenesStack ? m_pobScenesStack->count() : 0; }

void CCDirector::setClock(platform::Clock* clock) {
    // Resets the last-update time from the new clock, so the next delta never mixes readings from
    // two clocks.
    m_pClock = clock ? clock : m_pSystemClock.get();
    m_dLastUpdate = m_pClock->now();
}

void CCDirector::setStatsLabelFactory(const CCStatsLabelFactory& factory) {
    // A null member becomes a no-op, so showStats and createStatsLabel can call through the
    // factory without checks.
    statsLabelFactory.create = factory.create ? factory.create : noStatsLabel;
    statsLabelFactory.setString = factory.setString ? factory.setString : noStatsText;
}

// Frame

void CCDirector::calculateDeltaTime() {
    const double now = m_pClock->now();
    // Set through setNextDeltaTimeZero; this yields exactly one zero-length frame, and the flag
    // then clears itself.
    if (m_bNextDeltaTimeZero) {
        m_fDeltaTime = 0;
        m_bNextDeltaTimeZero = false;
    } else {
        m_fDeltaTime = static_cast<float>(now - m_dLastUpdate);
        // If the clock reads earlier than the last update, the delta is clamped to 0 so the
        // scheduler never runs with negative time.
        if (m_fDeltaTime < 0)
            m_fDeltaTime = 0;
    }
    m_dLastUpdate = now;
}

void CCDirector::drawScene() {
    calculateDeltaTime();
    // While paused, the scheduler gets no time, but audio is still ticked.
    if (!m_bPaused)
        m_pScheduler->update(m_fDeltaTime);
    audio::tick(m_fDeltaTime);

    // Without a view there is no GL context to draw into.
    if (m_pobOpenGLView)
        glClear(m_bDepthTest ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    // The scene is switched after the scheduler update and before the visit, so a new scene is
    // drawn in the same frame it becomes current.
    if (m_pNextScene)
        setNextScene();

    matrixStackPush();
    if (m_pRunningScene)
        m_pRunningScene->visit();
    if (m_pNotificationNode)
        m_pNotificationNode->visit();
    if (m_bDisplayStats)
        showStats();
    matrixStackPop();
    // Counts every frame drawn, whether or not statistics are shown.
    ++m_uTotalFrames;

    if (m_pobOpenGLView)
        m_pobOpenGLView->swapBuffers();
    // Measured after the swap, so the seconds per frame include presenting.
    if (m_bDisplayStats)
        calculateMPF();
}

// m_dLastUpdate was set at the start of the frame, so this is the time the frame took: update,
// draw and swap.
void CCDirector::calculateMPF() { m_fSecondsPerFrame = static_cast<float>(m_pClock->now() - m_dLastUpdate); }

void CCDirector::setNextScene() {
    // Read before the running scene is replaced.
    const bool runningIsTransition = m_pRunningScene && m_pRunningScene->isTransitionScene();
    // When the next scene is a transition, the running scene gets no onExit or cleanup here.
    if (!m_pNextScene->isTransitionScene() && m_pRunningScene) {
        m_pRunningScene->onExit();
        // pushScene clears this flag so that a scene left on the stack survives; popScene and
        // replaceScene set it.
        if (m_bSendCleanupToScene)
            m_pRunningScene->cleanup();
    }
    CC_SAFE_RELEASE(m_pRunningScene);
    m_pRunningScene = m_pNextScene;
    m_pNextScene->retain();
    m_pNextScene = nullptr;
    // When leaving a transition, the new scene gets no onEnter calls here.
    if (!runningIsTransition) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::showStats() {
    // Made when first shown: their picture and program would otherwise cost every launch.
    if (m_bDisplayStats && !m_bStatsLabelsMade)
        createStatsLabel();
    ++m_uFrames;
    m_fAccumDt += m_fDeltaTime;
    if (m_bDisplayStats && m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        // The labels refresh about every 0.1 s. For example, 7 frames over 0.116 s give 7 / 0.116
        // ≈ 60.3 fps.
        if (m_fAccumDt > 0.1f) {
            std::snprintf(m_pszFPS, sizeof(m_pszFPS), "%.3f", m_fSecondsPerFrame);
            statsLabelFactory.setString(m_pSPFLabel, m_pszFPS);
            m_fFrameRate = m_uFrames / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0;
            std::snprintf(m_pszFPS, sizeof(m_pszFPS), "%.1f", m_fFrameRate);
            statsLabelFactory.setString(m_pFPSLabel, m_pszFPS);
            // Taking the count modulo 10000 keeps it to at most four digits, which fits the
            // 10-byte buffer.
            std::snprintf(m_pszFPS, sizeof(m_pszFPS), "%4u", g_uNumberOfDraws % 10000);
            statsLabelFactory.setString(m_pDrawsLabel, m_pszFPS);
        }
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    // Reset every frame, whether stats are on or off, so the next frame counts only its own draws;
    // the labels' own draws from this frame are discarded too.
    g_uNumberOfDraws = 0;
}

void CCDirector::releaseStatsLabels() {
    m_bStatsLabelsMade = false;
    CC_SAFE_RELEASE_NULL(m_pFPSLabel);
    CC_SAFE_RELEASE_NULL(m_pSPFLabel);
    CC_SAFE_RELEASE_NULL(m_pDrawsLabel);
}

void CCDirector::createStatsLabel() {
    const bool remake = m_pFPSLabel && m_pSPFLabel;
    // When labels are being made again, the old char-map texture is found through the first label.
    auto* textured = remake ? dynamic_cast<CCTextureProtocol*>(m_pFPSLabel) : nullptr;
    CCTexture2D* oldTexture = textured ? textured->getTexture() : nullptr;
    // The extra retain keeps the texture alive through releaseStatsLabels, so it can still be
    // removed from the cache below.
    CC_SAFE_RETAIN(oldTexture);
    releaseStatsLabels();
    if (remake) {
        // The old picture may be of another scale: it is loaded afresh.
        if (oldTexture)
            CCTextureCache::sharedTextureCache()->removeTexture(oldTexture);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    CC_SAFE_RELEASE(oldTexture);
    m_bStatsLabelsMade = true;
    // The factory gives autoreleased labels (or null until char-map labels exist).
    m_pFPSLabel = statsLabelFactory.create("00.0", "fps_images.png", 12, 32, '.');
    m_pSPFLabel = statsLabelFactory.create("0.000", "fps_images.png", 12, 32, '.');
    m_pDrawsLabel = statsLabelFactory.create("000", "fps_images.png", 12, 32, '.');
    CC_SAFE_RETAIN(m_pFPSLabel);
    CC_SAFE_RETAIN(m_pSPFLabel);
    CC_SAFE_RETAIN(m_pDrawsLabel);
    // The labels stack 17 points apart at the left edge: fps at 0, seconds per frame at 17, draws
    // at 34.
    if (m_pDrawsLabel)
        m_pDrawsLabel->setPosition(0, 34);
    if (m_pSPFLabel)
        m_pSPFLabel->setPosition(0, 17);
    if (m_pFPSLabel)
        m_pFPSLabel->setPosition(0, 0);
}

// View and projection

void CCDirector::setOpenGLView(CCEGLView* view) {
    if (view == m_pobOpenGLView)
        return;
    // The shared view is a process-wide object, so it is never deleted here.
    m_pobOpenGLView = view;
    // Pixels are points times the content scale. With no view, both sizes fall back to 0 × 0.
    m_obWinSizeInPoints = view ? view->getSize() : CCSize(0, 0);
    m_obWinSizeInPixels = CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                                 m_obWinSizeInPoints.height * m_fContentScaleFactor);
    if (!view)
        return;
    // The device profile is final once a view exists, so the pad factor is read again here.
    CCApplication* application = CCApplication::sharedApplication();
    m_fIPadScaleFactor = application && application->getTargetPlatform() == kTargetIpad ? 2.0f : 1.0f;
    CCFileUtils::setIPadScaleFactor(m_fIPadScaleFactor);
    // The context's limits are read (and logged) as soon as there is one.
    CCConfiguration::sharedConfiguration();
    // Made again, for this view's scale, when next shown.
    m_bStatsLabelsMade = false;
    // This sets blending, depth and projection for the new view's size; computeScreenMetrics then
    // reads the sizes set above.
    setGLDefaultValues();
    // A scale chosen before the view existed is applied now, if the view allows it.
    if (m_fContentScaleFactor != 1.0f && view->canSetContentScaleFactor()) {
        view->setContentScaleFactor(m_fContentScaleFactor);
        m_bIsContentScaleSupported = true;
    }
    view->setTouchDelegate(m_pTouchDispatcher);
    m_pTouchDispatcher->setDispatchEvents(true);
    computeScreenMetrics();
}

void CCDirector::computeScreenMetrics() {
    // Ratios of the pixel size to a 320 × 480 design. For 768 × 1024 pixels, w = 2.4 and h ≈
    // 2.133, so the scale factor is 2.133, the max is 2.4, and the width ratio is the larger.
    const float h = m_obWinSizeInPixels.height / 480.0f;
    const float w = m_obWinSizeInPixels.width / 320.0f;
    m_fScreenScaleFactor = w < h ? w : h;
    m_fScreenScaleFactorMax = w < h ? h : w;
    // The flag is only ever set true here.
    if (w > h)
        m_bWidthRatioLarger = true;
    // With a pad factor of 2 in the example above, m ≈ 1.067. For a 1024-point height, the inset
    // is t = 1024 × 0.067 / 2 ≈ 34, so the bottom is about 34 and the top about 990.
    const float m = m_fScreenScaleFactor / m_fIPadScaleFactor;
    const float height = m_obWinSizeInPoints.height;
    const float width = m_obWinSizeInPoints.width;
    // At an exact ratio of 1, the screen bounds are the whole window in points.
    if (m == 1.0f) {
        m_fScreenTop = height;
        m_fScreenBottom = 0;
        m_fScreenLeft = 0;
        m_fScreenRight = width;
    } else {
        const float t = height * (m - 1.0f) * 0.5f;
        m_fScreenBottom = t;
        m_fScreenTop = height - t;
        const float v = width * (m - 1.0f) * 0.5f;
        m_fScreenLeft = v;
        m_fScreenRight = width - v;
    }
}

void CCDirector::reshapeProjection() {
    if (!m_pobOpenGLView)
        return;
    // Re-reads the view size, for instance after the view was resized, and rebuilds the projection
    // for the stored mode.
    m_obWinSizeInPoints = m_pobOpenGLView->getSize();
    m_obWinSizeInPixels = CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                                 m_obWinSizeInPoints.height * m_fContentScaleFactor);
    setProjection(m_eProjection);
}

void CCDirector::setProjection(ccDirectorProjection projection) {
    const CCSize size = m_obWinSizeInPixels;
    const CCSize sizePoint = m_obWinSizeInPoints;
    if (m_pobOpenGLView)
        m_pobOpenGLView->setViewPortInPoints(0, 0, sizePoint.width, sizePoint.height);

    switch (projection) {
    case kCCDirectorProjection2D: {
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        Mat4 ortho;
        // The orthographic volume spans the window in points, from 0 to pixels / scale, with depth
        // from −1024 to 1024.
        mat4Orthographic(&ortho, 0, size.width / m_fContentScaleFactor, 0, size.height / m_fContentScaleFactor, -1024,
                         1024);
        matrixStackMultiply(&ortho);
        matrixStackMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        break;
    }
    case kCCDirectorProjection3D: {
        // For a 480-pixel height at scale 1, zEye = 480 / 1.1566 ≈ 415. The far plane is twice
        // that distance.
        const float zEye = size.height / 1.1566f / m_fContentScaleFactor;
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        Mat4 perspective;
        // A zero height would make the aspect divide by zero, so the projection is then left as
        // the identity.
        if (size.height > 0 && mat4Perspective(&perspective, 60, size.width / size.height, 0.1f, zEye * 2))
            matrixStackMultiply(&perspective);
        matrixStackMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        Vec3 eye, centre, up;
        // The eye sits over the centre of the window, looking straight down the z axis at it.
        vec3Fill(&eye, sizePoint.width / 2, sizePoint.height / 2, zEye);
        vec3Fill(&centre, sizePoint.width / 2, sizePoint.height / 2, 0);
        vec3Fill(&up, 0, 1, 0);
        Mat4 lookAt;
        mat4LookAt(&lookAt, &eye, &centre, &up);
        matrixStackMultiply(&lookAt);
        break;
    }
    case kCCDirectorProjectionCustom:
        // With no delegate, the custom mode leaves the matrices as they were.
        if (m_pProjectionDelegate)
            m_pProjectionDelegate->updateProjection();
        break;
    }
    m_eProjection = projection;
    // Marks the projection matrix dirty after every change of mode or size.
    ccSetProjectionMatrixDirty();
}

void CCDirector::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setAlphaBlending(bool on) {
    if (on) {
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ccGLEnable(CC_GL_BLEND);
    } else {
        ccGLEnable(0);
    }
}

void CCDirector::setDepthTest(bool on) {
    if (on) {
        glClearDepthf(1.0f);
        // Frames drawn with the test off left the depth buffer uncleared; this frame may be one.
        if (!m_bDepthTest)
            glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    m_bDepthTest = on;
}

// For a 480-point window, the view point y = 100 becomes the GL point y = 380.
CCPoint CCDirector::convertToGL(const CCPoint& point) { return CCPoint(point.x, m_obWinSizeInPoints.height - point.y); }

void CCDirector::setContentScaleFactor(float scaleFactor) {
    // An unchanged scale returns early, skipping the projection rebuild.
    if (scaleFactor == m_fContentScaleFactor)
        return;
    m_fContentScaleFactor = scaleFactor;
    // File lookup picks "-hd" files by these factors.
    CCFileUtils::setContentScaleFactor(scaleFactor);
    // For example, 320 × 480 points at scale 2 give 640 × 960 pixels.
    m_obWinSizeInPixels = CCSize(m_obWinSizeInPoints.width * scaleFactor, m_obWinSizeInPoints.height * scaleFactor);
    if (m_pobOpenGLView && m_pobOpenGLView->canSetContentScaleFactor()) {
        m_pobOpenGLView->setContentScaleFactor(scaleFactor);
        m_bIsContentScaleSupported = true;
    }
    setProjection(m_eProjection);
}

bool CCDirector::enableRetinaDisplay(bool enabled) {
    // Enabling when already at 2 reports success. Disabling when already at 1 reports false.
    if (enabled && m_fContentScaleFactor == 2.0f)
        return true;
    if (!enabled && m_fContentScaleFactor == 1.0f)
        return false;
    if (!m_pobOpenGLView || !m_pobOpenGLView->canSetContentScaleFactor())
        return false;
    // A screen whose main scale is 1 cannot show the doubled content.
    if (m_pobOpenGLView->getMainScreenScale() == 1.0f)
        return false;
    setContentScaleFactor(enabled ? 2.0f : 1.0f);
    // The labels are made again at the new scale when they are next shown.
    m_bStatsLabelsMade = false;
    return true;
}

// Scenes

void CCDirector::runWithScene(CCScene* scene) {
    CCAssert(scene, "runWithScene needs a scene");
    CCAssert(!m_pRunningScene, "runWithScene while a scene runs; use replaceScene");
    // The first scene is pushed onto the stack, not replaced, so it gets no cleanup.
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    m_pNextScene = scene;
    startAnimation();
}

void CCDirector::pushScene(CCScene* scene) {
    CCAssert(scene, "pushScene needs a scene");
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    m_pNextScene = scene;
}

void CCDirector::popScene() {
    CCAssert(m_pRunningScene, "popScene needs a running scene");
    // The top scene is removed, and popping the last one ends the director instead of queuing a
    // scene.
    m_pobScenesStack->removeObjectAtIndex(m_pobScenesStack->count() - 1, true);
    const unsigned int count = m_pobScenesStack->count();
    if (count == 0) {
        end();
        return;
    }
    m_bSendCleanupToScene = true;
    // The scene now on top of the stack runs from the next frame.
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(count - 1));
}

void CCDirector::replaceScene(CCScene* scene) {
    CCAssert(scene, "replaceScene needs a scene");
    CCAssert(m_pobScenesStack->count() > 0, "replaceScene needs a scene on the stack; use runWithScene");
    m_bSendCleanupToScene = true;
    // The top entry is swapped in place, so the stack depth stays the same.
    m_pobScenesStack->replaceObjectAtIndex(m_pobScenesStack->count() - 1, scene);
    m_pNextScene = scene;
    // The scene delegate is not told about transition scenes.
    if (!scene->isTransitionScene())
        notifySceneDelegate(scene);
}

void CCDirector::notifySceneDelegate(CCScene* scene) {
    if (m_pSceneDelegate)
        m_pSceneDelegate->willSwitchToScene(scene);
}

// The purge is deferred to the next mainLoop call, so ending from inside a frame never tears down
// the scene being drawn.
void CCDirector::end() { m_bPurgeDirecotorInNextLoop = true; }

void CCDirector::pause() {
    if (m_bPaused)
        return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    // While paused, frames come at 4 per second, with the previous interval saved for resume.
    setAnimationInterval(1.0 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused)
        return;
    setAnimationInterval(m_dOldAnimationInterval);
    // Restarting the timer here keeps the paused span out of the next delta.
    m_dLastUpdate = m_pClock->now();
    m_bPaused = false;
    m_fDeltaTime = 0;
}

void CCDirector::purgeCachedData() {
    CCLabelBMFont::purgeCachedData();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void CCDirector::purgeDirector() {
    // Touch delegates are removed first, so no touch reaches a scene that is being torn down.
    m_pTouchDispatcher->removeAllDelegates();
    if (m_pRunningScene) {
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    // The scene stack is emptied after the running scene has exited and been released.
    m_pobScenesStack->removeAllObjects();
    stopAnimation();
    releaseStatsLabels();

    // Caches are purged after the scenes and labels that use them have been released.
    CCLabelBMFont::purgeCachedData();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    ccDrawFree();  // the primitives hold a program from the cache just purged
    CCFileUtils::purgeSharedFileUtils();
    CCConfiguration::purgeConfiguration();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    // The GL state cache is cleared because its recorded state no longer matches the context after
    // these purges.
    ccGLInvalidateStateCache();

    if (m_pobOpenGLView)
        m_pobOpenGLView->end();
    m_pobOpenGLView = nullptr;
}

// Display link

void CCDisplayLinkDirector::startAnimation() {
    // Restarting the timer means the first frame after a stop does not count the stopped time.
    m_dLastUpdate = m_pClock->now();
    m_bInvalid = false;
    // The interval goes to the application when one exists, and otherwise to the director caller.
    if (CCApplication* application = CCApplication::sharedApplication())
        application->setAnimationInterval(m_dAnimationInterval);
    else
        CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(m_dAnimationInterval);
}

void CCDisplayLinkDirector::stopAnimation() { m_bInvalid = true; }

void CCDisplayLinkDirector::setAnimationInterval(double interval) {
    m_dAnimationInterval = interval;
    // While stopped, the interval is only stored, and it takes effect at the next startAnimation.
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::mainLoop() {
    // The flag is cleared before purging, so the purge runs only once per end().
    if (m_bPurgeDirecotorInNextLoop) {
        m_bPurgeDirecotorInNextLoop = false;
        purgeDirector();
    } else if (!m_bInvalid) {
        drawScene();
        // Objects autoreleased during this frame are drained here, after the frame has been drawn
        // and presented.
        CCPoolManager::sharedPoolManager()->pop();
    }
}

}  // namespace engine
