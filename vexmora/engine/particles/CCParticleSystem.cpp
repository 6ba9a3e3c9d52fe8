/*
 * Runs a particle emitter. It loads its settings from a property-list dictionary and allocates a
 * fixed pool of particles. On each scheduled update it emits new particles at a steady rate and
 * moves, recolours and retires live ones. initWithFile feeds initWithDictionary, which sizes the
 * pool through initWithTotalParticles, overwrites the defaults set there, and then has
 * initTextureFromDictionary pick a texture. Live particles fill the first m_uParticleCount slots
 * of the pool. Each particle carries per-second deltas computed at birth, so stepping it is linear
 * accumulation plus the emitter mode's motion.
 */
#include "CCParticleSystem.h"

#include "CCContentManager.h"
#include "CCDictionary.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCMacros.h"
#include "CCPointExtension.h"
#include "CCScheduler.h"
#include "CCImage.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCString.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "ZipUtils.h"
#include "base64.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Pi over 180; applied to the emission angle and to rotatePerSecond, which the file gives in
// degrees.
constexpr float kDegreesToRadians = 0.017453292f;

// A uniform draw in [-1, 1) from the process-wide generator, so a seed repeats a whole run.
float randomMinus1To1() { return 2.0f * static_cast<float>(platform::random() * (1.0 / 2147483648.0)) - 1.0f; }

// The base plus the variance times a uniform draw, so vary(10, 2) lands in [8, 12).
float vary(float value, float variance) { return value + variance * randomMinus1To1(); }

// A zero lifetime would make every per-second change infinite; such a particle just dies.
float perSecond(float change, float timeToLive) { return timeToLive > 0 ? change / timeToLive : 0.0f; }

// The factors GL ES 2.0 blending takes; only the source side takes GL_SRC_ALPHA_SATURATE.
bool isBlendFactor(int factor, bool source) {
    // Any value not listed, such as a malformed number from a particle file, falls to default and
    // is rejected.
    switch (factor) {
        case GL_ZERO:
        case GL_ONE:
        case GL_SRC_COLOR:
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA:
        case GL_ONE_MINUS_DST_ALPHA:
        case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR:
        case GL_CONSTANT_COLOR:
        case GL_ONE_MINUS_CONSTANT_COLOR:
        case GL_CONSTANT_ALPHA:
        case GL_ONE_MINUS_CONSTANT_ALPHA:
            return true;
        case GL_SRC_ALPHA_SATURATE:
            return source;
        default:
            return false;
    }
}

}  // namespace

CCParticleSystem::CCParticleSystem() = default;

CCParticleSystem::~CCParticleSystem() {
    // The pool comes from calloc, so free matches it; on a system that was never initialised the
    // pointer is null and free does nothing.
    if (m_pScheduler)
        unscheduleUpdate();
    std::free(m_pParticles);
    CC_SAFE_RELEASE(m_pTexture);
}

// Returns 2 only when the director's iPad scale factor is exactly 2; any other factor, such as
// 1.5, gives 1.
float CCParticleSystem::sizeFactor() { return CCDirector::sharedDirector()->getIPadScaleFactor() == 2.0f ? 2.0f : 1.0f; }

