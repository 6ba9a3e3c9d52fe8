/*
 * Runs a particle emitter. A description, read from a property-list file (cached per file) or
 * passed in as a dictionary, fills the emitter's settings and its texture. The texture comes from
 * a bundle file or from a base64, compressed image embedded in the description.
 * initWithTotalParticles fixes the pool size and schedules update, and the pool itself is
 * allocated at the first emission. Each update emits particles at the emission rate, then ages and
 * moves the live ones, which always fill the first particleCount_ records, handing each to
 * updateQuadWithParticle before postStep.
 */
#include "particles/CCParticleSystem.h"

#include <GLES/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "support/CGPointExtension.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "support/ZipUtils.h"
#include "base/base64.h"
#include "support/ccRandom.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

namespace glimward {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// One variance draw in [-1, 1) from the engine's one generator, so a seed repeats a run.
float ccRandomMinus1To1() { return static_cast<float>(ccRandom()) * (1.0f / 1073741824.0f) - 1.0f; }

// A draw around value: a life of 3 with variance 0.25 gives a lifespan from 2.75 up to 3.25.
float vary(float value, float variance) { return value + variance * ccRandomMinus1To1(); }

// Reads the keys prefix + "Red", "Green", "Blue" and "Alpha", such as "startColorRed".
ccColor4F colourFrom(const platform::PlistValue& d, const std::string& prefix) {
    return ccColor4F{d.getFloat(prefix + "Red"), d.getFloat(prefix + "Green"), d.getFloat(prefix + "Blue"),
                     d.getFloat(prefix + "Alpha")};
}

// Descriptions read once per file: a level makes thousands of systems (two dust clouds a crate) out
// of a few files. An entry keeps the file's identity, size and time, so a file written anew is read
// anew.
// Shared by the loader threads and the main thread.
class DescriptionCache {
public:
    // The file is stat-ed before the lock is taken. A missing file or a changed stamp counts as a
    // miss, and the caller then reads the file itself.
    std::shared_ptr<const platform::PlistValue> find(const std::string& path) {
        Stamp stamp;
        if (!stampOf(path, &stamp)) return nullptr;
        std::lock_guard<std::mutex> lock(lock_);
        auto found = entries_.find(path);
        if (found == entries_.end() || found->second.stamp != stamp) return nullptr;
        return found->second.description;
    }
    // Stores a copy behind a shared pointer, so a caller still holding an earlier entry keeps it
    // valid when this one replaces it.
    void keep(const std::string& path, const platform::PlistValue& description) {
        Stamp stamp;
        if (!stampOf(path, &stamp)) return;
        auto shared = std::make_shared<const platform::PlistValue>(description);
        std::lock_guard<std::mutex> lock(lock_);
        entries_[path] = Entry{stamp, std::move(shared)};
    }

private:
    // Inode, size and nanosecond modification time together; a change in any of them makes the
    // entry stale.
    struct Stamp {
        ino_t inode = 0;
        off_t size = 0;
        timespec time{};
        bool operator!=(const Stamp& other) const {
            return inode != other.inode || size != other.size || time.tv_sec != other.time.tv_sec ||
                   time.tv_nsec != other.time.tv_nsec;
        }
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const platform::PlistValue> description;
    };
    // Returns false when stat fails; find and keep then have nothing to look up or store.
    static bool stampOf(const std::string& path, Stamp* stamp) {
        struct stat about {};
        if (::stat(path.c_str(), &about) != 0) return false;
        stamp->inode = about.st_ino;
        stamp->size = about.st_size;
        stamp->time = about.st_mtim;
        return true;
    }

    std::mutex lock_;
    std::unordered_map<std::string, Entry> entries_;
};

// Built on first use as a function-local static, which C++ initialises once even across threads.
// It is never destroyed, so it stays usable until the process ends.
DescriptionCache& descriptionCache() {
    static DescriptionCache* cache = new DescriptionCache();
    return *cache;
}

// The texture cache's name for an image embedded in a description without a texture name: one
// image is one texture, however many systems carry it.
std::string embeddedImageKey(const std::string& encoded) {
    // Both the hash and the length of the encoded text go into the key.
    char key[80];
    std::snprintf(key, sizeof key, "<particle image %016zx %zu>", std::hash<std::string>{}(encoded), encoded.size());
    return key;
}

}  // namespace

