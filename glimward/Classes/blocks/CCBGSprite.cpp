/*
 * Shows the sprite before the shared activation step, and hides it before the shared deactivation
 * step.
 */
#include "CCBGSprite.h"

namespace glimward {

void CCBGSprite::activateObject(int callType) {
    setVisible(true);
    commonActivation(callType);
}

void CCBGSprite::deactivateObject(int callType) {
    setVisible(false);
    commonDeactivation(callType);
}

}  // namespace glimward
