/*
 * Holds raw pointers to members and forwards mute and enabled changes to each one; a member added
 * later is first brought in line with the group.
 */
#include "CDAudioInterruptTargetGroup.h"

#include <algorithm>

namespace audio {

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptTarget* target) {
    if (!target) return;
    target->setMute(mute_);
    target->setEnabled(enabled_);
    children_.push_back(target);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(CDAudioInterruptTarget* target) {
    auto found = std::find(children_.begin(), children_.end(), target);
    if (found != children_.end()) children_.erase(found);
}

void CDAudioInterruptTargetGroup::setMute(bool mute) {
    // An unchanged value is not passed on, so a member changed directly keeps its own value until
    // the group's value actually flips.
    if (mute == mute_) return;
    mute_ = mute;
    for (CDAudioInterruptTarget* child : children_) child->setMute(mute);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (CDAudioInterruptTarget* child : children_) child->setEnabled(enabled);
}

}  // namespace audio
