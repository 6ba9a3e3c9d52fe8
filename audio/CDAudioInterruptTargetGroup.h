#pragma once
// Mutes or switches off many audio objects with one call. Members are not owned: whoever adds
// one keeps it alive until it is removed.
#include "audio/CDAudioInterruptTarget.h"

#include <vector>

namespace audio {

class CDAudioInterruptTargetGroup : public CDAudioInterruptTarget {
public:
    CDAudioInterruptTargetGroup() { children_.reserve(32); }

    // The new member first takes the group's mute and enabled values.
    void addAudioInterruptTarget(CDAudioInterruptTarget* target);
    void removeAudioInterruptTarget(CDAudioInterruptTarget* target);

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    std::vector<CDAudioInterruptTarget*> children_;
    bool enabled_ = true;
    bool mute_ = false;
};

}  // namespace audio
