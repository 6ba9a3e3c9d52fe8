#pragma once
// Told by the director before it switches to a new scene.

namespace engine {

class CCScene;

class CCSceneDelegate {
public:
    virtual ~CCSceneDelegate() = default;
    virtual void willSwitchToScene(CCScene* scene) = 0;
};

}  // namespace engine