bool CCParticleSystem::initWithFile(const char* plistFile) {
    // The resolved path is kept so the texture name and log messages can refer to the particle
    // file; the dictionary itself is looked up by the name as given.
    const char* fullPath = CCFileUtils::sharedFileUtils()->fullPathFromRelativePath(plistFile);
    m_sPlistFile = fullPath ? fullPath : "";
    CCDictionary* dictionary = CCContentManager::sharedManager()->dictionaryForFile(plistFile);
    // A missing or unreadable file comes back empty; running it as an empty system would hide that.
    if (!dictionary || dictionary->count() == 0) {
        CCLog("Particle system: cannot read the particle file \"%s\"", plistFile);
        return false;
    }
    return initWithDictionary(dictionary);
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary) {
    if (!dictionary) {
        CCLog("Particle system: no particle dictionary for \"%s\"", m_sPlistFile.c_str());
        return false;
    }
    auto floatOf = [dictionary](const char* key) { return dictionary->valueForKey(key)->floatValue(); };
    auto colourOf = [&floatOf](const std::string& prefix) {
        return ccColor4F{floatOf((prefix + "Red").c_str()), floatOf((prefix + "Green").c_str()),
                         floatOf((prefix + "Blue").c_str()), floatOf((prefix + "Alpha").c_str())};
    };

    // The count is read as a signed int and refused when negative, so the cast below cannot turn
    // -1 into a huge unsigned count.
    const int maxParticles = dictionary->valueForKey("maxParticles")->intValue();
    if (maxParticles < 0) {
        CCLog("Particle system: \"%s\" has a negative maxParticles (%d)", m_sPlistFile.c_str(), maxParticles);
        return false;
    }
    // The pool is sized first because initWithTotalParticles also resets the blend function,
    // emitter mode and position type; each value read below overrides those defaults, so this call
    // must come before them.
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles)))
        return false;

    m_fAngle = floatOf("angle");
    m_fAngleVar = floatOf("angleVariance");
    m_fDuration = floatOf("duration");
    // An unknown factor would reach GL as an error that breaks later drawing and read-back.
    auto blendFactorOf = [&](const char* key, bool source, unsigned int fallback) {
        const int factor = dictionary->valueForKey(key)->intValue();
        if (isBlendFactor(factor, source))
            return static_cast<unsigned int>(factor);
        CCLog("Particle system: \"%s\" has an unknown %s %d; %u is used", m_sPlistFile.c_str(), key, factor, fallback);
        return fallback;
    };
    // The fallbacks form the premultiplied-alpha pair that updateBlendFunc recognises.
    m_tBlendFunc.src = blendFactorOf("blendFuncSource", true, GL_ONE);
    m_tBlendFunc.dst = blendFactorOf("blendFuncDestination", false, GL_ONE_MINUS_SRC_ALPHA);
    m_tStartColor = colourOf("startColor");
    m_tStartColorVar = colourOf("startColorVariance");
    m_tEndColor = colourOf("finishColor");
    m_tEndColorVar = colourOf("finishColorVariance");
    m_fStartSize = floatOf("startParticleSize");
    m_fStartSizeVar = floatOf("startParticleSizeVariance");
    m_fEndSize = floatOf("finishParticleSize");
    m_fEndSizeVar = floatOf("finishParticleSizeVariance");
    // The file's source position becomes the node's position; initParticle varies births around
    // m_tSourcePosition instead.
    setPosition(CCPoint(floatOf("sourcePositionx"), floatOf("sourcePositiony")));
    m_tPosVar = CCPoint(floatOf("sourcePositionVariancex"), floatOf("sourcePositionVariancey"));
    m_fStartSpin = floatOf("rotationStart");
    m_fStartSpinVar = floatOf("rotationStartVariance");
    m_fEndSpin = floatOf("rotationEnd");
    m_fEndSpinVar = floatOf("rotationEndVariance");

    // emitterType decides which of the two groups of keys is read; the other group's fields keep
    // the values they already had.
    m_nEmitterMode = dictionary->valueForKey("emitterType")->intValue();
    if (m_nEmitterMode == kCCParticleModeRadius) {
        m_fStartRadius = floatOf("maxRadius");
        m_fStartRadiusVar = floatOf("maxRadiusVariance");
        // In radius mode the file's maxRadius is the start radius and minRadius the end radius,
        // with no end variance.
        m_fEndRadius = floatOf("minRadius");
        m_fEndRadiusVar = 0;
        m_fRotatePerSecond = floatOf("rotatePerSecond");
        m_fRotatePerSecondVar = floatOf("rotatePerSecondVariance");
    } else if (m_nEmitterMode == kCCParticleModeGravity) {
        m_tGravity = CCPoint(floatOf("gravityx"), floatOf("gravityy"));
        m_fSpeed = floatOf("speed");
        m_fSpeedVar = floatOf("speedVariance");
        m_fRadialAccel = floatOf("radialAcceleration");
        m_fRadialAccelVar = floatOf("radialAccelVariance");
        m_fTangentialAccel = floatOf("tangentialAcceleration");
        m_fTangentialAccelVar = floatOf("tangentialAccelVariance");
    } else {
        CCLog("Particle system: \"%s\" has an unknown emitterType %d", m_sPlistFile.c_str(), m_nEmitterMode);
        return false;
    }

    m_fLife = floatOf("particleLifespan");
    m_fLifeVar = floatOf("particleLifespanVariance");
    // No lifespan means nothing to emit, not an infinite rate.
    m_fEmissionRate = m_fLife > 0 ? static_cast<float>(m_uTotalParticles) / m_fLife : 0.0f;
    // A positive lifespan so small that the quotient overflows to infinity is treated like no
    // lifespan.
    if (!std::isfinite(m_fEmissionRate))
        m_fEmissionRate = 0;

    // With a batch node set, no texture is loaded here and m_bOpacityModifyRGB keeps its current
    // value.
    if (m_pBatchNode)
        return true;
    m_bOpacityModifyRGB = false;
    return initTextureFromDictionary(dictionary);
}

