/*
 * A scrolling water surface is built from a row of HillPoint key points, set half a random
 * wavelength apart and alternating above and below the surface height. When flipTime is non-zero,
 * each added point bobs between its height and its reflection across the surface by a repeating
 * eased yOffset tween on the shared action manager. Between neighbouring points the curve is a
 * half cosine, sampled every hillSegmentWidth_ into a textured triangle strip that stands on y =
 * 0. updateWaves moves every point by speedX_, trims points that have left the screen, adds one on
 * the incoming side, advances the texture offset and rebuilds the strip. getCurveYPos samples the
 * same curve for other code.
 */
#include "MVWaveSimulator.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "textures/CCTexture2D.h"
#include "GameRandom.h"
#include "base/ccCreate.h"

namespace glimward {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// ---- HillPoint ----

HillPoint* HillPoint::newHill(float x, float y) {
    auto* hill = new HillPoint();
    return ccAutoreleased(hill, hill->initHill(x, y));
}

bool HillPoint::initHill(float x, float y) {
    if (!CCNode::init()) return false;
    CCNode::setPosition(CGPointMake(x, y));
    return true;
}

CGPoint HillPoint::curvePosition() const {
    const CGPoint at = position();
    // The bob offset is added and the result clamped at 0, so the curve never falls below the
    // strip's base.
    return CGPointMake(at.x, std::max(at.y + yOffset_, 0.0f));
}

void HillPoint::setPosition(CGPoint at) { CCNode::setPosition(CGPointMake(at.x, std::max(at.y, 0.0f))); }

bool HillPoint::setValueForKey(const std::string& key, float value) {
    if (key != "yOffset") return CCNode::setValueForKey(key, value);
    yOffset_ = value;
    return true;
}

// Calls CCNode::setPosition directly because only x changes; y was already clamped.
void HillPoint::offsetX(float dx) { CCNode::setPosition(CGPointMake(position().x + dx, position().y)); }
void HillPoint::pausePointActions() { CCActionManager::sharedManager()->pauseTarget(this); }
void HillPoint::resumePointActions() { CCActionManager::sharedManager()->resumeTarget(this); }
// Removes every action of this point from the shared manager, including its repeating bob.
void HillPoint::cleanupPoint() { CCActionManager::sharedManager()->removeAllActionsFromTarget(this); }

// ---- MVWaveSimulator ----

MVWaveSimulator* MVWaveSimulator::createWaveSimulatorWithFile(const std::string& file, float waveLenMin,
                                                              float waveLenMax, float surfaceHeight,
                                                              float waveHeightMin, float waveHeightMax, float speed,
                                                              float flipTime, float width) {
    auto* wave = new MVWaveSimulator();
    return ccAutoreleased(wave, wave->initWaveSimulatorWithFile(file, waveLenMin, waveLenMax, surfaceHeight,
                                                                waveHeightMin, waveHeightMax, speed, flipTime, width));
}

bool MVWaveSimulator::initWaveSimulatorWithFile(const std::string& file, float waveLenMin, float waveLenMax,
                                                float surfaceHeight, float waveHeightMin, float waveHeightMax,
                                                float speed, float flipTime, float width) {
    if (!initWithFile(file)) return false;
    setAnchorPoint(CGPointZero);
    waveLenMin_ = waveLenMin;
    waveLenMax_ = waveLenMax;
    surfaceHeight_ = surfaceHeight;
    waveHeightMin_ = waveHeightMin;
    waveHeightMax_ = waveHeightMax;
    speedX_ = speed;
    waveFlipTime_ = flipTime;
    width_ = width;
    // The step is a tenth of the shortest wavelength, but at least 8. For example, 200 gives 20,
    // while 50 would give 5 and is raised to 8.
    hillSegmentWidth_ = waveLenMin / 10 > 8 ? static_cast<int>(waveLenMin / 10) : 8;
    // Points sit at least half a wavelength apart. For a width of 960 and a minimum wavelength of
    // 200, the count is ceil(960 / 100) + 1 = 11.
    maxHillKeyPoints_ = static_cast<int>(std::ceil(width / (waveLenMin * 0.5f)) + 1);
    // For a minimum wavelength of zero or below, the count is fixed at 2.
    if (waveLenMin <= 0) maxHillKeyPoints_ = 2;
    hillKeyPoints_ = CCArray::arrayWithCapacity(static_cast<uint32_t>(std::max(maxHillKeyPoints_, 1)));
    hillKeyPoints_->retain();
    // Each key-point span needs at most ceil(longest half wave / step) + 1 columns of two
    // vertices. With a maximum wavelength of 300 and a step of 20, that is (8 + 1) × 2 = 18 per
    // span, or 198 for 11 points.
    const int perSegment = static_cast<int>((std::ceil(waveLenMax * 0.5f / hillSegmentWidth_) + 1) * 2);
    const size_t strip = static_cast<size_t>(std::max(maxHillKeyPoints_ * perSegment, 4));
    hillVertices_.resize(strip);
    hillTexCoords_.resize(strip);
    // Each new point adds π to the angle, so sin gives 1, −1, 1 … and points alternate between
    // crest and trough.
    angleCounter_ = -kPi / 2;
    // The texture width is at least 1, which keeps the u division in emitVertex finite.
    textureSize_ = std::max(1, static_cast<int>(textureRect().size.width));
    texOffsetCounter_ = 0;
    generateHillKeyPoints();
    resetHillVertices();
    return true;
}

MVWaveSimulator::~MVWaveSimulator() {
    if (!hillKeyPoints_) return;
    for (uint32_t i = 0; i < hillKeyPoints_->count(); ++i) point(i)->cleanupPoint();
    hillKeyPoints_->release();
}

HillPoint* MVWaveSimulator::point(uint32_t i) const {
    return static_cast<HillPoint*>(hillKeyPoints_->objectAtIndex(i));
}

void MVWaveSimulator::generateHillKeyPoints() {
    // The first point sits on the surface at x = 0 and has no bob action.
    hillKeyPoints_->addObject(HillPoint::newHill(0, surfaceHeight_));
    for (int i = 0; i < maxHillKeyPoints_; ++i) {
        addNewHillKeyPoint(false);
        // Generation stops as soon as the newest point lies past the right edge, even if fewer
        // than maxHillKeyPoints_ were added.
        if (static_cast<HillPoint*>(hillKeyPoints_->lastObject())->truePosition().x > width_) break;
    }
}

void MVWaveSimulator::addNewHillKeyPoint(bool atFront) {
    const float direction = atFront ? -1.0f : 1.0f;
    HillPoint* reference = atFront ? point(0) : static_cast<HillPoint*>(hillKeyPoints_->lastObject());
    angleCounter_ += kPi;
    const float length = randomFloatBetween(waveLenMin_, waveLenMax_);
    const float amplitude = randomFloatBetween(waveHeightMin_, waveHeightMax_);
    const float y = surfaceHeight_ + static_cast<float>(std::sin(angleCounter_)) * amplitude;
    // The new point is placed from the reference's true position, without its bob, so bobbing
    // never shifts the spacing.
    HillPoint* hill = HillPoint::newHill(reference->truePosition().x + direction * length * 0.5f, y);
    if (atFront)
        hillKeyPoints_->insertObject(hill, 0);
    else
        hillKeyPoints_->addObject(hill);
    if (waveFlipTime_ == 0) return;
    // mirror is the yOffset that reflects the point across the surface. With a surface at 100 and
    // y = 130 it is −60, so the point swings to 70 and back.
    const float mirror = (surfaceHeight_ - y) * 2;
    auto* there = CCEaseInOut::actionWithAction(CCActionTween::actionWithDuration(waveFlipTime_, "yOffset", 0, mirror), 2.0f);
    auto* back = CCEaseInOut::actionWithAction(CCActionTween::actionWithDuration(waveFlipTime_, "yOffset", mirror, 0), 2.0f);
    auto* flip = CCRepeatForever::actionWithAction(CCSequence::actionOne(there, back));
    CCActionManager::sharedManager()->addAction(flip, hill, false);
}

void MVWaveSimulator::updateWaves() {
    const uint32_t count = hillKeyPoints_->count();
    // Each call moves the points by speedX_, not by time, so the scrolling speed follows the call
    // rate.
    for (uint32_t i = 0; i < count; ++i) point(i)->offsetX(speedX_);
    if (speedX_ < 0) {
        // The first point is dropped only once the second has also gone past the left edge, which
        // keeps one point off-screen to start the curve.
        while (hillKeyPoints_->count() >= 2 && point(1)->truePosition().x < 0) {
            point(0)->cleanupPoint();
            hillKeyPoints_->removeObjectAtIndex(0);
        }
        // At most one point is added per call, when the last point has come inside the width.
        if (static_cast<HillPoint*>(hillKeyPoints_->lastObject())->truePosition().x < width_) addNewHillKeyPoint(false);
    } else if (speedX_ > 0) {
        // The last point is dropped only while the last two points both lie beyond the right edge.
        while (hillKeyPoints_->count() >= 2 && point(hillKeyPoints_->count() - 2)->truePosition().x > width_ &&
               point(hillKeyPoints_->count() - 1)->truePosition().x > width_) {
            static_cast<HillPoint*>(hillKeyPoints_->lastObject())->cleanupPoint();
            hillKeyPoints_->removeObjectAtIndex(hillKeyPoints_->count() - 1);
        }
        if (point(0)->truePosition().x > 0) addNewHillKeyPoint(true);
    }
    // The texture offset moves with the points, so the texture scrolls with the waves.
    texOffsetCounter_ += speedX_;
    resetHillVertices();
}

void MVWaveSimulator::emitVertex(float x, float y) {
    // Only when the row outgrew the arrays made for it: never in a steady frame.
    if (static_cast<size_t>(nHillVertices_) + 2 > hillVertices_.size()) {
        hillVertices_.resize(hillVertices_.size() * 2);
        hillTexCoords_.resize(hillTexCoords_.size() * 2);
    }
    // The texture repeats every half of its width. For a texture 256 wide, x = 128 at offset 0
    // gives u = 1, and GL_REPEAT wraps values beyond that.
    const float u = (x + texOffsetCounter_) / static_cast<float>(textureSize_) * 2;
    // Each column gives the strip a bottom vertex at y = 0 with v = 1 and a top vertex on the
    // curve with v = 0.
    hillVertices_[nHillVertices_] = CGPointMake(x, 0);
    hillTexCoords_[nHillVertices_++] = CGPointMake(u, 1);
    hillVertices_[nHillVertices_] = CGPointMake(x, y);
    hillTexCoords_[nHillVertices_++] = CGPointMake(u, 0);
}

void MVWaveSimulator::resetHillVertices() {
    const int last = static_cast<int>(hillKeyPoints_->count()) - 1;
    fromKeyPointI_ = 0;
    while (fromKeyPointI_ < last && point(fromKeyPointI_ + 1)->curvePosition().x < 0) ++fromKeyPointI_;
    toKeyPointI_ = 0;
    while (toKeyPointI_ < last && point(toKeyPointI_)->curvePosition().x < width_) ++toKeyPointI_;

    nHillVertices_ = 0;
    CGPoint p0 = point(fromKeyPointI_)->curvePosition();
    const float segment = static_cast<float>(hillSegmentWidth_);
    for (int i = fromKeyPointI_ + 1; i <= toKeyPointI_; ++i) {
        const CGPoint p1 = point(i)->curvePosition();
        const int n = static_cast<int>(std::floor((p1.x - p0.x) / segment));
        // cos(0) = 1 gives p0.y at k = 0, and cos(π) = −1 gives p1.y at k = n, so neighbouring
        // spans join at their key points.
        const float ymid = (p0.y + p1.y) / 2, ampl = (p0.y - p1.y) / 2;
        const double step = n > 0 ? kPi / n : 0;
        const bool first = i == fromKeyPointI_ + 1;
        // A first segment narrower than one step still starts the strip with its own point.
        const int end = n > 0 ? n : (first ? 0 : -1);
        // After the first span, k starts at 1, because k = 0 repeats the previous span's k = n
        // column.
        for (int k = first ? 0 : 1; k <= end; ++k) {
            float x = p0.x, y = p0.y;
            if (k > 0) {
                x = p0.x + (p1.x - p0.x) / n * k;
                y = ymid + ampl * static_cast<float>(std::cos(step * k));
            }
            bool lastPair = false;
            // A column past the right edge is pinned to the width, with y taken from a phase
            // stepped back by the overshoot in segment widths. It ends the span's loop.
            if (x > width_) {
                y = ymid + ampl * static_cast<float>(std::cos(step * (k - (x - width_) / segment)));
                x = width_;
                lastPair = true;
            } else if (x < 0) {
                y = ymid + ampl * static_cast<float>(std::cos(step * (k - x / segment)));
                x = 0;
            }
            emitVertex(x, y);
            if (lastPair) break;
        }
        p0 = p1;
    }
}

float MVWaveSimulator::getCurveYPos(float x) const {
    const uint32_t count = hillKeyPoints_->count();
    // With fewer than two points, the result is the first point's y, or the surface height if
    // there is none.
    if (count < 2) return count ? point(0)->curvePosition().y : surfaceHeight_;
    // When no pair brackets x, the last pair is used.
    uint32_t i = count - 2;
    for (uint32_t j = 0; j + 1 < count; ++j) {
        if (point(j)->curvePosition().x <= x && x <= point(j + 1)->curvePosition().x) {
            i = j;
            break;
        }
    }
    const CGPoint a = point(i)->curvePosition(), b = point(i + 1)->curvePosition();
    const float span = b.x - a.x;
    const float t = span != 0 ? (x - a.x) / span : 0;
    // The same half cosine as the strip. With a.y = 130, b.y = 70 and t = 0.5 the result is 100 +
    // cos(π/2) × 30 = 100.
    return (a.y + b.y) / 2 + static_cast<float>(std::cos(t * kPi)) * (a.y - b.y) / 2;
}

void MVWaveSimulator::pauseSystem() {
    // Only the bob actions pause; the points keep moving for as long as updateWaves is called.
    for (uint32_t i = 0; i < hillKeyPoints_->count(); ++i) point(i)->pausePointActions();
}

void MVWaveSimulator::resumeSystem() {
    for (uint32_t i = 0; i < hillKeyPoints_->count(); ++i) point(i)->resumePointActions();
}

void MVWaveSimulator::setSurfaceHeight(float height) {
    const float next = std::max(height, 0.0f);
    // Every point moves by the same dy, so the waves keep their shape. setPosition clamps any
    // point that would go below 0.
    const float dy = next - surfaceHeight_;
    surfaceHeight_ = next;
    // Before init there are no points; only the stored height changes.
    if (!hillKeyPoints_) return;
    for (uint32_t i = 0; i < hillKeyPoints_->count(); ++i) {
        const CGPoint at = point(i)->truePosition();
        point(i)->setPosition(CGPointMake(at.x, at.y + dy));
    }
}

void MVWaveSimulator::setTexture(CCTexture2D* texture) {
    CCSprite::setTexture(texture);
    if (!texture) return;
    // GL_REPEAT is needed because u keeps growing past 1 as the waves scroll.
    const ccTexParams params{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT};
    texture->setTexParameters(params);
}

void MVWaveSimulator::draw() {
    // Fewer than three vertices cannot form a triangle.
    if (!texture() || nHillVertices_ < 3) return;
    const ccBlendFunc blend = blendFunc();
    // A non-default blend function is set only for this draw and is restored to GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA afterwards.
    const bool custom = blend.src != GL_ONE || blend.dst != GL_ONE_MINUS_SRC_ALPHA;
    if (custom) glBlendFunc(blend.src, blend.dst);
    glBindTexture(GL_TEXTURE_2D, texture()->name());
    // The colour array is off so one glColor carries the node's opacity for the whole strip; it is
    // switched back on afterwards.
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1, 1, 1, opacity() / 255.0f);
    glVertexPointer(2, GL_FLOAT, 0, hillVertices_.data());
    glTexCoordPointer(2, GL_FLOAT, 0, hillTexCoords_.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, nHillVertices_);
    glEnableClientState(GL_COLOR_ARRAY);
    if (custom) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace glimward
