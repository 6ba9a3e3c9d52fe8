#pragma once
// Fades the screen to a colour, swaps the scenes behind the colour, and fades the colour away.
#include "CCProtocols.h"
#include "CCTransitionScene.h"

namespace engine {

constexpr int kSceneFade = static_cast<int>(0xFADEFADE);

class CCTransitionFade : public CCTransitionScene {
public:
    // Null when the transition cannot be set up.
    static CCTransitionFade* create(float duration, CCScene* scene, const ccColor3B& color);
    static CCTransitionFade* create(float duration, CCScene* scene);

    virtual bool initWithDuration(float duration, CCScene* scene, const ccColor3B& color);
    bool initWithDuration(float duration, CCScene* scene) override;

    void onEnter() override;
    void onExit() override;

protected:
    ccColor4B m_tColor{0, 0, 0, 0};
};

}  // namespace engine