// Tries three sources in order: a cached sprite frame with this name, an image file resolved
// relative to the particle file, then base64 and zlib data embedded in the dictionary. Having none
// of them still counts as success, with no texture set.
bool CCParticleSystem::initTextureFromDictionary(CCDictionary* dictionary) {
    const std::string name = dictionary->valueForKey("textureFileName")->getCString();
    const char* fullPath = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name.c_str(), m_sPlistFile.c_str());
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str())) {
        setTextureWithRect(frame->getTexture(), frame->getRect());
        return true;
    }
    // An empty name would make the path the particle file's folder, which is no image.
    if (!name.empty()) {
        if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fullPath)) {
            setTexture(texture);
            return true;
        }
    }
    const std::string data = dictionary->valueForKey("textureImageData")->getCString();
    if (data.empty())
        return true;

    // base64Decode allocates the output buffer; it is freed on failure here, or after inflating.
    unsigned char* decoded = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(data.data()),
                                           static_cast<unsigned int>(data.size()), &decoded);
    if (!decoded || decodedLength <= 0) {
        std::free(decoded);
        CCLog("Particle system: \"%s\" has textureImageData that is not base64", m_sPlistFile.c_str());
        return false;
    }
    unsigned char* inflated = nullptr;
    // The decoded buffer is freed as soon as inflating is done, whether or not inflating
    // succeeded.
    const int inflatedLength = ccInflateMemory(decoded, static_cast<unsigned int>(decodedLength), &inflated);
    std::free(decoded);
    if (!inflated || inflatedLength <= 0) {
        std::free(inflated);
        CCLog("Particle system: \"%s\" has textureImageData that does not inflate", m_sPlistFile.c_str());
        return false;
    }
    CCImage* image = new CCImage();
    // The unknown format lets the image work out its own format from the bytes.
    const bool decodedImage = image->initWithImageData(inflated, inflatedLength, CCImage::kFmtUnKnown, 0, 0, 8);
    std::free(inflated);
    if (!decodedImage) {
        image->release();
        CCLog("Particle system: \"%s\" has textureImageData that is no image", m_sPlistFile.c_str());
        return false;
    }
    // The resolved path is the key under which the embedded image goes into the texture cache; the
    // local image reference is then dropped.
    setTexture(CCTextureCache::sharedTextureCache()->addUIImage(image, fullPath));
    image->release();
    return true;
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    // Example: asking for more than kMaxParticles logs the request and sizes the pool at
    // kMaxParticles instead.
    if (numberOfParticles > kMaxParticles) {
        CCLog("Particle system: %u particles asked for, clamped to %u", numberOfParticles, kMaxParticles);
        numberOfParticles = kMaxParticles;
    }
    m_uTotalParticles = numberOfParticles;
    std::free(m_pParticles);
    // At least one slot is allocated, so a zero-particle system still gets a non-null pool, with a
    // total of 0.
    m_pParticles = static_cast<sCCParticle*>(std::calloc(std::max(numberOfParticles, 1u), sizeof(sCCParticle)));
    if (!m_pParticles) {
        CCLog("Particle system: cannot allocate %u particles", numberOfParticles);
        // On failure all counts are zeroed, so addParticle and update treat the pool as empty.
        m_uTotalParticles = m_uAllocatedParticles = m_uParticleCount = 0;
        return false;
    }
    m_uAllocatedParticles = numberOfParticles;
    m_uParticleCount = 0;
    // Defaults for a system built without a dictionary; from here on update runs every frame at
    // priority 1.
    m_bIsActive = true;
    m_tBlendFunc = {1, 771};
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    m_bTransformSystemDirty = false;
    scheduleUpdateWithPriority(1);
    return true;
}

