/*
 * Builds a wave simulator from a bundle texture named in the level element, retains it and adds it
 * to the play world's action layer rather than to this block. The block itself stays invisible;
 * its box is the wave width by the height plus the maximum wave height. Position, visibility and
 * per-frame updates are passed on to the simulator, and activation schedules the update. The curve
 * test finds the surface height under an actor, then either lands the actor on it or, for a
 * damaging wave, hurts an actor that would touch it.
 */
#include "BlockWave.h"

#include "Actor.h"
#include "textures/CCTexture2D.h"
#include "LevelValues.h"
#include "MVWaveSimulator.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {
namespace {

// Damage-type value passed to takeDamage.
constexpr int kWaveDamageType = 5;

// Level files name bundle textures only: no absolute paths, no climbing out.
bool isBundleName(const std::string& name) {
    // Rejects empty names, names starting with '/', and any containing "..". For example,
    // "waves/water.png" passes and "../x.png" fails.
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}

}  // namespace

BlockWave* BlockWave::createBlockWave(const platform::PlistValue& element, PlayLayer* layer) {
    auto* block = new BlockWave();
    return ccAutoreleased(block, block->initBlockWave(element, layer));
}

bool BlockWave::initBlockWave(const platform::PlistValue& element, PlayLayer* layer) {
    if (!Block::init()) return false;
    setPlayLayer(layer);
    // Calls the base setPosition, since this class's override needs waveSim_ and waveHeightMax_,
    // which are not set yet.
    CCNode::setPosition(levelPoint(element, "position"));
    const std::string texture = levelString(element, "waveTexture");
    if (!isBundleName(texture)) {
        platform::logLine("BlockWave: wave texture \"" + texture + "\" is not a bundle name");
        return false;
    }
    const CGPoint size = levelPoint(element, "size");
    waveHeightMax_ = levelReal(element, "waveHeightMax");
    // The pixel format is switched only while the wave texture loads, then set to RGBA4444
    // whatever it was before.
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGB565);
    waveSim_ = MVWaveSimulator::createWaveSimulatorWithFile(
        texture, levelReal(element, "waveLenMin"), levelReal(element, "waveLenMax"), size.y,
        levelReal(element, "waveHeightMin"), waveHeightMax_, levelReal(element, "waveSpeed"),
        levelReal(element, "waveFlipTime"), size.x);
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    if (!waveSim_) {
        platform::logLine("BlockWave: no wave texture \"" + texture + "\"");
        return false;
    }
    // Retained because its parent is the action layer; the destructor releases it.
    waveSim_->retain();
    waveSim_->setOpacity(static_cast<uint8_t>(levelInt(element, "waveOpacity")));
    // Without a world or action layer, the simulator is made but never added to a layer.
    if (PlayWorld* world = playWorld(); world && world->actionLayer())
        world->actionLayer()->addChild(waveSim_, world->getZValueForType(levelString(element, "sheetType")));
    // Goes through this class's override, so the simulator is paused and hidden too.
    setVisible(false);
    setType(levelBool(element, "waveDamaging") ? kBlockWave : kBlockDisabled);
    setSpriteWidth(size.x);
    // The extra maximum wave height lets the box cover the crests.
    setSpriteHeight(size.y + waveHeightMax_);
    setBaseWidthAndHeight();
    return true;
}

BlockWave::~BlockWave() {
    if (waveSim_) waveSim_->release();
}

void BlockWave::update(float dt) {
    if (waveSim_) waveSim_->update(dt);
}

void BlockWave::setPosition(CGPoint at) {
    // For example, at (100, 50) with width 200, height 80 and max wave 20, the block goes to (100,
    // 60) and the simulator to (0, 20).
    Block::setPosition(CGPointMake(at.x, at.y + waveHeightMax_ * 0.5f));
    if (waveSim_)
        waveSim_->setPosition(CGPointMake(at.x - spriteWidth() / 2, at.y + waveHeightMax_ * 0.5f - spriteHeight() / 2));
}

void BlockWave::setVisible(bool visible) {
    if (waveSim_) {
        // Hiding pauses the simulator; showing resumes it only when it was hidden, so it is never
        // resumed twice.
        if (!visible) {
            waveSim_->pauseSystem();
            waveSim_->setVisible(false);
        } else if (!waveSim_->visible()) {
            waveSim_->resumeSystem();
            waveSim_->setVisible(true);
        }
    }
    Block::setVisible(visible);
}

void BlockWave::activateObject(int callType) {
    // An already active wave returns early, so update is never scheduled twice.
    if (activated()) return;
    Block::activateObject(callType);
    if (activated()) scheduleUpdate();
}

void BlockWave::deactivateObject(int callType) {
    Block::deactivateObject(callType);
    // Unschedules only when the deactivation took effect.
    if (!activated()) unscheduleAllSelectors();
}

void BlockWave::checkCurveCollision(float value, BaseGameEntity* actor) {
    if (!actor || !waveSim_) return;
    // The actor's x measured from the wave's left edge.
    const float localX = actor->position().x - (position().x - spriteWidth() / 2);
    // The curve height is local to the simulator, so the simulator's y is added.
    const float surface = waveSim_->getCurveYPos(localX) + waveSim_->position().y;
    if (type() != kBlockWave) {
        // Non-damaging waves land the actor on the surface.
        actor->collideWithGround(value, surface, false, this);
        return;
    }
    // The hero answers from its own collision box.
    auto* hero = dynamic_cast<Player*>(actor);
    // No damage unless the actor would reach the surface.
    if (!(hero ? hero->willCollideWithGround(surface) : actor->willCollideWithGround(surface))) return;
    // Only Actor instances take damage.
    if (auto* hurt = dynamic_cast<Actor*>(actor))
        hurt->takeDamage(actor->position(), 1.0f, 1.0f, damage(), kWaveDamageType, 0);
}

}  // namespace glimward
