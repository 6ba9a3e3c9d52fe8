#pragma once
// The particle emitter: a node owning a fixed pool of particles that it emits at a steady rate
// while active and ages, moves, recolours, resizes and spins every frame, in gravity mode
// (velocity, gravity, radial and tangential acceleration) or radius mode (circling a centre
// with a shrinking or growing radius). It draws nothing: a drawing subclass writes each living
// particle's vertices in updateQuadWithParticle and uploads them in postStep.
// The frame step follows the node's time warp. Descriptions are XML property lists (the
// particle description format, with "isSimple" and "rotRelativeAngle"); a broken one gives no
// system and one log line. Positions inside particles are in pixels.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace platform {
class PlistValue;
}

namespace glimward {

class CCTexture2D;

enum ccParticleEmitterMode { kCCParticleModeGravity = 0, kCCParticleModeRadius = 1 };

enum tCCPositionType {
    // Particles stay where they were emitted in world space.
    kCCPositionTypeFree = 0,
    // Particles follow the emitter's parent but not the emitter's own moves.
    kCCPositionTypeRelative = 1,
    // Particles move with the emitter.
    kCCPositionTypeGrouped = 2,
};

constexpr float kCCParticleDurationInfinity = -1;
constexpr float kCCParticleStartSizeEqualToEndSize = -1;
constexpr float kCCParticleStartRadiusEqualToEndRadius = -1;
// Quads are drawn with 16-bit indices, four vertices a particle.
constexpr unsigned kCCParticleMaxPool = 16384;

// One particle: 21 floats. The last four mean velocity and accelerations in gravity mode,
// angle, angular speed and radius in radius mode.
struct sCCParticle {
    CGPoint pos;       // offset from the emitter, pixels
    CGPoint birthPos;  // emitter reference point at birth, pixels
    ccColor4F color;
    ccColor4F colorStep;  // per second
    float size = 0, sizeStep = 0;
    float rotation = 0, rotationStep = 0;  // degrees
    float lifeLeft = 0;                    // seconds
    union {
        struct {
            struct {
                float x, y;
            } velocity;  // pixels per second
            float radialAccel, tangentialAccel;
        } gravity;
        struct {
            float angle;         // radians
            float angularSpeed;  // radians per second
            float radius, radiusStep;
        } radius;
    } mode{};
};
static_assert(sizeof(sCCParticle) == 21 * sizeof(float), "a particle is 21 floats");

// A colour component as a vertex byte: truncated, out-of-range values clamped first.
inline uint8_t ccParticleColorByte(float component) {
    return component > 0 ? (component < 1 ? static_cast<uint8_t>(component * 255) : 255) : 0;
}

class CCParticleSystem : public CCNode {
public:
    // Autoreleased; null (one log line) when the file is missing or not a usable description.
    static CCParticleSystem* particleWithFile(const std::string& path);

    ~CCParticleSystem() override;
    // A system needs a capacity: init is a programming error.
    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithDictionary(const platform::PlistValue& dictionary);
    // Capacities above kCCParticleMaxPool are clamped (one log line).
    virtual bool initWithTotalParticles(unsigned numberOfParticles);

    // False when the pool is full.
    bool addParticle();
    void initParticle(sCCParticle* particle);
    // Emission stops; living particles live out their lives.
    void stopSystem();
    // Emission restarts; every living particle dies at the next update.
    void resetSystem();
    bool isFull() const { return particleCount_ == totalParticles_; }

    // The frame step; dt follows the node's time warp.
    void update(float dt) override;
    // Writes one living particle's vertices at index particleIdx (position in pixels).
    virtual void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) {}
    // Uploads the frame's vertices.
    virtual void postStep() {}

