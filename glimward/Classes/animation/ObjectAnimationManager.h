#pragma once
// Builds the animations of animated level objects and the one-shot effects, from the sprite frames
// already loaded and the frame counts and delays of the bundle's "objectAnimation.plist".
//
// An object entry (keyed by a texture base name) has "start", "looped" and "fade" parts, each with
// "frames" and "delay"; frames are "<base>_start_001.png"... and the animations are cached as
// "<base>_start"... An effect entry has "frames" and "delay" itself; frames "<name>_001.png"...,
// cached as "<name>". Each base is built once per manager; every block gets its own actions.
//
// One instance, made on first use; the play layer releases it when a level ends, and the next
// use reads the file again. A missing or unreadable file logs once and gives an empty list.
#include <mutex>
#include <string>
#include <unordered_set>

#include "nodes/CCNode.h"
#include "platform/PlistValue.h"

namespace glimward {

class Block;
class CCAnimation;
class CCFiniteTimeAction;

class ObjectAnimationManager : public CCNode {
public:
    static ObjectAnimationManager* sharedState();
    // Releases the instance, if there is one.
    static void purgeSharedState();
    ~ObjectAnimationManager() override;

    // Gives the block its start animation and frame, looped and fade animations from the level
    // object's "texture", "customAnim", "skipStartAnim", "skipEndAnim" and "frameOffset".
    void getAnimations(const platform::PlistValue& object, Block* block);
    // Puts the base's start, looped and fade animations into the animation cache once.
    void createAnimations(const std::string& baseName);
    // A new non-restoring animate of the effect; null when the effect has no frames.
    CCFiniteTimeAction* getAnimationForType(const std::string& effectName);
    // The effect, then the target stopped and hidden; null when the effect has no frames.
    CCFiniteTimeAction* createEffectAnimation(const std::string& effectName, CCNode* target);
    // The last step of start animations: data is the block.
    void runLoopedAnimation(CCNode* sender, void* data);
    // data is the node to stop and hide.
    void hideTarget(CCNode* sender, void* data);

    const platform::PlistValue& animationList() const { return animationList_; }

    // Frames "<prefix>001.png" to the part's "frames" from the sprite-frame cache, "delay" apart, as
    // an animation; null without frames.
    static CCAnimation* animationFromFrames(const std::string& prefix, const platform::PlistValue& part);

private:
    ObjectAnimationManager() = default;
    bool init() override;
    CCFiniteTimeAction* loopedAnimationFor(const std::string& custom, const std::string& baseName, int frameOffset,
                                           Block* block);

    platform::PlistValue animationList_;
    std::mutex lock_;  // the level loader builds animations while the main thread plays effects
    std::unordered_set<std::string> loadedAnimations_;
};

}  // namespace glimward
