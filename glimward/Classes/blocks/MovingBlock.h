#pragma once
// An action block moved along a path by its action; while on it is one of the play layer's moving
// blocks, a carrier that others ride and test against. It never resets itself on leaving a section.
#include "BlockWithAction.h"

namespace glimward {

class MovingBlock : public BlockWithAction {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static MovingBlock* blockWithTexture(const std::string& frameName);
    // A carrier (m_pID -1), then the action block's set-up.
    void setCustomVariables() override;

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    // Runs the action and re-files the block every frame.
    void startAction() override;
    void update(float dt) override;
    void checkForDeactivation() override {}
    void resetObject() override;
};

}  // namespace glimward