CCParticleSystem* CCParticleSystem::particleWithFile(const std::string& path) {
    CCParticleSystem* system = new CCParticleSystem();
    return ccAutoreleased(system, system->initWithFile(path));
}

CCParticleSystem::~CCParticleSystem() {
    if (texture_) texture_->release();
}

// Systems are made through initWithFile, initWithDictionary or initWithTotalParticles; plain init
// always fails.
bool CCParticleSystem::init() {
    NSAssert(false, "CCParticleSystem: Init not supported.");
    return false;
}

bool CCParticleSystem::initWithFile(const std::string& path) {
    // Set first, so that every log line below names the file.
    descriptionName_ = path;
    platform::PlistValue dictionary;
    // The reader has logged why a file cannot be read.
    if (!path.empty()) {
        // A cache hit skips the read and goes straight to initWithDictionary, which applies the
        // counts, settings and texture to this system.
        const std::string fullPath = CCFileUtils::fullPathFromRelativePath(path);
        if (std::shared_ptr<const platform::PlistValue> known = descriptionCache().find(fullPath))
            return initWithDictionary(*known);
        platform::LogHold reasons;
        bool read = platform::Plist::readFile(fullPath, dictionary);
        // After a failed read, fallBackFromVariant may make the path resolve differently, so the
        // second read resolves the relative path again.
        const bool fellBack = !read && CCFileUtils::fallBackFromVariant(fullPath, reasons);
        reasons.release();
        if (fellBack)
            read = platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(path), dictionary);
        if (!read) return false;
        // Only a description read at the first full path is cached, under that path.
        if (!fellBack && dictionary.isDict() && !dictionary.empty()) descriptionCache().keep(fullPath, dictionary);
    }
    // An empty dictionary would make a silent empty system.
    if (!dictionary.isDict() || dictionary.empty()) {
        platform::logLine("CCParticleSystem: cannot read the particle description \"" + path + "\"");
        return false;
    }
    return initWithDictionary(dictionary);
}

bool CCParticleSystem::initWithDictionary(const platform::PlistValue& dictionary) {
    // A dictionary given directly has no file name for the log lines.
    if (descriptionName_.empty()) descriptionName_ = "(dictionary)";
    if (!dictionary.isDict()) {
        platform::logLine("CCParticleSystem: the particle description \"" + descriptionName_ + "\" is no dictionary");
        return false;
    }
    // Read as a real, so that a huge or fractional count is clamped rather than read as 0.
    const double asked = dictionary.getReal("maxParticles");
    // NaN becomes 0, and anything outside 0 to kCCParticleMaxPool is pulled to the nearer end: -5
    // asks for 0 particles and is logged.
    const double count = std::isnan(asked) ? 0.0 : std::clamp(asked, 0.0, double(kCCParticleMaxPool));
    if (count != asked) {
        char line[160];
        std::snprintf(line, sizeof line, "\" asks for %g particles; clamped to %u", asked, unsigned(count));
        platform::logLine("CCParticleSystem: \"" + descriptionName_ + line);
    }
    if (!initWithTotalParticles(static_cast<unsigned>(count))) return false;
    // From here on a refusal must also drop the scheduler's hold, or the system would never be freed.
    if (!readDescription(dictionary) ||
        !initTextureWithDictionary(dictionary, dictionary.getString("textureFileName"))) {
        unscheduleUpdate();
        return false;
    }
    return true;
}

