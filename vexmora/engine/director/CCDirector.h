#pragma once
// Runs the engine: owns the scheduler, action manager, input dispatchers and accelerometer front,
// holds the GL view, window size, projection and content scale, keeps the scene stack and
// switches scenes between frames, and once per display-link frame ticks, draws and drains the
// autorelease pool. Also gives the screen metrics that relate the window to a 320 x 480 design.
#include "CCGeometry.h"
#include "CCObject.h"
#include "platform/Clock.h"

#include <memory>

namespace engine {

class CCAccelerometer;
class CCActionManager;
class CCArray;
class CCEGLView;
class CCKeypadDispatcher;
class CCNode;
class CCScene;
class CCSceneDelegate;
class CCScheduler;
class CCTouchDispatcher;

enum ccDirectorProjection {
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
    kCCDirectorProjectionCustom = 2,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

// Sets up a custom projection.
class CCDirectorDelegate {
public:
    virtual ~CCDirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

// Makes the statistics labels (char-map labels over "fps_images.png"). Until labels exist the
// factory gives null and no statistics are drawn.
struct CCStatsLabelFactory {
    CCNode* (*create)(const char* text, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                      unsigned int startChar);
    void (*setString)(CCNode* label, const char* text);
};

class CCDirector : public CCObject {
public:
    static CCDirector* sharedDirector();

    CCDirector();
    ~CCDirector() override;
    virtual bool init();

    // The display link.
    virtual void setAnimationInterval(double interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    virtual void setActionManager(CCActionManager* manager);
    virtual CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    virtual void setTouchDispatcher(CCTouchDispatcher* dispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
    virtual void setKeypadDispatcher(CCKeypadDispatcher* dispatcher);
    virtual CCAccelerometer* getAccelerometer() { return m_pAccelerometer; }
    virtual void setAccelerometer(CCAccelerometer* accelerometer);
    virtual CCSceneDelegate* getSceneDelegate() { return m_pSceneDelegate; }
    virtual void setSceneDelegate(CCSceneDelegate* delegate) { m_pSceneDelegate = delegate; }

    CCScene* getRunningScene() { return m_pRunningScene; }
    double getAnimationInterval() const { return m_dAnimationInterval; }
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool display) { m_bDisplayStats = display; }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }
    float getDeltaTime() const { return m_fDeltaTime; }
    bool isNextDeltaTimeZero() const { return m_bNextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool zero) { m_bNextDeltaTimeZero = zero; }
    bool isPaused() const { return m_bPaused; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    CCNode* getNotificationNode() { return m_pNotificationNode; }
    void setNotificationNode(CCNode* node);
    CCDirectorDelegate* getDelegate() const { return m_pProjectionDelegate; }
    void setDelegate(CCDirectorDelegate* delegate) { m_pProjectionDelegate = delegate; }
    unsigned int getSceneCount() const;

    CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
    void setOpenGLView(CCEGLView* view);
    ccDirectorProjection getProjection() const { return m_eProjection; }
    void setProjection(ccDirectorProjection projection);
    void reshapeProjection();
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);

    // View point (top-left origin) to GL point (bottom-left origin).
    CCPoint convertToGL(const CCPoint& point);
    CCSize getWinSize() { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() { return m_obWinSizeInPixels; }
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);
    bool enableRetinaDisplay(bool enabled);

    // Scene changes take effect at the next frame.
    void runWithScene(CCScene* scene);
    void pushScene(CCScene* scene);
    // Popping the last scene ends the director.
    void popScene();
    void replaceScene(CCScene* scene);
    void notifySceneDelegate(CCScene* scene);

    void end();
    void pause();
    void resume();
    void drawScene();
    // On a memory warning: bitmap fonts are parsed again when next used.
    void purgeCachedData();
    // Leaves every scene, stops the animation and frees the caches and the view.
    void purgeDirector();

