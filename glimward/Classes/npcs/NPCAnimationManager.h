#pragma once
// An enemy's animations: built from the "animations" of its definition, each with a priority
// (lower wins; names without an entry count 99), a sprite mode and an optional sound. A request
// for a less important animation than the running one is queued; a more or equally important one
// replaces it and queues the old one; when one ends, the queued one (or the default) follows.
#include <string>
#include <unordered_map>

#include "nodes/CCNode.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCAction;
class CCSpriteFrame;
class NPC;

class NPCAnimationManager : public CCNode {
public:
    static constexpr int kUnknownPrio = 99;
    // The name of no animation.
    static const std::string kNotUsed;

    // Autoreleased.
    static NPCAnimationManager* managerWithOwner(NPC* owner, const std::string& kind);
    bool initWithOwner(NPC* owner, const std::string& kind);
    ~NPCAnimationManager() override;

    void createAnimations(const std::string& kind);
    void loadAnimations(const std::string& kind);
    // The action (retained), or the single frame, or the frame name of a part animation (with an
    // action: the first frame name of its part frame list).
    void storeAnimation(CCAction* action, CCSpriteFrame* frame, const std::string& frameName,
                        const std::string& name, int prio, int type, CCSpriteFrame* firstFrame);
    void storeSound(const std::string& sound, const std::string& name, float delay);
    // Drops every stored action (they call back into this manager).
    void releaseAnimations();

    void runAnimation(const std::string& name);
    void executeAnimation(const std::string& name);
    void queueAnimation(const std::string& name);
    void runQueuedAnimation();
    void finishAnimation(const std::string& name);
    void overridePrio() { activeAnimation_ = kNotUsed; }
    void resetAnimState() { activeAnimation_ = queuedAnimation_ = kNotUsed; }

    int getPrio(const std::string& name) const;
    int getAnimType(const std::string& name) const;
    bool hasAnimation(const std::string& name) const { return table_.count(name) != 0; }

    void playSoundForAnimation(const std::string& name);
    virtual void playSound(const std::string& sound);
    void animationFinished();
    void attackFinished();
    void applyTimeWarp(float factor);

    const std::string& activeAnimation() const { return activeAnimation_; }
    const std::string& queuedAnimation() const { return queuedAnimation_; }

private:
    struct Animation {
        CCAction* action = nullptr;       // retained
        CCSpriteFrame* frame = nullptr;   // retained
        CCSpriteFrame* first = nullptr;   // retained
        std::string frameName;
        int prio = 0;
        int type = 0;
    };
    struct Sound {
        std::string name;
        float delay = 0;
    };
    // A sprite-frame animation gives its first frame; a part animation its first frame name.
    CCAction* buildAction(const std::string& kind, const std::string& name, const platform::PlistValue& settings,
                          CCSpriteFrame** first, std::string* firstName);

    NPC* owner_ = nullptr;  // not owned
    std::unordered_map<std::string, Animation> table_;
    std::unordered_map<std::string, Sound> sounds_;
    std::string activeAnimation_ = kNotUsed;
    std::string queuedAnimation_ = kNotUsed;
};

}  // namespace glimward
