#pragma once
// A floor button (block type 24): pressed by the player's body when it reacts to the player, or by
// a crate; it resumes its group while pressed and pauses it when released, with a sound per flip.
#include <string>

#include "BlockStateReactive.h"

namespace glimward {

class CCSpriteFrame;

class BlockButton : public BlockStateReactive {
public:
    // Autoreleased; null (one log line) when the frame is unknown. The on frame replaces "_off.png"
    // by "_on.png"; a missing one keeps the off frame shown.
    static BlockButton* createButtonWithFrame(const std::string& frameName, const std::string& callGroupID);
    bool initButtonWithFrame(const std::string& frameName, const std::string& callGroupID);
    ~BlockButton() override;

    void switchOn() override;
    void switchOff() override;
    void reactToSwitchState() override;
    // Pauses the group even when already off, without a sound.
    void resetObject() override;

    bool reactToPlayer() const { return reactToPlayer_; }
    void setReactToPlayer(bool react) { reactToPlayer_ = react; }
    const std::string& callGroupID() const { return callGroupID_; }

protected:
    // Through the play layer, with the button as the source.
    virtual void playButtonSound(const std::string& fileName);

private:
    std::string callGroupID_;
    CCSpriteFrame* offFrame_ = nullptr;  // retained
    CCSpriteFrame* onFrame_ = nullptr;   // retained
    bool reactToPlayer_ = false;
};

}  // namespace glimward