void CCParticleSystem::setTotalParticles(unsigned int total) {
    // The total can shrink but cannot grow past the pool: with 100 slots allocated, asking for 150
    // gives 100.
    m_uTotalParticles = std::min(total, m_uAllocatedParticles);
}

bool CCParticleSystem::addParticle() {
    // A new particle takes the first free slot, right after the live ones.
    if (m_uParticleCount >= m_uTotalParticles)
        return false;
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

// Each random start and end value is drawn once, here, and turned into a per-second change over
// the particle's lifetime, so stepParticle only adds change times dt.
void CCParticleSystem::initParticle(sCCParticle* particle) {
    const float factor = sizeFactor();
    // The lifetime is floored at 0; perSecond then gives zero deltas, and update retires the
    // particle on its first pass.
    particle->timeToLive = std::max(0.0f, vary(m_fLife, m_fLifeVar));
    const float ttl = particle->timeToLive;
    // The birth position is an offset around m_tSourcePosition, scaled by the size factor like the
    // size, speed and radius below.
    particle->pos.x = vary(m_tSourcePosition.x, m_tPosVar.x) * factor;
    particle->pos.y = vary(m_tSourcePosition.y, m_tPosVar.y) * factor;

    // Each channel is clamped after varying: start red 0.8 with variance 0.5 and a draw of 1 gives
    // 1.3, which is stored as 1.
    const ccColor4F start = {clampf(vary(m_tStartColor.r, m_tStartColorVar.r), 0, 1),
                             clampf(vary(m_tStartColor.g, m_tStartColorVar.g), 0, 1),
                             clampf(vary(m_tStartColor.b, m_tStartColorVar.b), 0, 1),
                             clampf(vary(m_tStartColor.a, m_tStartColorVar.a), 0, 1)};
    const ccColor4F end = {clampf(vary(m_tEndColor.r, m_tEndColorVar.r), 0, 1),
                           clampf(vary(m_tEndColor.g, m_tEndColorVar.g), 0, 1),
                           clampf(vary(m_tEndColor.b, m_tEndColorVar.b), 0, 1),
                           clampf(vary(m_tEndColor.a, m_tEndColorVar.a), 0, 1)};
    particle->color = start;
    // Example: alpha going from 1 to 0 over a 2-second life gives a deltaColor alpha of -0.5 per
    // second.
    particle->deltaColor = {perSecond(end.r - start.r, ttl), perSecond(end.g - start.g, ttl),
                            perSecond(end.b - start.b, ttl), perSecond(end.a - start.a, ttl)};

    particle->size = std::max(0.0f, vary(m_fStartSize, m_fStartSizeVar)) * factor;
    // The marker value means the particle keeps its start size for its whole life.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, vary(m_fEndSize, m_fEndSizeVar)) * factor;
        particle->deltaSize = perSecond(endSize - particle->size, ttl);
    }

    particle->rotation = vary(m_fStartSpin, m_fStartSpinVar);
    const float endSpin = vary(m_fEndSpin, m_fEndSpinVar);
    particle->deltaRotation = perSecond(endSpin - particle->rotation, ttl);

    // startPos records where the emitter was at birth, in the same space update uses for current.
    // With any other position type, startPos is not written here.
    if (m_ePositionType == kCCPositionTypeRelative) {
        particle->startPos = {m_obPosition.x * factor, m_obPosition.y * factor};
    } else if (m_ePositionType == kCCPositionTypeFree) {
        const CCPoint world = convertToWorldSpace(CCPoint(0, 0));
        particle->startPos = {world.x * factor, world.y * factor};
    }

    // The angle is converted to radians once. Gravity mode uses it as the direction of the start
    // velocity; radius mode uses it as the start angle around the emitter.
    const float a = vary(m_fAngle, m_fAngleVar) * kDegreesToRadians;
    if (m_nEmitterMode == kCCParticleModeGravity) {
        const float speed = vary(m_fSpeed, m_fSpeedVar) * factor;
        particle->dir = {std::cos(a) * speed, std::sin(a) * speed};
        particle->radialAccel = vary(m_fRadialAccel, m_fRadialAccelVar);
        particle->tangentialAccel = vary(m_fTangentialAccel, m_fTangentialAccelVar);
    } else {
        particle->radius = vary(m_fStartRadius, m_fStartRadiusVar) * factor;
        const float endRadius = vary(m_fEndRadius, m_fEndRadiusVar) * factor;
        particle->deltaRadius =
            m_fEndRadius == kCCParticleStartRadiusEqualToEndRadius ? 0.0f : perSecond(endRadius - particle->radius, ttl);
        particle->angle = a;
        // rotatePerSecond is given in degrees and converted to radians per second.
        particle->angularSpeed = vary(m_fRotatePerSecond, m_fRotatePerSecondVar) * kDegreesToRadians;
    }
}

