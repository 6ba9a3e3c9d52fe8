/*
 * Keeps an animation's frame list as a CCArray the animation holds one reference to; initialising
 * copies the given frames into a fresh array, while setFrames shares the caller's array by
 * retaining it.
 */
#include "sprites/CCAnimation.h"

#include <cinttypes>
#include <cstdio>

#include "base/CCArray.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"

namespace glimward {

CCAnimation* CCAnimation::animation() {
    CCAnimation* animation = new CCAnimation();
    return ccAutoreleased(animation, animation->init());
}

CCAnimation* CCAnimation::animationWithFrames(const CCArray* frames) {
    CCAnimation* animation = new CCAnimation();
    return ccAutoreleased(animation, animation->initWithFrames(frames));
}

CCAnimation* CCAnimation::animationWithFrames(const CCArray* frames, float delay) {
    CCAnimation* animation = new CCAnimation();
    return ccAutoreleased(animation, animation->initWithFrames(frames, delay));
}

CCAnimation::~CCAnimation() {
    if (frames_) frames_->release();
}

bool CCAnimation::init() { return initWithFrames(nullptr, 0); }

bool CCAnimation::initWithFrames(const CCArray* frames) { return initWithFrames(frames, 0); }

bool CCAnimation::initWithFrames(const CCArray* frames, float delay) {
    CCArray* list = new CCArray();
    // The new array starts with the reference frames_ keeps; any list held before is released only
    // after the new one is built.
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

std::string CCAnimation::description() const {
    char text[96];
    // The address prints as upper-case hex padded to at least eight digits; a null list counts as
    // zero frames.
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | frames=%u, delay:%f>",
                  reinterpret_cast<std::uintptr_t>(this), frames_ ? frames_->count() : 0u, delay_);
    return "<" + className() + text;
}

void CCAnimation::setFrames(CCArray* frames) {
    // Retaining before releasing keeps the list alive when the same array is set again.
    if (frames) frames->retain();
    if (frames_) frames_->release();
    frames_ = frames;
}

void CCAnimation::addFrame(CCSpriteFrame* frame) { frames_->addObject(frame); }

void CCAnimation::addFrameWithFilename(const std::string& filename) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(filename);
    CGRect rect = CGRectZero;
    // An unloaded file leaves the rectangle at CGRectZero; a loaded one spans the texture's
    // content size from the origin.
    if (texture) rect.size = texture->contentSize();
    addFrame(CCSpriteFrame::frameWithTexture(texture, rect));
}

void CCAnimation::addFrameWithTexture(CCTexture2D* texture, CGRect rect) {
    addFrame(CCSpriteFrame::frameWithTexture(texture, rect));
}

}  // namespace glimward
