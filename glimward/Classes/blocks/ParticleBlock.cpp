/*
 * Wraps one particle system, loaded from a file named in the level, in a block. The block passes
 * its visibility, position and rotation on to the system, and the group calls start or stop
 * emission. Creation fails for a name that is not a safe relative name, for a failed base init and
 * for a file that yields no system. The system is retained here and also handed to the play
 * world's particle store under the z key.
 */
#include "ParticleBlock.h"

#include "CCParticleSystemQuadExtra.h"
#include "GameManager.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

namespace glimward {

ParticleBlock* ParticleBlock::particleBlockWithType(const std::string& file, const std::string& zType, bool freeMode) {
    ParticleBlock* block = new ParticleBlock();
    return ccAutoreleased(block, block->initParticleBlock(file, zType, freeMode));
}

bool ParticleBlock::initParticleBlock(const std::string& file, const std::string& zType, bool freeMode) {
    if (!Block::init()) return false;
    // The name comes from level data: it may only name a file inside the bundle.
    if (!platform::isSafeRelativeName(file)) {
        platform::logLine("ParticleBlock: particle file \"" + file + "\" is outside the bundle; refused");
        return false;
    }
    baseBlockSetup();
    zType_ = zType;
    particleSystem_ = CCParticleSystemQuadExtra::particleWithFile(file);
    // A file that yields no system fails the init, so the factory returns null.
    if (!particleSystem_) return false;
    particleSystem_->retain();
    GameManager* manager = GameManager::sharedState();
    if (manager && manager->playWorld()) manager->playWorld()->addParticleSystem(particleSystem_, zType_);
    particleSystem_->setPositionType(freeMode ? kCCPositionTypeRelative : kCCPositionTypeGrouped);
    // Emission starts stopped; the setVisible(false) that follows also resets the system, steps it
    // by zero time and hides it.
    particleSystem_->stopSystem();
    setVisible(false);
    return true;
}

ParticleBlock::~ParticleBlock() {
    if (particleSystem_) particleSystem_->release();
}

void ParticleBlock::activateObject(int callType) {
    // A direct activation restarts emission from the start before the base activation runs.
    if (callType == kCallDirect) particleSystem_->resetSystem();
    Block::activateObject(callType);
}

void ParticleBlock::deactivateObject(int callType) {
    if (callType == kCallDirect) {
        // The base deactivation is not run; pauseObject stops emission and sets the ON state.
        pauseObject(kCallDirect);
        return;
    }
    Block::deactivateObject(callType);
}

void ParticleBlock::pauseObject(int callType) {
    // A section pause leaves the ON state as it is; any other pause sets it to true before
    // emission stops.
    if (callType != kCallSection) setONStateDirect(true);
    particleSystem_->stopSystem();
}

void ParticleBlock::setVisible(bool visible) {
    if (particleSystem_) {
        if (visible) {
            // Only a hidden system is reset, so showing one that is already visible does not
            // restart its particles.
            if (!particleSystem_->visible()) {
                particleSystem_->resetSystem();
                particleSystem_->setVisible(true);
            }
        } else {
            // Resets, stops and steps the system by zero time before hiding it, so it is left
            // stopped.
            particleSystem_->resetSystem();
            particleSystem_->stopSystem();
            particleSystem_->update(0);
            particleSystem_->setVisible(false);
        }
    }
    Block::setVisible(visible);
}

void ParticleBlock::setPosition(CGPoint position) {
    if (particleSystem_) particleSystem_->setPosition(position);
    Block::setPosition(position);
}

void ParticleBlock::setRotation(float rotation) {
    if (particleSystem_) particleSystem_->setRotation(rotation);
    Block::setRotation(rotation);
}

void ParticleBlock::setXVariance(float x) {
    // Only x changes; the current y variance is kept.
    particleSystem_->setPosVar(CGPointMake(x, particleSystem_->posVar().y));
}

void ParticleBlock::setYVariance(float y) {
    particleSystem_->setPosVar(CGPointMake(particleSystem_->posVar().x, y));
}

void ParticleBlock::setStartColor(uint32_t color) {
    ccColor4F start = particleSystem_->startColor();
    // Example: 0x3366FF gives r 1.0 from 0xFF, g 0.4 from 0x66 and b 0.2 from 0x33.
    start.r = static_cast<float>(color & 0xFF) / 255.0f;
    start.g = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    start.b = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    particleSystem_->setStartColor(start);
}

}  // namespace glimward