void CCParticleSystem::update(float dt) {
    // Emission runs only while the system is active and has a rate; rate is the number of seconds
    // between births.
    if (m_bIsActive && m_fEmissionRate != 0) {
        const float rate = 1.0f / m_fEmissionRate;
        // A full system does not bank time, so no burst follows a full period.
        if (m_uParticleCount < m_uTotalParticles) {
            m_fEmitCounter += dt;
            // Example: a rate of 0.02 and a dt of 0.05 with an empty counter emit two particles:
            // 0.05 > 0.02 leaves 0.03, 0.03 > 0.02 leaves 0.01, and 0.01 stops.
            while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
                addParticle();
                m_fEmitCounter -= rate;
            }
        }
        m_fElapsed += dt;
        // Unless duration is the infinity marker, emitting stops once the elapsed time passes it;
        // live particles keep going until they die.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) {
            m_bIsActive = false;
            m_fElapsed = m_fDuration;
            m_fEmitCounter = 0;
        }
    }

    m_uParticleIdx = 0;
    const float factor = sizeFactor();
    ccParticlePoint current = {0, 0};
    // current is computed the same way initParticle computes startPos, so their difference is how
    // far the emitter has moved since a particle's birth.
    if (m_ePositionType == kCCPositionTypeRelative) {
        current = {m_obPosition.x * factor, m_obPosition.y * factor};
    } else if (m_ePositionType == kCCPositionTypeFree) {
        const CCPoint world = convertToWorldSpace(CCPoint(0, 0));
        current = {world.x * factor, world.y * factor};
    }

    // While the node is hidden, particles are neither aged nor moved.
    if (m_bVisible) {
        while (m_uParticleIdx < m_uParticleCount) {
            sCCParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                stepParticle(p, dt, current, factor);
                ++m_uParticleIdx;
                continue;
            }
            // A dead particle is overwritten by the last live one, and the index is not advanced,
            // so that moved particle is aged in this same pass. Example: with 5 live, a death at
            // slot 1 copies slot 4 into slot 1 and leaves 4.
            if (m_uParticleIdx != m_uParticleCount - 1)
                std::memcpy(p, &m_pParticles[m_uParticleCount - 1], sizeof(sCCParticle));
            --m_uParticleCount;
            if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                // Returns at once because removing itself can drop the last outside reference; the
                // rest of this update is skipped.
                removeSelfWhenFinished();
                return;
            }
        }
        m_bTransformSystemDirty = false;
    }

    if (!m_pBatchNode)
        postStep();
}

