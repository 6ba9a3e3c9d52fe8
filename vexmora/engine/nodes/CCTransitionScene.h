#pragma once
// A temporary scene the director runs between two screens: it holds and draws the outgoing and
// the incoming scene, and when it finishes has the director run the incoming one. Touch
// dispatch is off for its whole life.
#include "CCScene.h"

namespace engine {

class CCTransitionScene : public CCScene {
public:
    ~CCTransitionScene() override;

    virtual bool initWithDuration(float duration, CCScene* scene);
    // Decides which scene is drawn on top; the incoming one by default.
    virtual void sceneOrder();

    bool isTransitionScene() override { return true; }
    // A transition keeps scale 1; the scenes it shows keep their own.
    void applyScreenScale() override {}

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    // Resets both scenes and schedules the switch to the incoming scene.
    void finish();
    void setNewScene(float dt);
    // Shows the incoming scene and tells the director's scene delegate about it.
    void hideOutShowIn();

    CCScene* getInScene() const { return m_pInScene; }
    CCScene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }

protected:
    CCScene* m_pInScene = nullptr;
    CCScene* m_pOutScene = nullptr;
    float m_fDuration = 0;
    bool m_bIsInSceneOnTop = false;
    bool m_bIsSendCleanupToScene = false;
};

}  // namespace engine