    // ---- texture and blending ----
    CCTexture2D* texture() const { return texture_; }
    // A texture without premultiplied alpha turns the default blend into (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    virtual void setTexture(CCTexture2D* texture);
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }
    bool blendAdditive() const;
    void setBlendAdditive(bool additive);

    // ---- gravity mode only ----
    CGPoint gravity() const;
    void setGravity(CGPoint gravity);
    float speed() const;
    void setSpeed(float speed);
    float speedVar() const;
    void setSpeedVar(float speedVar);
    float tangentialAccel() const;
    void setTangentialAccel(float accel);
    float tangentialAccelVar() const;
    void setTangentialAccelVar(float accelVar);
    float radialAccel() const;
    void setRadialAccel(float accel);
    float radialAccelVar() const;
    void setRadialAccelVar(float accelVar);

    // ---- radius mode only ----
    float startRadius() const;
    void setStartRadius(float radius);
    float startRadiusVar() const;
    void setStartRadiusVar(float radiusVar);
    // kCCParticleStartRadiusEqualToEndRadius keeps the radius.
    float endRadius() const;
    void setEndRadius(float radius);
    float endRadiusVar() const;
    void setEndRadiusVar(float radiusVar);
    float rotatePerSecond() const;
    void setRotatePerSecond(float degrees);
    float rotatePerSecondVar() const;
    void setRotatePerSecondVar(float degrees);

    // ---- plain properties ----
    // Seconds of emission; kCCParticleDurationInfinity emits forever.
    float duration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    CGPoint sourcePosition() const { return sourcePosition_; }
    void setSourcePosition(CGPoint position) { sourcePosition_ = position; }
    CGPoint posVar() const { return posVar_; }
    void setPosVar(CGPoint posVar) { posVar_ = posVar; }
    float life() const { return life_; }
    void setLife(float life) { life_ = life; }
    float lifeVar() const { return lifeVar_; }
    void setLifeVar(float lifeVar) { lifeVar_ = lifeVar; }
    float angle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float angleVar() const { return angleVar_; }
    void setAngleVar(float angleVar) { angleVar_ = angleVar; }
    ccColor4F startColor() const { return startColor_; }
    void setStartColor(ccColor4F color) { startColor_ = color; }
    ccColor4F startColorVar() const { return startColorVar_; }
    void setStartColorVar(ccColor4F color) { startColorVar_ = color; }
    ccColor4F endColor() const { return endColor_; }
    void setEndColor(ccColor4F color) { endColor_ = color; }
    ccColor4F endColorVar() const { return endColorVar_; }
    void setEndColorVar(ccColor4F color) { endColorVar_ = color; }
    float startSpin() const { return startSpin_; }
    virtual void setStartSpin(float spin) { startSpin_ = spin; }
    float startSpinVar() const { return startSpinVar_; }
    virtual void setStartSpinVar(float spinVar) { startSpinVar_ = spinVar; }
    float endSpin() const { return endSpin_; }
    virtual void setEndSpin(float spin) { endSpin_ = spin; }
    float endSpinVar() const { return endSpinVar_; }
    virtual void setEndSpinVar(float spinVar) { endSpinVar_ = spinVar; }
    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    // Never above the capacity the pool was made with.
    unsigned totalParticles() const { return totalParticles_; }
    void setTotalParticles(unsigned total);
    float startSize() const { return startSize_; }
    virtual void setStartSize(float size) { startSize_ = size; }
    float startSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float sizeVar) { startSizeVar_ = sizeVar; }
    // kCCParticleStartSizeEqualToEndSize keeps the size.
    float endSize() const { return endSize_; }
    virtual void setEndSize(float size) { endSize_ = size; }
    float endSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float sizeVar) { endSizeVar_ = sizeVar; }
    int positionType() const { return positionType_; }
    void setPositionType(int type) { positionType_ = type; }
    bool autoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    int emitterMode() const { return emitterMode_; }
    void setEmitterMode(int mode) { emitterMode_ = mode; }
    // After an update: the particles handed to the vertex writer that frame.
    unsigned particleIdx() const { return particleIdx_; }
    void setParticleIdx(unsigned index) { particleIdx_ = index; }
    bool active() const { return active_; }
    unsigned particleCount() const { return particleCount_; }
    bool isSimple() const { return isSimple_; }
    bool rotRelativeAngle() const { return rotRelativeAngle_; }
    // The living particles, indices 0 .. particleCount - 1; null before the first emission.
    const sCCParticle* particles() const { return particles_.get(); }

protected:
    // Emission on or off, nothing else touched (a subclass resuming a stopped system).
    void setActive(bool active) { active_ = active; }
    // The texture step of initWithDictionary, with the "textureFileName" value: by that name
    // through the texture cache, else from "textureImageData". False (one log line) when no texture
    // results. Subclasses that find the name elsewhere first (a sprite frame) override it.
    virtual bool initTextureWithDictionary(const platform::PlistValue& dictionary, const std::string& textureName);
    // The capacity of the pool, which totalParticles never exceeds.
    unsigned allocatedParticles() const { return allocatedParticles_; }
    // Makes the pool at the first emission: a level holds thousands of systems that never emit (a
    // crate's dust). False (one log line) when memory runs out; the system then emits nothing.
    virtual bool makePool();
    // The name of the description file being read, for log lines.
    const std::string& descriptionName() const { return descriptionName_; }

    // A GL vertex buffer for per-frame updates, first filled with `bytes` of `data`; its name.
    static unsigned createVertexBuffer(const void* data, size_t bytes);
    // Replaces the first `bytes` of the buffer with `data`.
    static void uploadVertexBuffer(unsigned buffer, const void* data, size_t bytes);
    // Owns what calloc/malloc gave.
    struct FreeDeleter {
        void operator()(void* p) const { std::free(p); }
    };

private:
    bool readDescription(const platform::PlistValue& dictionary);
    CGPoint referencePoint();
    void stepParticle(sCCParticle* particle, float dt, CGPoint reference);
    void removeWhenFinished();

    std::unique_ptr<sCCParticle[], FreeDeleter> particles_;
    unsigned allocatedParticles_ = 0;
    unsigned totalParticles_ = 0;
    unsigned particleCount_ = 0;
    unsigned particleIdx_ = 0;
    bool active_ = true;
    float duration_ = 0;
    float elapsed_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    CGPoint sourcePosition_, posVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    ccColor4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    int emitterMode_ = kCCParticleModeGravity;
    struct {
        CGPoint gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
    } gravityMode_;
    struct {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    } radiusMode_;
    CCTexture2D* texture_ = nullptr;
    ccBlendFunc blendFunc_;
    int positionType_ = kCCPositionTypeFree;
    bool autoRemoveOnFinish_ = false;
    bool isSimple_ = false;
    bool rotRelativeAngle_ = false;
    std::string descriptionName_;
};

}  // namespace glimward