// In gravity mode, radial is the unit vector from the emitter origin to the particle, and
// tangential is radial turned a quarter turn, each scaled by its acceleration. Example: pos (3, 4)
// gives length 5 and radial (0.6, 0.8); a tangential accel of 10 gives (-8, 6).
void CCParticleSystem::stepParticle(sCCParticle* p, float dt, const ccParticlePoint& current, float factor) {
    if (m_nEmitterMode == kCCParticleModeGravity) {
        ccParticlePoint radial = {0, 0};
        // A particle exactly at the origin has no direction, so it gets no radial or tangential
        // pull instead of a division by zero.
        if (p->pos.x != 0 || p->pos.y != 0) {
            const float length = std::sqrt(p->pos.x * p->pos.x + p->pos.y * p->pos.y);
            radial = {p->pos.x / length, p->pos.y / length};
        }
        const ccParticlePoint tangential = {-radial.y * p->tangentialAccel, radial.x * p->tangentialAccel};
        radial = {radial.x * p->radialAccel, radial.y * p->radialAccel};
        p->dir.x += (radial.x + tangential.x + m_tGravity.x) * dt;
        p->dir.y += (radial.y + tangential.y + m_tGravity.y) * dt;
        p->pos.x += p->dir.x * dt;
        p->pos.y += p->dir.y * dt;
    } else {
        p->angle += p->angularSpeed * dt;
        p->radius += p->deltaRadius * dt;
        p->pos = {-std::cos(p->angle) * p->radius, -std::sin(p->angle) * p->radius};
    }
    p->color.r += p->deltaColor.r * dt;
    p->color.g += p->deltaColor.g * dt;
    p->color.b += p->deltaColor.b * dt;
    p->color.a += p->deltaColor.a * dt;
    // Size is floored at 0 so a shrinking particle never gets a negative size.
    p->size = std::max(0.0f, p->size + p->deltaSize * dt);
    p->rotation += p->deltaRotation * dt;

    m_tNewPosition.x = p->pos.x;
    m_tNewPosition.y = p->pos.y;
    // Subtracting the emitter's movement since birth leaves earlier particles where they were
    // emitted instead of following the node. startPos and current both carry the size factor; with
    // a factor of 2, the half brings their difference back to unscaled units.
    if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative) {
        const float half = factor == 2.0f ? 0.5f : 1.0f;
        m_tNewPosition.x -= (current.x - p->startPos.x) * half;
        m_tNewPosition.y -= (current.y - p->startPos.y) * half;
    }
    if (m_pBatchNode) {
        m_tNewPosition.x += m_obPosition.x;
        m_tNewPosition.y += m_obPosition.y;
    }
    updateQuadWithParticle(p, m_tNewPosition);
}

void CCParticleSystem::removeSelfWhenFinished() {
    // The parent may hold the last reference; this step still has to return through the object.
    retain();
    // Unscheduling first stops further updates. The parent removes the node with cleanup, and the
    // autorelease balances the retain above, so the object lives until the autorelease pool
    // drains.
    unscheduleUpdate();
    if (m_pParent)
        m_pParent->removeChild(this, true);
    autorelease();
}

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    // Setting the same texture again returns early, so updateBlendFunc does not run again.
    if (m_pTexture == texture)
        return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    updateBlendFunc();
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc) {
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst) {
        m_tBlendFunc = blendFunc;
        updateBlendFunc();
    }
}

// Only the premultiplied pair is adjusted. With a premultiplied texture it stays and opacity
// modifies RGB; otherwise it becomes the straight-alpha pair. Any other blend function is left
// alone, with m_bOpacityModifyRGB false.
void CCParticleSystem::updateBlendFunc() {
    if (!m_pTexture)
        return;
    const bool premultiplied = m_pTexture->hasPremultipliedAlpha();
    m_bOpacityModifyRGB = false;
    if (m_tBlendFunc.src == GL_ONE && m_tBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
        if (premultiplied)
            m_bOpacityModifyRGB = true;
        else
            m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

// True only for the exact source-alpha and one pair.
bool CCParticleSystem::isBlendAdditive() { return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE; }

// Turning additive off picks the premultiplied pair when there is no texture or the texture is
// premultiplied, and the straight-alpha pair otherwise.
void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive)
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE};
    else if (!m_pTexture || m_pTexture->hasPremultipliedAlpha())
        m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    else
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCParticleSystem::setRotation(float rotation) {
    // Each transform setter marks the system dirty; update clears the flag after a visible pass
    // over the particles.
    m_bTransformSystemDirty = true;
    CCNode::setRotation(rotation);
}

void CCParticleSystem::setScaleX(float scaleX) {
    m_bTransformSystemDirty = true;
    CCNode::setScaleX(scaleX);
}

void CCParticleSystem::setScaleY(float scaleY) {
    m_bTransformSystemDirty = true;
    CCNode::setScaleY(scaleY);
}

void CCParticleSystem::setScale(float scale) {
    m_bTransformSystemDirty = true;
    CCNode::setScale(scale);
}

}  // namespace engine
