/*
 * Builds an autoreleased animation that holds its own new array of the given frames and a
 * per-frame delay, and releases that array when destroyed.
 */
#include "CCAnimation.h"

#include "ccCreate.h"

namespace glimward {

CCAnimation* CCAnimation::animationWithFrames(const CCArray* frames, float delay) {
    CCAnimation* animation = new CCAnimation();
    return ccAutoreleased(animation, animation->initWithFrames(frames, delay));
}

CCAnimation::~CCAnimation() {
    if (frames_) frames_->release();
}

bool CCAnimation::initWithFrames(const CCArray* frames, float delay) {
    CCArray* list = new CCArray();
    // A null frame list gives an empty array, so frames_ is never null once init has run.
    if (frames) {
        list->initWithArray(frames);
    } else {
        list->init();
    }
    if (frames_) frames_->release();
    frames_ = list;
    delay_ = delay;
    return true;
}

}  // namespace glimward