bool CCParticleSystem::readDescription(const platform::PlistValue& d) {
    angle_ = d.getFloat("angle");
    angleVar_ = d.getFloat("angleVariance");
    duration_ = d.getFloat("duration");
    // The blend values are taken as GL enum numbers. setTexture may still replace a GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA pair later.
    blendFunc_.src = static_cast<uint32_t>(d.getInteger("blendFuncSource"));
    blendFunc_.dst = static_cast<uint32_t>(d.getInteger("blendFuncDestination"));
    isSimple_ = d.getBool("isSimple");
    rotRelativeAngle_ = d.getBool("rotRelativeAngle");
    startColor_ = colourFrom(d, "startColor");
    startColorVar_ = colourFrom(d, "startColorVariance");
    endColor_ = colourFrom(d, "finishColor");
    endColorVar_ = colourFrom(d, "finishColorVariance");
    startSize_ = d.getFloat("startParticleSize");
    startSizeVar_ = d.getFloat("startParticleSizeVariance");
    endSize_ = d.getFloat("finishParticleSize");
    endSizeVar_ = d.getFloat("finishParticleSizeVariance");
    setPosition(CGPointMake(d.getFloat("sourcePositionx"), d.getFloat("sourcePositiony")));
    posVar_ = CGPointMake(d.getFloat("sourcePositionVariancex"), d.getFloat("sourcePositionVariancey"));
    startSpin_ = d.getFloat("rotationStart");
    startSpinVar_ = d.getFloat("rotationStartVariance");
    endSpin_ = d.getFloat("rotationEnd");
    endSpinVar_ = d.getFloat("rotationEndVariance");

    // Only the gravity and radius modes are accepted. The mode is stored after the check, so a
    // refused description leaves the earlier mode in place.
    const int64_t mode = d.getInteger("emitterType");
    if (mode == kCCParticleModeGravity) {
        gravityMode_.gravity = CGPointMake(d.getFloat("gravityx"), d.getFloat("gravityy"));
        gravityMode_.speed = d.getFloat("speed");
        gravityMode_.speedVar = d.getFloat("speedVariance");
        gravityMode_.radialAccel = d.getFloat("radialAcceleration");
        gravityMode_.radialAccelVar = d.getFloat("radialAccelVariance");
        gravityMode_.tangentialAccel = d.getFloat("tangentialAcceleration");
        gravityMode_.tangentialAccelVar = d.getFloat("tangentialAccelVariance");
    } else if (mode == kCCParticleModeRadius) {
        // The radius starts at "maxRadius" and moves toward "minRadius"; a description gives the
        // end radius no variance.
        radiusMode_.startRadius = d.getFloat("maxRadius");
        radiusMode_.startRadiusVar = d.getFloat("maxRadiusVariance");
        radiusMode_.endRadius = d.getFloat("minRadius");
        radiusMode_.endRadiusVar = 0;
        radiusMode_.rotatePerSecond = d.getFloat("rotatePerSecond");
        radiusMode_.rotatePerSecondVar = d.getFloat("rotatePerSecondVariance");
    } else {
        platform::logLine("CCParticleSystem: Invalid emitterType " + std::to_string(mode) + " in \"" +
                          descriptionName_ + "\"");
        return false;
    }
    emitterMode_ = static_cast<int>(mode);

    life_ = d.getFloat("particleLifespan");
    lifeVar_ = d.getFloat("particleLifespanVariance");
    // One full pool per lifespan: 250 particles living 2 seconds give 125 per second.
    emissionRate_ = static_cast<float>(totalParticles_) / life_;
    return true;
}

bool CCParticleSystem::initWithTotalParticles(unsigned numberOfParticles) {
    if (!CCNode::init()) return false;
    if (numberOfParticles > kCCParticleMaxPool) {
        platform::logLine("CCParticleSystem: " + std::to_string(numberOfParticles) + " particles asked for; clamped to " +
                          std::to_string(kCCParticleMaxPool));
        numberOfParticles = kCCParticleMaxPool;
    }
    // setTotalParticles may later change totalParticles_, but never above allocatedParticles_,
    // which is fixed here.
    totalParticles_ = numberOfParticles;
    isSimple_ = false;
    allocatedParticles_ = numberOfParticles;
    particleCount_ = 0;
    active_ = true;
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    positionType_ = kCCPositionTypeFree;
    emitterMode_ = kCCParticleModeGravity;
    autoRemoveOnFinish_ = false;
    // Scheduled at once, so any caller that abandons a system initialised this far must unschedule
    // it.
    scheduleUpdateWithPriority(1);
    return true;
}

// With a pool of 200, asking for 300 keeps 200 and logs.
void CCParticleSystem::setTotalParticles(unsigned total) {
    if (total > allocatedParticles_)
        platform::logLine("CCParticleSystem: totalParticles " + std::to_string(total) + " is above the pool of " +
                          std::to_string(allocatedParticles_) + "; kept at the pool");
    totalParticles_ = std::min(total, allocatedParticles_);
}

// ---- emission ----

bool CCParticleSystem::makePool() {
    // Allocated on the first emission, zero-filled, and never resized afterwards.
    if (particles_) return true;
    // At least one record, so that an empty pool is still a valid allocation.
    particles_.reset(static_cast<sCCParticle*>(std::calloc(std::max(allocatedParticles_, 1u), sizeof(sCCParticle))));
    if (!particles_) platform::logLine("Particle system: not enough memory");
    return particles_ != nullptr;
}

