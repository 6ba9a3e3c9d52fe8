#pragma once
// The hero's animations, built once for both stances, and the rules deciding which one plays: a
// smaller priority number interrupts a larger one, and a one-place queue remembers what was
// interrupted or refused. Animations are filed under "Stance_name" (e.g. "Frost_run"); the ones
// that support frame offsets keep their extended animate too, so that a stance switch continues
// an animation at the same frame in the other colours. Built on the level loader thread; the
// frame and animation caches lock themselves.
#include <string>
#include <unordered_map>

#include "nodes/CCNode.h"

namespace glimward {

class CCAnimateExtra;
class Player;

class PlayerAnimationManager : public CCNode {
public:
    // Made on first use; the player hands itself over with setPlayer.
    static PlayerAnimationManager* instance();
    // Releases the instance; the next instance() builds the tables again (a new level's frames).
    static void purgeInstance();
    bool init() override;
    ~PlayerAnimationManager() override;

    // ---- requests ----
    // Starts the animation when it is at least as important as the active one (the active one is
    // then offered to the queue); otherwise offers it to the queue. "attackAir" restarts itself.
    void runAnimation(const std::string& name);
    // Clears the skip mark and the frame offset first.
    void resetAndRunAnimation(const std::string& name);
    // Starts it now on the player's body sprite.
    void executeAnimation(const std::string& name);
    // "run", "idle1" and "jump_fall" are never queued; a more important queued name stays.
    void queueAnimation(const std::string& name);
    // The queued one, or what the player's state asks for (run, idle1, jump_fall).
    void runQueuedAnimation();
    void purgeQueue() { queuedAnimation_ = kNotUsed; }
    // Active and queued "not_used"; the body sprite keeps its action.
    void resetAnimState();
    // The next request starts at once.
    void overridePrio() { activeAnimation_ = kNotUsed; }
    // The named animation no longer applies: out of the queue, and the next one runs if it was active.
    void finishAnimation(const std::string& name);
    // The two cast animations in turn, "attack2" first.
    void runAttackAnimation();

    // 99 for a name not in the table.
    int getPrio(const std::string& name) const;
    // Frame offset and skip mark of the current stance's extended animate of that name, if any.
    void offsetAnimation(const std::string& name, int frame);
    void disableAnimation(const std::string& name, bool skip);
    // The active animation's current frame in the current stance; 0 without an extended animate.
    int getCurrentFrame() const;
    // Stored, and given to the running animation (action tag 0).
    void applyTimeWarp(float value);

    // ---- end calls of the stored animations ----
    void checkIfAttackQueued();
    void animationFinished();
    void stanceSwitchFinished();

    // Files the action or sprite frame under the stance and name, and the priority under the name.
    void storeAnimation(NSObject* animation, const std::string& name, const std::string& stance, int prio);

    Player* player() const { return player_; }
    void setPlayer(Player* player) { player_ = player; }
    const std::string& activeAnimation() const { return activeAnimation_; }
    const std::string& queuedAnimation() const { return queuedAnimation_; }
    bool shotChanger() const { return shotChanger_; }

    static constexpr const char* kNotUsed = "not_used";

private:
    void initAnim(const std::string& stance);
    void clearTables();
    // An extended animate over the frames, followed by the end call, filed in both tables.
    void storeExtended(const std::string& stance, const std::string& name, const std::string& pattern,
                       const char* order, float delay, int prio, void (PlayerAnimationManager::*end)());
    CCAnimateExtra* animateFor(const std::string& name) const;
    const std::string& currentStance() const;

    Player* player_ = nullptr;  // not owned
    std::unordered_map<std::string, NSObject*> animationContainer_;       // retained
    std::unordered_map<std::string, int> animationPrio_;
    std::unordered_map<std::string, CCAnimateExtra*> animateContainer_;  // retained
    std::string activeAnimation_ = kNotUsed;
    std::string queuedAnimation_ = kNotUsed;
    bool shotChanger_ = false;
    float timeWarp_ = 1.0f;
};

}  // namespace glimward
