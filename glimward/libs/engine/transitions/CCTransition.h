#pragma once
// Scene transitions: a temporary scene the director runs between two scenes. It holds the
// outgoing scene (running when it was made) and the incoming one, draws both while its kind's
// actions move them, and when those end hands the incoming scene to the director with a second
// replaceScene at the next scheduler pass. Touches are ignored from the moment a transition is
// made until it hands over; with several transitions made and not handed over, until the last
// of them has handed over or been destroyed.
#include "nodes/CCScene.h"
#include "base/ccCreate.h"
#include "base/ccTypes.h"

namespace glimward {

class CCActionInterval;

// Tag of the fade transition's colour layer.
constexpr int kSceneFade = static_cast<int>(0xFADEFADE);

// Orientations of the flip kinds (their meaning per kind: left/right or up/down over).
enum tOrientation {
    kOrientationLeftOver = 0,
    kOrientationRightOver = 1,
    kOrientationUpOver = 0,
    kOrientationDownOver = 1,
};

// Kinds that soften their main action wrap it with this.
class CCTransitionEaseScene {
public:
    virtual ~CCTransitionEaseScene() = default;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) = 0;
};

class CCTransitionScene : public CCScene {
public:
    // An autoreleased T made by its initWithDuration(duration, scene); the kind is always named
    // (transitionWithDuration<CCTransitionFade>), so that a kind's name cannot make a plain base.
    template <class T>
    static T* transitionWithDuration(float duration, CCScene* scene) {
        T* transition = new T();
        return ccAutoreleased(transition, transition->initWithDuration(duration, scene));
    }

    ~CCTransitionScene() override;
    // Stops on a null scene or on the running scene itself; turns touch dispatch off.
    virtual bool initWithDuration(float duration, CCScene* scene);
    // Sets the drawing order: the base draws the incoming scene over the outgoing one.
    virtual void sceneOrder();
    void draw() override;
    // Resets both scenes and schedules the hand-over.
    virtual void finish();
    // The scheduled hand-over: the director replaces this transition with the incoming scene.
    virtual void setNewScene(float dt);
    virtual void hideOutShowIn();
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    bool isTransition() const override { return true; }
    // Replaced before it handed over: it never hands over, its incoming scene leaves (and is
    // cleaned up with cleanupIn), and the outgoing one is cleaned up with it on a replace.
    void cutShort(bool cleanupIn);
    bool isCutShort() const { return cutShort_; }

    CCScene* inScene() const { return inScene_; }
    // Null when no scene ran as the transition was made.
    CCScene* outScene() const { return outScene_; }
    float duration() const { return duration_; }
    bool inSceneOnTop() const { return inSceneOnTop_; }

protected:
    // The outgoing scene, or when none ran an invisible child of the transition, so that a kind
    // whose last step runs on the outgoing scene still finishes.
    CCNode* outSceneOrStandIn();

    CCScene* inScene_ = nullptr;   // retained
    CCScene* outScene_ = nullptr;  // retained, may be null
    float duration_ = 0;
    bool inSceneOnTop_ = false;
    bool sendCleanupToScene_ = false;

private:
    // Counted among the transitions that hold touch dispatch off until handed over.
    bool holdsTouches_ = false;
    bool cutShort_ = false;
};

// Adds the orientation the flip kinds read.
class CCTransitionSceneOriented : public CCTransitionScene {
public:
    template <class T>
    static T* transitionWithDuration(float duration, CCScene* scene, int orientation) {
        T* transition = new T();
        return ccAutoreleased(transition, transition->initWithDuration(duration, scene, orientation));
    }
    using CCTransitionScene::initWithDuration;
    virtual bool initWithDuration(float duration, CCScene* scene, int orientation);
    int orientation() const { return orientation_; }

protected:
    int orientation_ = kOrientationLeftOver;
};

// Fades to a colour over half the duration, swaps the scenes under it, and fades back.
class CCTransitionFade : public CCTransitionScene {
public:
    static CCTransitionFade* transitionWithDuration(float duration, CCScene* scene);
    static CCTransitionFade* transitionWithDuration(float duration, CCScene* scene, ccColor3B color);
    // Black.
    bool initWithDuration(float duration, CCScene* scene) override;
    virtual bool initWithDuration(float duration, CCScene* scene, ccColor3B color);
    void onEnter() override;
    void onExit() override;
    // Alpha stays 0: the layer starts transparent.
    ccColor4B color() const { return color_; }

protected:
    ccColor4B color_{0, 0, 0, 0};
};

}  // namespace glimward