bool CCParticleSystem::addParticle() {
    // Live records always occupy indices 0 up to particleCount_, and a new one goes right after
    // them.
    if (particleCount_ >= totalParticles_ || !makePool()) return false;
    initParticle(&particles_[particleCount_]);
    ++particleCount_;
    return true;
}

void CCParticleSystem::initParticle(sCCParticle* p) {
    const float s = __ccContentScaleFactor;
    // A negative draw gives 0.
    p->lifeLeft = std::max(0.0f, vary(life_, lifeVar_));
    p->pos.x = vary(sourcePosition_.x, posVar_.x) * s;
    p->pos.y = vary(sourcePosition_.y, posVar_.y) * s;

    ccColor4F start = startColor_, end = endColor_;
    // isSimple_ skips the colour variance; the colour still blends from start to end.
    if (!isSimple_) {
        start = ccColor4F{clampf(vary(startColor_.r, startColorVar_.r), 0, 1),
                          clampf(vary(startColor_.g, startColorVar_.g), 0, 1),
                          clampf(vary(startColor_.b, startColorVar_.b), 0, 1),
                          clampf(vary(startColor_.a, startColorVar_.a), 0, 1)};
        end = ccColor4F{clampf(vary(endColor_.r, endColorVar_.r), 0, 1), clampf(vary(endColor_.g, endColorVar_.g), 0, 1),
                        clampf(vary(endColor_.b, endColorVar_.b), 0, 1), clampf(vary(endColor_.a, endColorVar_.a), 0, 1)};
    }
    // The steps are per second over this lifespan, so each value reaches its end as life runs out:
    // alpha going from 1 to 0 over 2 seconds changes by -0.5 a second.
    const float life = p->lifeLeft;
    p->color = start;
    p->colorStep = ccColor4F{(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                             (end.a - start.a) / life};

    // Sizes are scaled to pixels.
    p->size = std::max(0.0f, vary(startSize_, startSizeVar_)) * s;
    if (endSize_ == kCCParticleStartSizeEqualToEndSize) {
        p->sizeStep = 0;
    } else {
        const float endSize = std::max(0.0f, vary(endSize_, endSizeVar_)) * s;
        p->sizeStep = (endSize - p->size) / life;
    }

    const float startSpin = vary(startSpin_, startSpinVar_);
    const float endSpin = vary(endSpin_, endSpinVar_);
    p->rotation = startSpin;
    p->rotationStep = (endSpin - startSpin) / life;

    // Only the free and relative types record a birth position, and stepParticle uses it only for
    // those two.
    if (positionType_ == kCCPositionTypeFree)
        p->birthPos = ccpMult(convertToWorldSpace(CGPointZero), s);
    else if (positionType_ == kCCPositionTypeRelative)
        p->birthPos = ccpMult(position(), s);

    // Converted from degrees to radians. With rotRelativeAngle, the sprite turns to face its
    // direction and does not spin: 90 degrees gives a rotation of -90.
    const float a = vary(angle_, angleVar_) * kDegreesToRadians;
    if (rotRelativeAngle_) {
        p->rotation = a * -kRadiansToDegrees;
        p->rotationStep = 0;
    }

    // Speed 60 at 90 degrees gives a velocity of (0, 60), times the content scale.
    if (emitterMode_ == kCCParticleModeGravity) {
        const float v = vary(gravityMode_.speed, gravityMode_.speedVar) * s;
        p->mode.gravity.velocity = {std::cos(a) * v, std::sin(a) * v};
        p->mode.gravity.radialAccel = vary(gravityMode_.radialAccel, gravityMode_.radialAccelVar) * s;
        p->mode.gravity.tangentialAccel = vary(gravityMode_.tangentialAccel, gravityMode_.tangentialAccelVar) * s;
    } else {
        p->mode.radius.radius = vary(radiusMode_.startRadius, radiusMode_.startRadiusVar) * s;
        // The start-equals-end marker keeps the radius fixed; otherwise the radius moves to the
        // drawn end radius over the lifespan.
        if (radiusMode_.endRadius == kCCParticleStartRadiusEqualToEndRadius) {
            p->mode.radius.radiusStep = 0;
        } else {
            const float endRadius = vary(radiusMode_.endRadius, radiusMode_.endRadiusVar) * s;
            p->mode.radius.radiusStep = (endRadius - p->mode.radius.radius) / life;
        }
        p->mode.radius.angle = a;
        // Converted from degrees per second to radians per second.
        p->mode.radius.angularSpeed = vary(radiusMode_.rotatePerSecond, radiusMode_.rotatePerSecondVar) * kDegreesToRadians;
    }
}

// Emission ends, and the elapsed time now reads as the full duration; particles already alive live
// out their lives.
void CCParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Every live particle is left with no life, so the next visible update removes them all while
// emission starts over.
void CCParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    for (unsigned i = 0; i < particleCount_; ++i) particles_[i].lifeLeft = 0;
}