    // Screen metrics.
    float getScreenScaleFactor() const { return m_fScreenScaleFactor / m_fIPadScaleFactor; }
    float getScreenScaleFactorMax() const { return m_fScreenScaleFactorMax / m_fIPadScaleFactor; }
    float getScreenScaleFactorW() const {
        return (m_bWidthRatioLarger ? m_fScreenScaleFactorMax : m_fScreenScaleFactor) / m_fIPadScaleFactor;
    }
    float getScreenTop() const { return m_fScreenTop; }
    float getScreenBottom() const { return m_fScreenBottom; }
    float getScreenLeft() const { return m_fScreenLeft; }
    float getScreenRight() const { return m_fScreenRight; }
    float getIPadScaleFactor() const { return m_fIPadScaleFactor; }

    // The wall clock frames are timed with (not owned); null goes back to the system clock.
    void setClock(platform::Clock* clock);
    platform::Clock* getClock() const { return m_pClock; }
    static void setStatsLabelFactory(const CCStatsLabelFactory& factory);

protected:
    void calculateDeltaTime();
    void setNextScene();
    void showStats();
    void createStatsLabel();
    void calculateMPF();
    void computeScreenMetrics();
    void releaseStatsLabels();

    float m_fScreenScaleFactor = 0;
    float m_fScreenScaleFactorMax = 0;
    bool m_bWidthRatioLarger = false;
    float m_fScreenTop = 0, m_fScreenBottom = 0, m_fScreenLeft = 0, m_fScreenRight = 0;
    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    CCTouchDispatcher* m_pTouchDispatcher = nullptr;
    CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;
    CCAccelerometer* m_pAccelerometer = nullptr;
    bool m_bPurgeDirecotorInNextLoop = false;
    CCEGLView* m_pobOpenGLView = nullptr;
    double m_dAnimationInterval = 1.0 / 60;
    double m_dOldAnimationInterval = 1.0 / 60;
    bool m_bDisplayStats = false;
    bool m_bStatsLabelsMade = false;  // made (or tried) since the last release
    float m_fAccumDt = 0;
    float m_fFrameRate = 0;
    CCNode* m_pFPSLabel = nullptr;
    CCNode* m_pSPFLabel = nullptr;
    CCNode* m_pDrawsLabel = nullptr;
    bool m_bPaused = false;
    // Depth is neither tested nor written while the test is off, so only then may its clear be left out.
    bool m_bDepthTest = false;
    unsigned int m_uTotalFrames = 0;
    unsigned int m_uFrames = 0;
    float m_fSecondsPerFrame = 0;
    CCScene* m_pRunningScene = nullptr;
    CCScene* m_pNextScene = nullptr;
    bool m_bSendCleanupToScene = false;
    CCArray* m_pobScenesStack = nullptr;
    double m_dLastUpdate = 0;
    float m_fDeltaTime = 0;
    bool m_bNextDeltaTimeZero = false;
    ccDirectorProjection m_eProjection = kCCDirectorProjectionDefault;
    CCSize m_obWinSizeInPoints;
    CCSize m_obWinSizeInPixels;
    float m_fContentScaleFactor = 1;
    char m_pszFPS[10] = {};
    CCNode* m_pNotificationNode = nullptr;
    CCDirectorDelegate* m_pProjectionDelegate = nullptr;
    bool m_bIsContentScaleSupported = false;
    float m_fIPadScaleFactor = 1;
    CCSceneDelegate* m_pSceneDelegate = nullptr;
    std::unique_ptr<platform::MonotonicClock> m_pSystemClock;
    platform::Clock* m_pClock = nullptr;
};

// The director of this system: frames come from the display link (CCDirectorCaller).
class CCDisplayLinkDirector : public CCDirector {
public:
    void setAnimationInterval(double interval) override;
    void stopAnimation() override;
    void startAnimation() override;
    // One display-link frame: purge when asked, else draw and drain the autorelease pool.
    void mainLoop() override;
    bool isInvalid() const { return m_bInvalid; }

private:
    bool m_bInvalid = false;
};

}  // namespace engine
