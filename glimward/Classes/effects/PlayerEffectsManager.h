#pragma once
// The player's companion for ground effects: running dust and landing puffs picked by the material
// of the block the player last touched, footstep sounds matched to it, and the ghost trails of the
// dodge roll and the time-warp item.
//
// Material codes: 2 wood (dirt particles, wood steps), 3 grass, 4 snow, 5 grass2 (grass steps),
// anything else dirt. Each kind has a dust emitter "dustEffect_<kind>.plist" and two alternating
// landing emitters "landingEffect_<kind>.plist", all in the play layer's "P1" particle batch.
// Footsteps sound 0.1 s after they start, then every 0.32 s, never the same take twice running.
#include <string>
#include <unordered_map>

#include "GhostTrailEffect.h"
#include "base/NSObject.h"

namespace glimward {

class Actor;
class CCParticleSystemQuadExtra;

class PlayerEffectsManager : public NSObject, public GhostTrailDelegate {
public:
    // The player is not retained: it owns this manager. Its position, spriteHeight, rect, sprite
    // and activeAnimation are read.
    bool initEffectsManager(Actor* player);
    // Also clears its running trail's delegate.
    ~PlayerEffectsManager() override;

    // Each player update: places the dust, counts the footsteps.
    void update(float seconds);
    // A landing reported the block's material; the same material again changes nothing.
    void touchedGround(int material);
    void startDustEmitter();
    void stopDustEmitter();
    void positionDustEmitter();
    // A fresh burst at the player's feet, alternating between the kind's two emitters.
    void playLandingEffect();
    void playFootsteps();
    void stopFootsteps();
    // The audio engine's sound id; 0 when nothing played.
    unsigned footstepSound();
    // The next footstep file of the material, "<prefix>_0n.caf", n never the last one.
    std::string typeToSound(int material);
    static std::string emitterForType(int material);
    void addEmitterWithFile(const std::string& file, const std::string& key);

    // The 8 s trail; replaces a running one.
    void ghostTrail();
    // The short dodge trail; nothing while a trail runs.
    void ghostTrailRoll();
    // A running trail copies the player's current sprite.
    void updateGhostTarget();
    void ghostTrailFinished(GhostTrailEffect* trail) override;

    // The emitter under the key, or null.
    CCParticleSystemQuadExtra* emitter(const std::string& key) const;
    int touchedMaterial() const { return touchedMaterial_; }
    bool dustActive() const { return dustActive_; }
    CCParticleSystemQuadExtra* dustEmitter() const { return dustEmitter_; }
    const std::string& activeDustType() const { return activeDustType_; }
    bool landingEmitterChanger() const { return landingEmitterChanger_; }
    bool footstepsActive() const { return footstepsActive_; }
    int lastStep() const { return lastStep_; }
    GhostTrailEffect* ghostEffect() const { return ghostEffect_; }

private:
    void runTrail(float interval, float fadeTime, float duration);
    CCSprite* playerSprite() const;

    Actor* player_ = nullptr;  // not retained: the owner
    std::unordered_map<std::string, CCParticleSystemQuadExtra*> effectsContainer_;  // retained
    int touchedMaterial_ = 0;
    bool dustActive_ = false;
    CCParticleSystemQuadExtra* dustEmitter_ = nullptr;
    std::string activeDustType_;
    bool landingEmitterChanger_ = false;
    bool footstepsActive_ = false;
    float stepTimer_ = 0;
    int lastStep_ = 0;
    GhostTrailEffect* ghostEffect_ = nullptr;  // not retained: the play layer holds it while it runs
};

}  // namespace glimward
