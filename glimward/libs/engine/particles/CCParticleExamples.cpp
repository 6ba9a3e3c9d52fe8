/*
 * Defines the ready-made particle effects. Each class's init passes its preset's particle count to
 * initWithTotalParticles. After the base system is set up, that runs apply, which copies one
 * Preset's values into the system through its setters. Positions are resolved against the
 * director's window size at that moment, and the emission rate is derived from the particle count
 * the system actually ended up with.
 */
#include "particles/CCParticleExamples.h"

#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"
#include "director/ccDirectorServices.h"

namespace glimward {

namespace {

// A point as fractions of the window size plus an offset in points.
struct WindowPoint {
    // fx and fy scale the window's width and height; dx and dy are then added in points.
    float fx, fy, dx, dy;
};

// Tells apply how to derive the emission rate. PerLife divides the particle count by the life and
// PerDuration divides it by the duration; Fixed uses fixedRate as it is.
enum class Rate { PerLife, PerDuration, Fixed };

struct Preset {
    unsigned count;
    float duration;
    CGPoint gravity;
    float speed, speedVar, radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar, angle, angleVar;
    WindowPoint position, posVar;
    float life, lifeVar, startSize, startSizeVar;
    Rate rate;
    // Read only when rate is Fixed.
    float fixedRate;
    ccColor4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
};

constexpr WindowPoint kCentre{0.5f, 0.5f, 0, 0};
constexpr WindowPoint kNoVariance{0, 0, 0, 0};
constexpr ccColor4F kNone{0, 0, 0, 0};

// count, duration, gravity, speed/var, radial/var, tangential/var, angle/var, position, pos var,
// life/var, start size/var, rate, colours (start, start var, end, end var), additive.
const Preset kFireworks{1500, -1, {0, -90}, 180, 50, 0, 0, 0, 0, 90, 20, kCentre, kNoVariance, 3.5f, 1, 8, 2,
                        Rate::PerLife, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.1f},
                        {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}, false};
// On a 480 by 320 window, position {0.5, 0, 0, 60} gives (240, 60), and posVar {0, 0, 40, 20}
// gives a spread of 40 by 20 points.
const Preset kFire{250, -1, {0, 0}, 60, 20, 0, 0, 0, 0, 90, 10, {0.5f, 0, 0, 60}, {0, 0, 40, 20}, 3, 0.25f, 54, 10,
                   Rate::PerLife, 0, {0.76f, 0.25f, 0.12f, 1}, kNone, {0, 0, 0, 1}, kNone, true};
const Preset kSun{350, -1, {0, 0}, 20, 5, 0, 0, 0, 0, 90, 360, kCentre, kNoVariance, 1, 0.5f, 30, 10,
                  Rate::PerLife, 0, {0.76f, 0.25f, 0.12f, 1}, kNone, {0, 0, 0, 1}, kNone, true};
const Preset kGalaxy{200, -1, {0, 0}, 60, 10, -80, 0, 80, 0, 90, 360, kCentre, kNoVariance, 4, 1, 37, 10,
                     Rate::PerLife, 0, {0.12f, 0.25f, 0.76f, 1}, kNone, {0, 0, 0, 1}, kNone, true};
const Preset kFlower{250, -1, {0, 0}, 80, 10, -60, 0, 15, 0, 90, 360, kCentre, kNoVariance, 4, 1, 30, 10,
                     Rate::PerLife, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, kNone, true};
const Preset kMeteor{150, -1, {-200, 200}, 15, 5, 0, 0, 0, 0, 90, 360, kCentre, kNoVariance, 2, 1, 60, 10,
                     Rate::PerLife, 0, {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, {0, 0, 0, 1}, kNone, true};
const Preset kSpiral{500, -1, {0, 0}, 150, 0, -380, 0, 45, 0, 90, 0, kCentre, kNoVariance, 12, 0, 20, 0,
                     Rate::PerLife, 0, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1},
                     {0.5f, 0.5f, 0.5f, 0}, false};
// Emits all 700 particles over its 0.1 duration, which is 7000 per second.
const Preset kExplosion{700, 0.1f, {0, 0}, 70, 40, 0, 0, 0, 0, 90, 360, kCentre, kNoVariance, 5, 2, 15, 10,
                        Rate::PerDuration, 0, {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0},
                        {0.5f, 0.5f, 0.5f, 0}, false};
const Preset kSmoke{200, -1, {0, 0}, 25, 10, 0, 0, 0, 0, 90, 5, {0.5f, 0, 0, 0}, {0, 0, 20, 0}, 4, 1, 60, 10,
                    Rate::PerLife, 0, {0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, {0, 0, 0, 1}, kNone, false};
// Snow and Rain are the only presets with a fixed rate: 10 and 20 particles per second.
const Preset kSnow{700, -1, {0, -1}, 5, 1, 0, 1, 0, 1, -90, 5, {0.5f, 1, 0, 10}, {0.5f, 0, 0, 0}, 45, 15, 10, 5,
                   Rate::Fixed, 10, {1, 1, 1, 1}, kNone, {1, 1, 1, 0}, kNone, false};
const Preset kRain{1000, -1, {10, -10}, 130, 30, 0, 1, 0, 1, -90, 5, {0.5f, 1, 0, 0}, {0.5f, 0, 0, 0}, 4.5f, 0, 4, 2,
                   Rate::Fixed, 20, {0.7f, 0.8f, 1, 1}, kNone, {0.7f, 0.8f, 1, 0.5f}, kNone, false};

// With no director services, the window counts as zero-sized and only the offsets remain.
CGPoint inWindow(WindowPoint p) {
    const ccDirectorServices* director = ccGetDirectorServices();
    const CGSize size = director ? director->winSize() : CGSizeZero;
    return CGPointMake(size.width * p.fx + p.dx, size.height * p.fy + p.dy);
}

// The emitter mode is set before gravity and the other gravity-mode values, because their setters
// assert that mode.
void apply(CCParticleSystemQuad* system, const Preset& p) {
    system->setDuration(p.duration);
    system->setEmitterMode(kCCParticleModeGravity);
    system->setGravity(p.gravity);
    system->setSpeed(p.speed);
    system->setSpeedVar(p.speedVar);
    system->setRadialAccel(p.radialAccel);
    system->setRadialAccelVar(p.radialAccelVar);
    system->setTangentialAccel(p.tangentialAccel);
    system->setTangentialAccelVar(p.tangentialAccelVar);
    system->setAngle(p.angle);
    system->setAngleVar(p.angleVar);
    system->setPosition(inWindow(p.position));
    system->setPosVar(inWindow(p.posVar));
    system->setLife(p.life);
    system->setLifeVar(p.lifeVar);
    system->setStartSize(p.startSize);
    system->setStartSizeVar(p.startSizeVar);
    // The start-equals-end marker makes each particle keep its start size.
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    // Uses the system's actual total, not the preset's count. A CCParticleFire built through
    // initWithTotalParticles(100) emits 100 / 3, about 33 particles per second, while node() gives
    // 250 / 3, about 83; Fireworks gives 1500 / 3.5, about 429.
    const float count = static_cast<float>(system->totalParticles());
    system->setEmissionRate(p.rate == Rate::Fixed ? p.fixedRate
                            : p.rate == Rate::PerDuration ? count / p.duration
                                                          : count / p.life);
    system->setStartColor(p.startColor);
    system->setStartColorVar(p.startColorVar);
    system->setEndColor(p.endColor);
    system->setEndColorVar(p.endColorVar);
    // The texture is set before the blend choice, because setBlendAdditive(false) picks its pair
    // according to whether the texture has premultiplied alpha.
    system->setTexture(CCTextureCache::sharedTextureCache()->addImage("fire.png"));
    system->setBlendAdditive(p.additive);
}

}  // namespace

// node() autoreleases the system that init built. beforeAll runs after the base setup and before
// apply.
#define CC_PARTICLE_PRESET_BODY(Name, preset, beforeAll)                        \
    Name* Name::node() {                                                        \
        Name* system = new Name();                                              \
        return ccAutoreleased(system, system->init());                          \
    }                                                                           \
    bool Name::init() { return initWithTotalParticles(preset.count); }          \
    bool Name::initWithTotalParticles(unsigned numberOfParticles) {             \
        if (!CCParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false; \
        beforeAll;                                                              \
        apply(this, preset);                                                    \
        return true;                                                            \
    }

CC_PARTICLE_PRESET_BODY(CCParticleFireworks, kFireworks, )
CC_PARTICLE_PRESET_BODY(CCParticleFire, kFire, )
// The sun turns additive before anything else is set; apply sets it again.
CC_PARTICLE_PRESET_BODY(CCParticleSun, kSun, setBlendAdditive(true))
CC_PARTICLE_PRESET_BODY(CCParticleGalaxy, kGalaxy, )
CC_PARTICLE_PRESET_BODY(CCParticleFlower, kFlower, )
CC_PARTICLE_PRESET_BODY(CCParticleMeteor, kMeteor, )
CC_PARTICLE_PRESET_BODY(CCParticleSpiral, kSpiral, )
CC_PARTICLE_PRESET_BODY(CCParticleExplosion, kExplosion, )
CC_PARTICLE_PRESET_BODY(CCParticleSmoke, kSmoke, )
CC_PARTICLE_PRESET_BODY(CCParticleSnow, kSnow, )
CC_PARTICLE_PRESET_BODY(CCParticleRain, kRain, )

#undef CC_PARTICLE_PRESET_BODY

}  // namespace glimward
