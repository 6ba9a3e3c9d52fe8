#pragma once
// A placeholder "about" screen nothing opens: one line of text, then back to the title menu after
// five seconds (or at once with the back key).
#include "nodes/CCScene.h"

namespace glimward {

class AboutScene : public CCScene {
public:
    static constexpr float kShowSeconds = 5.0f;

    static AboutScene* node();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnd(float dt);

private:
    bool ended_ = false;
};

}  // namespace glimward