// ---- the frame step ----

CGPoint CCParticleSystem::referencePoint() {
    // The same origin that initParticle stores as birthPos; any other position type gives zero.
    const float s = __ccContentScaleFactor;
    if (positionType_ == kCCPositionTypeFree) return ccpMult(convertToWorldSpace(CGPointZero), s);
    if (positionType_ == kCCPositionTypeRelative) return ccpMult(position(), s);
    return CGPointZero;
}

void CCParticleSystem::update(float dt) {
    // Both the node's own time warp and the global one scale the step, unless the system is immune
    // to them.
    if (!timeWarpImmune()) dt *= timeWarpValue();
    if (!globalTimeWarpImmune()) dt *= globalTimeWarp();

    if (active_ && emissionRate_ != 0) {
        // rate is the number of seconds between particles. With an emission rate of 100 and dt of
        // 0.035, the counter reaches 0.035 and three particles come out, leaving 0.005 for the
        // next frame.
        const float rate = 1.0f / emissionRate_;
        emitCounter_ += dt;
        while (particleCount_ < totalParticles_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != kCCParticleDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    particleIdx_ = 0;
    const CGPoint reference = referencePoint();
    // An invisible system neither ages nor removes its particles, but postStep still runs.
    if (visible()) {
        while (particleIdx_ < particleCount_) {
            sCCParticle* p = &particles_[particleIdx_];
            p->lifeLeft -= dt;
            if (p->lifeLeft > 0) {
                stepParticle(p, dt, reference);
                ++particleIdx_;
                continue;
            }
            // The last living record fills the gap and is stepped next, in this same frame.
            if (particleIdx_ != particleCount_ - 1) *p = particles_[particleCount_ - 1];
            // With 5 live and index 1 dead, record 4 moves into index 1, the count drops to 4, and
            // index 1 is stepped next.
            --particleCount_;
            // Returns before postStep, since the system has been taken out of the tree.
            if (particleCount_ == 0 && autoRemoveOnFinish_) {
                removeWhenFinished();
                return;
            }
        }
    }
    postStep();
}

void CCParticleSystem::stepParticle(sCCParticle* p, float dt, CGPoint reference) {
    // isSimple_ particles do not move; only their colour, size and rotation change.
    if (!isSimple_) {
        if (emitterMode_ == kCCParticleModeGravity) {
            CGPoint n = CGPointZero;
            // The position is relative to the emitter, so the radial direction points away from
            // it. At the emitter itself there is no direction, and both accelerations are zero.
            if (p->pos.x != 0 || p->pos.y != 0) n = ccpNormalize(p->pos);
            const CGPoint radial = ccpMult(n, p->mode.gravity.radialAccel);
            const CGPoint tangential = ccpMult(CGPointMake(-n.y, n.x), p->mode.gravity.tangentialAccel);
            const CGPoint accel = ccpAdd(ccpAdd(radial, tangential), gravityMode_.gravity);
            // The velocity is updated first, and the position then moves with the new velocity.
            p->mode.gravity.velocity.x += accel.x * dt;
            p->mode.gravity.velocity.y += accel.y * dt;
            p->pos.x += p->mode.gravity.velocity.x * dt;
            p->pos.y += p->mode.gravity.velocity.y * dt;
        } else {
            p->mode.radius.angle += p->mode.radius.angularSpeed * dt;
            p->mode.radius.radius += p->mode.radius.radiusStep * dt;
            // Radius mode sets the position from the angle and radius instead of integrating a
            // velocity.
            p->pos = CGPointMake(-std::cos(p->mode.radius.angle) * p->mode.radius.radius,
                                 -std::sin(p->mode.radius.angle) * p->mode.radius.radius);
        }
    }
    p->color.r += p->colorStep.r * dt;
    p->color.g += p->colorStep.g * dt;
    p->color.b += p->colorStep.b * dt;
    p->color.a += p->colorStep.a * dt;
    // Size never falls below 0.
    p->size = std::max(0.0f, p->size + p->sizeStep * dt);
    p->rotation += p->rotationStep * dt;

    CGPoint newPosition = p->pos;
    // Takes out the emitter's movement since the particle's birth. Take a particle born with the
    // reference at (100,0), now at position (10,0), with the reference at (150,0): it is drawn at
    // (-40,0), so it does not follow the emitter.
    if (positionType_ == kCCPositionTypeFree || positionType_ == kCCPositionTypeRelative)
        newPosition = ccpSub(p->pos, ccpSub(reference, p->birthPos));
    updateQuadWithParticle(p, newPosition);
}

void CCParticleSystem::removeWhenFinished() {
    // The parent may hold the last reference; the step still returns through this object.
    retain();
    // Unscheduled first, so no further update reaches a system that is leaving the tree; the
    // autorelease below balances the retain above.
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
    autorelease();
}

// ---- vertex buffers of the drawing subclasses ----

unsigned CCParticleSystem::createVertexBuffer(const void* data, size_t bytes) {
    // Marked for frequent updates, and the binding is reset to 0 afterwards.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

void CCParticleSystem::uploadVertexBuffer(unsigned buffer, const void* data, size_t bytes) {
    // Writes from the start of the buffer. bytes must not exceed the size given at creation, or GL
    // refuses the write.
    if (!buffer || bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// ---- mode-bound properties ----

#define CC_GRAVITY_ONLY NSAssert(emitterMode_ == kCCParticleModeGravity, "Particle Mode should be Gravity")
// Each mode's getters and setters assert that the system is in that mode, so setEmitterMode has to
// come before them.
#define CC_RADIUS_ONLY NSAssert(emitterMode_ == kCCParticleModeRadius, "Particle Mode should be Radius")

CGPoint CCParticleSystem::gravity() const { CC_GRAVITY_ONLY; return gravityMode_.gravity; }
void CCParticleSystem::setGravity(CGPoint gravity) { CC_GRAVITY_ONLY; gravityMode_.gravity = gravity; }
float CCParticleSystem::speed() const { CC_GRAVITY_ONLY; return gravityMode_.speed; }
void CCParticleSystem::setSpeed(float speed) { CC_GRAVITY_ONLY; gravityMode_.speed = speed; }
float CCParticleSystem::speedVar() const { CC_GRAVITY_ONLY; return gravityMode_.speedVar; }
void CCParticleSystem::setSpeedVar(float speedVar) { CC_GRAVITY_ONLY; gravityMode_.speedVar = speedVar; }
float CCParticleSystem::tangentialAccel() const { CC_GRAVITY_ONLY; return gravityMode_.tangentialAccel; }
void CCParticleSystem::setTangentialAccel(float accel) { CC_GRAVITY_ONLY; gravityMode_.tangentialAccel = accel; }
float CCParticleSystem::tangentialAccelVar() const { CC_GRAVITY_ONLY; return gravityMode_.tangentialAccelVar; }
void CCParticleSystem::setTangentialAccelVar(float v) { CC_GRAVITY_ONLY; gravityMode_.tangentialAccelVar = v; }
float CCParticleSystem::radialAccel() const { CC_GRAVITY_ONLY; return gravityMode_.radialAccel; }
void CCParticleSystem::setRadialAccel(float accel) { CC_GRAVITY_ONLY; gravityMode_.radialAccel = accel; }
float CCParticleSystem::radialAccelVar() const { CC_GRAVITY_ONLY; return gravityMode_.radialAccelVar; }
void CCParticleSystem::setRadialAccelVar(float v) { CC_GRAVITY_ONLY; gravityMode_.radialAccelVar = v; }

float CCParticleSystem::startRadius() const { CC_RADIUS_ONLY; return radiusMode_.startRadius; }
void CCParticleSystem::setStartRadius(float radius) { CC_RADIUS_ONLY; radiusMode_.startRadius = radius; }
float CCParticleSystem::startRadiusVar() const { CC_RADIUS_ONLY; return radiusMode_.startRadiusVar; }
void CCParticleSystem::setStartRadiusVar(float v) { CC_RADIUS_ONLY; radiusMode_.startRadiusVar = v; }
float CCParticleSystem::endRadius() const { CC_RADIUS_ONLY; return radiusMode_.endRadius; }
void CCParticleSystem::setEndRadius(float radius) { CC_RADIUS_ONLY; radiusMode_.endRadius = radius; }
float CCParticleSystem::endRadiusVar() const { CC_RADIUS_ONLY; return radiusMode_.endRadiusVar; }
void CCParticleSystem::setEndRadiusVar(float v) { CC_RADIUS_ONLY; radiusMode_.endRadiusVar = v; }
float CCParticleSystem::rotatePerSecond() const { CC_RADIUS_ONLY; return radiusMode_.rotatePerSecond; }
void CCParticleSystem::setRotatePerSecond(float degrees) { CC_RADIUS_ONLY; radiusMode_.rotatePerSecond = degrees; }
float CCParticleSystem::rotatePerSecondVar() const { CC_RADIUS_ONLY; return radiusMode_.rotatePerSecondVar; }
void CCParticleSystem::setRotatePerSecondVar(float v) { CC_RADIUS_ONLY; radiusMode_.rotatePerSecondVar = v; }

#undef CC_GRAVITY_ONLY
#undef CC_RADIUS_ONLY

// ---- texture and blending ----

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    // Retaining before releasing keeps the texture alive when the same one is set again.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // A texture without premultiplied alpha turns the default pair into straight alpha blending;
    // any other pair is kept.
    if (texture_ && !texture_->hasPremultipliedAlpha() && blendFunc_.src == GL_ONE &&
        blendFunc_.dst == GL_ONE_MINUS_SRC_ALPHA)
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

// Only GL_SRC_ALPHA with GL_ONE counts as additive.
bool CCParticleSystem::blendAdditive() const { return blendFunc_.src == GL_SRC_ALPHA && blendFunc_.dst == GL_ONE; }

// Turning additive off picks the pair that suits the current texture, so the texture has to be set
// first for that choice to fit it.
void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive)
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE};
    else if (!texture_ || texture_->hasPremultipliedAlpha())
        blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    else
        blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

bool CCParticleSystem::initTextureWithDictionary(const platform::PlistValue& dictionary, const std::string& textureName) {
    // An empty name names no file; the embedded image is the only source then. A name from the
    // description is a bundle file: an absolute one or one climbing out is refused.
    const bool safeName = textureName.empty() || platform::isSafeRelativeName(textureName);
    if (!safeName)
        platform::logLine("CCParticleSystem: \"" + descriptionName_ + "\" names a texture outside the bundle: \"" +
                          textureName + "\"; refused");
    // A texture set before this call is kept; a named file goes through the texture cache.
    if (!texture_ && !textureName.empty() && safeName)
        setTexture(CCTextureCache::sharedTextureCache()->addImage(textureName));
    const platform::PlistValue* data = dictionary.find("textureImageData");
    // The embedded image is used only when no texture came from a file.
    const bool embedded = !texture_ && data && data->isString();
    // Without a name the image is kept under its content, so the next system finds it decoded.
    const std::string imageKey = embedded && textureName.empty() ? embeddedImageKey(data->asString()) : textureName;
    if (embedded && textureName.empty())
        if (CCTexture2D* known = CCTextureCache::sharedTextureCache()->textureForKey(imageKey)) setTexture(known);
    if (!texture_ && embedded) {
        const std::string& text = data->asString();
        unsigned char* decoded = nullptr;
        // Decoded first, then inflated. Each buffer is freed as soon as the next stage no longer
        // needs it, on failure too.
        const size_t decodedLength =
            base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &decoded);
        if (!decoded || decodedLength == 0) {
            std::free(decoded);
            platform::logLine("CCParticleSystem: error decoding textureImageData of \"" + descriptionName_ + "\"");
            return false;
        }
        unsigned char* inflated = nullptr;
        const size_t inflatedLength = ccInflateMemory(decoded, decodedLength, &inflated);
        std::free(decoded);
        if (!inflated || inflatedLength == 0) {
            std::free(inflated);
            platform::logLine("CCParticleSystem: error ungzipping textureImageData of \"" + descriptionName_ + "\"");
            return false;
        }
        // An image that cannot be made leaves texture_ null, which the check below reports.
        UIImage* image = UIImage::imageWithData(inflated, inflatedLength);
        std::free(inflated);
        if (image) setTexture(CCTextureCache::sharedTextureCache()->addCGImage(image->CGImage(), imageKey));
    }
    if (!texture_) {
        platform::logLine("CCParticleSystem: error loading the texture of \"" + descriptionName_ + "\"");
        return false;
    }
    return true;
}

}  // namespace glimward
