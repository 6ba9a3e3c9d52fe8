/*
 * Declares the particle record, the sentinel and mode constants, and the base particle node whose
 * settings a subclass reads while it turns living particles into geometry. Particles live in
 * m_pParticles, which has m_uAllocatedParticles slots, and m_uParticleCount of them are alive.
 * m_uParticleIdx names the slot being worked on: the quad system writes that slot's quad and draws
 * that many quads. Gravity and radius settings are stored side by side whatever the mode.
 */
#pragma once
// A node that emits short-lived particles at a steady rate and moves, recolours, resizes and spins
// them each frame, in one of two modes: gravity (velocity plus accelerations) or radius (circling
// the emitter). Configured from a particle property list. It never draws by itself: each living
// particle goes to updateQuadWithParticle, which the quad system overrides.
#include <string>

#include "CCGeometry.h"
#include "CCNode.h"
#include "ccTypes.h"

namespace engine {

// Both are used here only through pointers, so forward declarations are enough.
class CCDictionary;
class CCTexture2D;

// A particle's own plain point: the slots are one flat array copied with memcpy.
struct ccParticlePoint {
    // Two floats with no constructor, so the struct stays trivially copyable, as copying slots
    // with memcpy needs.
    float x, y;
};

// One slot of the particle array. The quad system grows slots with realloc and clears them with
// memset, so the type must stay trivially copyable and every field must be valid as all-zero
// bytes.
struct sCCParticle {
    ccParticlePoint pos;       // offset from the emission point
    ccParticlePoint startPos;  // emitter position at birth (free and relative types)
    // The quad system clamps each channel to a byte. When opacity modifies RGB it first multiplies
    // r, g and b by alpha.
    ccColor4F color;
    ccColor4F deltaColor;
    // The full edge of the particle's square: the quad spans size/2 each way from its position, so
    // size 10 at (100, 50) gives corners from (95, 45) to (105, 55).
    float size;
    float deltaSize;
    // In the quad system a value of exactly 0 takes the unrotated path, and any other value is
    // turned through sine and cosine.
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;
    // Gravity mode.
    ccParticlePoint dir;
    float radialAccel;
    float tangentialAccel;
    // Radius mode.
    float angle;
    float angularSpeed;
    float radius;
    float deltaRadius;
};

// Sentinel -1 values for the duration and the end size or radius settings. They are plain ints, so
// the float properties hold them as -1.0f.
enum {
    kCCParticleDurationInfinity = -1,
    kCCParticleStartSizeEqualToEndSize = -1,
    kCCParticleStartRadiusEqualToEndRadius = -1,
};

enum tCCPositionType {
    kCCPositionTypeFree = 0,
    kCCPositionTypeRelative = 1,
    kCCPositionTypeGrouped = 2,
};

enum {
    kCCParticleModeGravity = 0,
    kCCParticleModeRadius = 1,
};

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    // Sixteen-bit quad indices reach 4 x 16384 vertices; larger systems are clamped.
    static constexpr unsigned int kMaxParticles = 16384;

    CCParticleSystem();
    ~CCParticleSystem() override;

    bool initWithFile(const char* plistFile);
    bool initWithDictionary(CCDictionary* dictionary);
    // Virtual so the quad system can size its quad and index arrays after the base has set
    // m_uTotalParticles. The quad system returns false whenever this does.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    bool addParticle();
    void initParticle(sCCParticle* particle);

    void update(float dt) override;
    virtual void updateWithNoTime() { update(0.0f); }
    // Empty here, so a plain particle system steps its particles but produces no geometry. The
    // quad system fills the quad at m_uParticleIdx.
    virtual void updateQuadWithParticle(sCCParticle* particle, const CCPoint& newPosition) {}
    // Empty here. The quad system uploads the first m_uParticleCount quads to its vertex buffer.
    virtual void postStep() {}

