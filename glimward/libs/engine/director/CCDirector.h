#pragma once
// The one director: owns the running scene, the scene stack, the frame clock and the GL view, and
// answers every node's questions about the window. Scene changes take effect at the start of the
// next frame. This base keeps the platform-neutral state; CCDirectorIOS draws the frames and its
// subclasses are the frame drivers.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace platform {
class Clock;
}

namespace glimward {

class CCLabelAtlas;
class CCNode;
class CCScene;
class EAGLView;

class CCProjectionProtocol {
public:
    virtual ~CCProjectionProtocol() = default;
    virtual void updateProjection() = 0;
};

enum ccDirectorProjection { kCCDirectorProjection2D = 0, kCCDirectorProjection3D = 1, kCCDirectorProjectionCustom = 2 };

enum ccDirectorType {
    kCCDirectorTypeNSTimer = 0,
    kCCDirectorTypeMainLoop = 1,
    kCCDirectorTypeThreadMainLoop = 2,
    kCCDirectorTypeDisplayLink = 3,
};

class CCDirector : public NSObject {
public:
    // Made on first use (a CCDirectorTimer unless setDirectorType chose another driver).
    static CCDirector* sharedDirector();
    // Makes the director of the type (0 timer, 1 fast, 2 threaded, 3 display link); true. The display
    // link needs a system of version 3.1 or later: on an older one nothing is made and false answered.
    // An existing director stays, whatever its type.
    static bool setDirectorType(int type);
    // Destroys the director (process exit and tests); the next sharedDirector makes a new one.
    static void purgeSharedDirector();
    // The director if one was made; never makes one (for clean-up that may run after a purge).
    static CCDirector* existingDirector();
    ~CCDirector() override;
    bool init() override;

    CCScene* runningScene() const { return runningScene_; }
    double animationInterval() const { return animationInterval_; }
    virtual void setAnimationInterval(double interval) { animationInterval_ = interval; }
    bool displayFPS() const { return displayFPS_; }
    void setDisplayFPS(bool display) { displayFPS_ = display; }
    EAGLView* openGLView() const { return openGLView_; }
    virtual void setOpenGLView(EAGLView* view);
    bool nextDeltaTimeZero() const { return nextDeltaTimeZero_; }
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
    bool isPaused() const { return isPaused_; }
    int projection() const { return projection_; }
    // The scene is laid out on the portrait surface and drawn straight into the (landscape) window:
    // projections start from the window's turn, and surface rectangles become the window's.
    bool surfaceTurned() const;
    void loadSurfaceTurn() const;
    void loadSurfaceTurnInverse() const;
    void setSurfaceViewport(int x, int y, int width, int height) const;
    void setSurfaceScissor(int x, int y, int width, int height) const;
    virtual void setProjection(int projection) { projection_ = projection; }
    unsigned totalFrames() const { return totalFrames_; }
    bool sendCleanupToScene() const { return sendCleanupToScene_; }
    CCNode* notificationNode() const { return notificationNode_; }
    void setNotificationNode(CCNode* node);
    CCProjectionProtocol* projectionDelegate() const { return projectionDelegate_; }
    // Not owned: the delegate must outlive its use.
    void setProjectionDelegate(CCProjectionProtocol* delegate) { projectionDelegate_ = delegate; }
    float lastFps() const { return lastFps_; }
    // The thread the director draws on; no thread until a driver's director records it.
    std::thread::id runningThread() const { return runningThread_; }
    float deltaTime() const { return dt_; }
    const std::vector<CCScene*>& scenesStack() const { return scenesStack_; }
    // The frame clock; null goes back to the director's own monotonic clock. Not owned.
    void setClock(platform::Clock* clock);
    platform::Clock* clock() const { return clock_; }

    void runWithScene(CCScene* scene);
    void pushScene(CCScene* scene);
    void replaceScene(CCScene* scene);
    void popScene();
    virtual void end();
    // Frees what can be made again: the textures only the texture cache holds.
    void purgeCachedData();
    void pause();
    void resume();

    void calculateDeltaTime();
    void setNextScene();
    virtual void drawScene() {}
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    virtual void reshapeProjection(CGSize size);
    float getZEye() const;

    virtual CGSize winSize() const { return winSizeInPoints_; }
    virtual CGSize winSizeInPixels() const { return winSizeInPixels_; }
    CGSize displaySizeInPixels() const { return winSizeInPixels_; }
    virtual CGPoint convertToGL(CGPoint) const { return CGPoint{0, 0}; }
    virtual CGPoint convertToUI(CGPoint) const { return CGPoint{0, 0}; }

    virtual void startAnimation() {}
    virtual void stopAnimation() {}
    void showFPS();

protected:
    CCDirector();
    // The clock reading that the next delta time counts from.
    void resetLastUpdate();
    // A pop that emptied the stack ends the director at the start of the next frame.
    bool takePendingEnd();

    EAGLView* openGLView_ = nullptr;
    double animationInterval_ = 1.0 / 60;
    double oldAnimationInterval_ = 1.0 / 60;
    bool displayFPS_ = false;
    unsigned frames_ = 0;
    unsigned totalFrames_ = 0;
    float accumDt_ = 0;
    float frameRate_ = 0;
    CCLabelAtlas* FPSLabel_ = nullptr;
    // Read by the threaded driver's worker.
    std::atomic<bool> isPaused_{false};
    CCScene* runningScene_ = nullptr;
    CCNode* notificationNode_ = nullptr;
    CCScene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;
    std::vector<CCScene*> scenesStack_;
    double lastUpdate_ = 0;
    float dt_ = 0;
    bool nextDeltaTimeZero_ = false;
    int projection_ = kCCDirectorProjection3D;
    CCProjectionProtocol* projectionDelegate_ = nullptr;
    CGSize winSizeInPoints_{0, 0};
    CGSize winSizeInPixels_{0, 0};
    std::thread::id runningThread_;
    float lastFps_ = 0;
    bool endPending_ = false;
    platform::Clock* clock_ = nullptr;
    std::unique_ptr<platform::Clock> ownClock_;
};

}  // namespace glimward
