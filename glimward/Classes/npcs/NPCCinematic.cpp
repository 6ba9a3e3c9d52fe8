/*
 * Handles story-scene characters that never fight. The base class stays in idle, loops its idle
 * animations and skips every collision when gravity is ignored. The blacksmith subclass loads one
 * sparks particle system at setup and retains it. Each time its "hammering" animation begins, a
 * delayed callback fires the sparks beside the body, and each time that animation ends it
 * restarts, so the hammering loops.
 */
#include "NPCCinematic.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCParticleSystemQuadExtra.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "LevelValues.h"
#include "NPCAnimationManager.h"
#include "NPCStates.h"
#include "PlayWorld.h"
#include "StateMachine.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
constexpr float kSecondIdleAbove = 0.8f;
constexpr const char* kSparksFile = "BSHit.plist";
constexpr float kSparksDelay = 0.35f;
constexpr float kSparksX = 30, kSparksY = -13;
}  // namespace

NPC* NPCCinematic::NPCWithType(const std::string& kind) {
    NPCCinematic* npc = new NPCCinematic();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

void NPCCinematic::setupNPC(const platform::PlistValue& d) {
    // The gravity flag comes from the level definition and is set before the base setup reads the
    // rest.
    setIgnoreGravity(levelBool(d, "ignoreGravity"));
    NPC::setupNPC(d);
    // These are set after the base call, so they are the values left in place whatever the base
    // setup applied.
    setIgnoreDamage(true);
    setIdleTimer(-1);
    setMyType(kEntitySpawningEnemy);
}

void NPCCinematic::setupNPCInitialState() {
    startInState(NPCIdleState::instance(), nullptr);
}

int NPCCinematic::collisionReact(float frameFactor, Block* block) {
    // A floating character takes no block collision at all, so nothing can stop or nudge the
    // scripted moves it gets.
    if (ignoreGravity()) return 0;
    return NPC::collisionReact(frameFactor, block);
}

bool NPCCinematic::collideWithGround(float frameFactor, float y, bool flag, BaseGameEntity* ground) {
    if (ignoreGravity()) return false;
    return NPC::collideWithGround(frameFactor, y, flag, ground);
}

void NPCCinematic::animationFinished(const std::string& name) {
    if (name == "idle") {
        resetAnimState();
        // A draw above 0.8 plays the second idle. For example, 0.9 gives "idle2" and 0.5 gives
        // "idle" again.
        runAnimation(randomUnitDraw() > kSecondIdleAbove ? "idle2" : "idle");
    } else if (name == "idle2") {
        // "idle2" always hands back to "idle", so the variant never plays twice in a row from this
        // path.
        resetAnimState();
        runAnimation("idle");
    } else {
        NPC::animationFinished(name);
    }
}

NPC* NPCCBlacksmith::NPCWithType(const std::string& kind) {
    NPCCBlacksmith* npc = new NPCCBlacksmith();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCCBlacksmith::~NPCCBlacksmith() {
    if (sparksEffect_) sparksEffect_->release();
}

void NPCCBlacksmith::setupNPC(const platform::PlistValue& d) {
    NPCCinematic::setupNPC(d);
    // A second setup keeps the existing effect rather than loading and retaining another.
    if (sparksEffect_) return;
    sparksEffect_ = CCParticleSystemQuadExtra::particleWithFile(kSparksFile);
    if (!sparksEffect_) {
        platform::logLine(std::string("NPCCBlacksmith: cannot read ") + kSparksFile + "; hammering without sparks");
        return;
    }
    // Retained so the effect outlives autorelease. The destructor drops it.
    sparksEffect_->retain();
    sparksEffect_->setPositionType(kCCPositionTypeRelative);
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) play->addParticleSystem(sparksEffect_, "P2");
    // Stopped at once, so it emits only when playSparks resets it.
    sparksEffect_->stopSystem();
}

void NPCCBlacksmith::playSparks() {
    if (!sparksEffect_) return;
    // Sparks appear 30 right and 13 below the body's position, whichever way it faces.
    sparksEffect_->setPosition(CGPointMake(position().x + kSparksX, position().y + kSparksY));
    sparksEffect_->resetSystem();
}

void NPCCBlacksmith::animationBegan(const std::string& name) {
    if (name != "hammering") return;
    // The 0.35 s wait lines the sparks up with the blow inside the animation rather than its
    // start.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kSparksDelay),
                                  CCCallFunc::actionWithTarget(this, &NPCCBlacksmith::playSparks)));
}

void NPCCBlacksmith::animationFinished(const std::string& name) {
    if (name != "hammering") {
        NPCCinematic::animationFinished(name);
        return;
    }
    // Replaying on its own end makes "hammering" loop for ever. Other animations fall through to
    // the idle logic.
    resetAnimState();
    runAnimation("hammering");
}

}  // namespace glimward