    virtual CCNode* getBatchNode() { return m_pBatchNode; }
    // Only stores the pointer. The quad destructor frees its quad and index arrays and its GL
    // buffers only while this is null.
    virtual void setBatchNode(CCNode* batchNode) { m_pBatchNode = batchNode; }
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    // The number of living particles. The quad system's postStep uploads this many quads.
    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    virtual const CCPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
    virtual const CCPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const CCPoint& posVar) { m_tPosVar = posVar; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }

    virtual const CCPoint& getGravity() { return m_tGravity; }
    virtual void setGravity(const CCPoint& gravity) { m_tGravity = gravity; }
    virtual float getSpeed() { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    virtual float getSpeedVar() { return m_fSpeedVar; }
    virtual void setSpeedVar(float speedVar) { m_fSpeedVar = speedVar; }
    virtual float getTangentialAccel() { return m_fTangentialAccel; }
    virtual void setTangentialAccel(float accel) { m_fTangentialAccel = accel; }
    virtual float getTangentialAccelVar() { return m_fTangentialAccelVar; }
    virtual void setTangentialAccelVar(float accelVar) { m_fTangentialAccelVar = accelVar; }
    virtual float getRadialAccel() { return m_fRadialAccel; }
    virtual void setRadialAccel(float accel) { m_fRadialAccel = accel; }
    virtual float getRadialAccelVar() { return m_fRadialAccelVar; }
    virtual void setRadialAccelVar(float accelVar) { m_fRadialAccelVar = accelVar; }

    virtual float getStartRadius() { return m_fStartRadius; }
    virtual void setStartRadius(float radius) { m_fStartRadius = radius; }
    virtual float getStartRadiusVar() { return m_fStartRadiusVar; }
    virtual void setStartRadiusVar(float radiusVar) { m_fStartRadiusVar = radiusVar; }
    virtual float getEndRadius() { return m_fEndRadius; }
    virtual void setEndRadius(float radius) { m_fEndRadius = radius; }
    virtual float getEndRadiusVar() { return m_fEndRadiusVar; }
    virtual void setEndRadiusVar(float radiusVar) { m_fEndRadiusVar = radiusVar; }
    virtual float getRotatePerSecond() { return m_fRotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { m_fRotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() { return m_fRotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float degrees) { m_fRotatePerSecondVar = degrees; }

    virtual void setScale(float scale);
    virtual bool isActive() { return m_bIsActive; }
    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float size) { m_fStartSize = size; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float sizeVar) { m_fStartSizeVar = sizeVar; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float size) { m_fEndSize = size; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float sizeVar) { m_fEndSizeVar = sizeVar; }
    virtual const ccColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    virtual const ccColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const ccColor4F& color) { m_tStartColorVar = color; }
    virtual const ccColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    virtual const ccColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const ccColor4F& color) { m_tEndColorVar = color; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float spin) { m_fStartSpin = spin; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float spinVar) { m_fStartSpinVar = spinVar; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float spin) { m_fEndSpin = spin; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float spinVar) { m_fEndSpinVar = spinVar; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    // Never above the slots allocated: the quad system grows them, this one cannot.
    virtual void setTotalParticles(unsigned int total);
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    // The quad system also picks the part of the texture its quads show.
    virtual void setTextureWithRect(CCTexture2D* texture, const CCRect& rect) { setTexture(texture); }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override;
    // Fits the blend function and colour premultiplication to the texture's alpha.
    virtual void updateBlendFunc();
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);
    virtual bool isOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool value) { m_bOpacityModifyRGB = value; }
    virtual int getPositionType() { return m_ePositionType; }
    // Stores any int unchecked, so values outside tCCPositionType are kept as given.
    virtual void setPositionType(int type) { m_ePositionType = type; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    // Stored unchecked like the position type: any int is kept.
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }

    void setRotation(float rotation) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;

    const std::string& getPlistFile() const { return m_sPlistFile; }
    float getElapsed() const { return m_fElapsed; }
    float getEmitCounter() const { return m_fEmitCounter; }
    unsigned int getParticleIdx() const { return m_uParticleIdx; }
    // Can exceed getTotalParticles after the total was lowered. The quad arrays and GL buffers are
    // sized by this figure, not by the total.
    unsigned int getAllocatedParticles() const { return m_uAllocatedParticles; }
    // Points at m_uAllocatedParticles slots. Growth in the quad system reallocs this array and may
    // move it, so a pointer kept from before then is stale.
    const sCCParticle* getParticles() const { return m_pParticles; }

protected:
    // 2 on iPad, where every length a particle is born with doubles.
    static float sizeFactor();
    bool initTextureFromDictionary(CCDictionary* dictionary);
    void stepParticle(sCCParticle* particle, float dt, const ccParticlePoint& current, float factor);
    void removeSelfWhenFinished();

    std::string m_sPlistFile;
    float m_fElapsed = 0;
    CCPoint m_tGravity;
    float m_fSpeed = 0, m_fSpeedVar = 0;
    float m_fTangentialAccel = 0, m_fTangentialAccelVar = 0;
    float m_fRadialAccel = 0, m_fRadialAccelVar = 0;
    float m_fStartRadius = 0, m_fStartRadiusVar = 0;
    float m_fEndRadius = 0, m_fEndRadiusVar = 0;
    float m_fRotatePerSecond = 0, m_fRotatePerSecondVar = 0;
    // Must come from the malloc family, since the quad system grows it with realloc and clears it
    // with memset.
    sCCParticle* m_pParticles = nullptr;
    float m_fEmitCounter = 0;
    // During a step, the slot whose quad is being written. The quad system's draw() also takes
    // m_uParticleIdx * 6 indices from it.
    unsigned int m_uParticleIdx = 0;
    CCNode* m_pBatchNode = nullptr;
    unsigned int m_uAtlasIndex = 0;
    bool m_bTransformSystemDirty = false;
    // Only ever grows in the quad system. Lowering the total leaves it unchanged, so the larger
    // slots are reused.
    unsigned int m_uAllocatedParticles = 0;
    bool m_bIsActive = true;
    unsigned int m_uParticleCount = 0;
    float m_fDuration = 0;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0, m_fLifeVar = 0;
    float m_fAngle = 0, m_fAngleVar = 0;
    float m_fStartSize = 0, m_fStartSizeVar = 0;
    float m_fEndSize = 0, m_fEndSizeVar = 0;
    ccBlendFunc m_tBlendFunc = {1, 771};
    // Value-initialised, so every channel starts at 0 until a dictionary or a setter fills it.
    ccColor4F m_tStartColor{}, m_tStartColorVar{}, m_tEndColor{}, m_tEndColorVar{};
    float m_fStartSpin = 0, m_fStartSpinVar = 0;
    float m_fEndSpin = 0, m_fEndSpinVar = 0;
    float m_fEmissionRate = 0;
    unsigned int m_uTotalParticles = 0;
    CCTexture2D* m_pTexture = nullptr;
    bool m_bOpacityModifyRGB = false;
    int m_ePositionType = kCCPositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    int m_nEmitterMode = kCCParticleModeGravity;
    // Reused for every particle of a step.
    CCPoint m_tNewPosition;
};

}  // namespace engine
