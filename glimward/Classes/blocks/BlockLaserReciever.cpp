/*
 * Turns a laser hit into group calls. hitByLaser checks the beam's element against the mode,
 * records it and presses the button. The button's switchOn then shows the matching lit frame and
 * light, activates or resumes that element's group and pauses the other. switchOff restores the
 * off frame, pauses both groups and hides both lights. The three frames are held from init until
 * destruction.
 */
#include "BlockLaserReciever.h"

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "FrameVariants.h"
#include "LaserBeam.h"
#include "LaserLights.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// Set before setWidthAndHeight so the body size takes the inset.
constexpr float kRecieverInset = 0.8f;
constexpr int kEmblemZ = 1;
constexpr int kLightZ = 2;

// A null-safe retain that keeps the frame alive while it is stored.
CCSpriteFrame* retained(CCSpriteFrame* frame) {
    if (frame) frame->retain();
    return frame;
}

}  // namespace

BlockLaserReciever* BlockLaserReciever::recieverWithFrame(const std::string& frameName, int mode,
                                                          const std::string& frostGroup, const std::string& fireGroup) {
    auto* reciever = new BlockLaserReciever();
    return ccAutoreleased(reciever, reciever->initRecieverWithFrame(frameName, mode, frostGroup, fireGroup));
}

BlockLaserReciever::~BlockLaserReciever() {
    if (offFrame_) offFrame_->release();
    if (fireFrame_) fireFrame_->release();
    if (frostFrame_) frostFrame_->release();
}

bool BlockLaserReciever::initRecieverWithFrame(const std::string& frameName, int mode, const std::string& frostGroup,
                                               const std::string& fireGroup) {
    if (!initButtonWithFrame(frameName, "0")) return false;
    recieverMode_ = mode;
    frostGroup_ = frostGroup;
    fireGroup_ = fireGroup;
    const std::string base = frameBaseName(frameName);
    // The given frame is the off look that switchOff restores.
    offFrame_ = retained(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName));
    fireFrame_ = retained(frameVariant(base, "_fire.png"));
    frostFrame_ = retained(frameVariant(base, "_frost.png"));
    // Mode 0 shows the fire emblem, mode 1 the frost one and any other value the combined one.
    const char* emblem = mode == 0 ? "_fire.png" : mode == 1 ? "_frost.png" : "_frostfire.png";
    elementEmblem_ = addCentredChild(this, frameVariant("laser_receiver_emblem", emblem), kEmblemZ, true);
    if (elementEmblem_) {
        fireLight_ = addCentredChild(elementEmblem_, frameVariant(base, "_fire_on.png"), kLightZ, false);
        frostLight_ = addCentredChild(elementEmblem_, frameVariant(base, "_frost_on.png"), kLightZ, false);
    }
    setInset(kRecieverInset);
    setWidthAndHeight();
    setType(kBlockLaserReceiver);
    return true;
}

void BlockLaserReciever::hitByLaser(LaserBeam* beam) {
    if (!beam) return;
    // Mode 0 or 1 takes only a beam whose projType equals the mode; any other mode takes every
    // beam.
    if ((recieverMode_ == 0 || recieverMode_ == 1) && recieverMode_ != beam->projType()) return;
    activatedBy_ = beam->projType();
    // Frost beams pick the frost frame and every other element the fire frame; switchOn then shows
    // it.
    onFrame_ = activatedBy_ == kProjTypeFrost ? frostFrame_ : fireFrame_;
    setIsPressedDown(true);
}

void BlockLaserReciever::showLight(CCSprite* light) { fadeInLaserLight(light); }

void BlockLaserReciever::hideLight(CCSprite* light) { fadeOutLaserLight(light); }

void BlockLaserReciever::switchOn() {
    const bool frost = activatedBy_ == kProjTypeFrost;
    const std::string& lit = frost ? frostGroup_ : fireGroup_;
    const std::string& other = frost ? fireGroup_ : frostGroup_;
    if (onFrame_) setDisplayFrame(onFrame_);
    if (PlayWorld* layer = playWorld()) {
        layer->activateGroupID(lit, kGroupActivateOrResume, true, false, kCallDirect);
        // When both group names are equal, the group is only activated and not paused right after.
        if (other != lit) layer->activateGroupID(other, kGroupPause, false, false, kCallDirect);
    }
    showLight(frost ? frostLight_ : fireLight_);
    hideLight(frost ? fireLight_ : frostLight_);
    setIsON(true);
}

void BlockLaserReciever::switchOff() {
    if (offFrame_) setDisplayFrame(offFrame_);
    if (PlayWorld* layer = playWorld()) {
        // Both groups pause, whichever element turned the receiver on.
        layer->activateGroupID(fireGroup_, kGroupPause, false, false, kCallDirect);
        layer->activateGroupID(frostGroup_, kGroupPause, false, false, kCallDirect);
    }
    hideLight(fireLight_);
    hideLight(frostLight_);
    setIsON(false);
}

}  // namespace glimward
