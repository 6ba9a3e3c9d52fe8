/*
 * A particle system whose quad corner positions are computed on the CPU for a ParticleManager to
 * upload and draw. Each position, rotation, scale and vertex-Z setter marks matrix_ dirty, and
 * updateTransform rebuilds it through refreshMatrix only when it is dirty. updateTransform then
 * writes four corners per particle, either around the system's origin (grouped) or around each
 * particle's own place. Texture setup prefers a cached sprite frame with the given name and
 * otherwise falls back to the base loader. update simulates only while the system is visible, and
 * resumeSystem only reactivates it.
 */
#include "CCParticleSystemQuadExtra.h"

#include <cmath>

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ParticleManager.h"
#include "base/ccCreate.h"
#include "platform/Plist.h"

namespace glimward {

namespace {
// This is pi/180, which turns degrees into radians.
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

CCParticleSystemQuadExtra* CCParticleSystemQuadExtra::particleWithFile(const std::string& path) {
    CCParticleSystemQuadExtra* system = new CCParticleSystemQuadExtra();
    return ccAutoreleased(system, system->initWithFile(path));
}

bool CCParticleSystemQuadExtra::initTextureWithDictionary(const platform::PlistValue& dictionary,
                                                          const std::string& textureName) {
    // An empty name skips the frame cache and goes straight to the base loader.
    CCSpriteFrame* frame =
        textureName.empty() ? nullptr : CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(textureName);
    if (frame && frame->texture()) {
        // Passing the frame's rect limits the particles to that frame's region of the shared
        // sheet.
        setTexture(frame->texture(), frame->rect());
        return true;
    }
    return CCParticleSystemQuad::initTextureWithDictionary(dictionary, textureName);
}

void CCParticleSystemQuadExtra::update(float dt) {
    // While hidden, a system neither emits nor ages its particles.
    if (visible()) CCParticleSystemQuad::update(dt);
}

void CCParticleSystemQuadExtra::resumeSystem() { setActive(true); }

// ---- the dirtying setters ----

void CCParticleSystemQuadExtra::setPosition(CGPoint position) {
    CCParticleSystemQuad::setPosition(position);
    matrixDirty_ = true;
}

void CCParticleSystemQuadExtra::setPositionInPixels(CGPoint position) {
    CCParticleSystemQuad::setPositionInPixels(position);
    matrixDirty_ = true;
}

void CCParticleSystemQuadExtra::setRotation(float rotation) {
    CCParticleSystemQuad::setRotation(rotation);
    matrixDirty_ = true;
}

void CCParticleSystemQuadExtra::setScaleX(float scaleX) {
    CCParticleSystemQuad::setScaleX(scaleX);
    matrixDirty_ = true;
}

void CCParticleSystemQuadExtra::setScaleY(float scaleY) {
    CCParticleSystemQuad::setScaleY(scaleY);
    matrixDirty_ = true;
}

void CCParticleSystemQuadExtra::setScale(float scale) {
    CCParticleSystemQuad::setScale(scale);
    matrixDirty_ = true;
}

void CCParticleSystemQuadExtra::setVertexZ(float vertexZ) {
    CCParticleSystemQuad::setVertexZ(vertexZ);
    matrixDirty_ = true;
}

// ---- vertices ----

void CCParticleSystemQuadExtra::refreshMatrix() {
    // The angle is negated because node rotation is clockwise in degrees, while cos and sin turn
    // counter-clockwise.
    const float theta = -rotation() * kDegreesToRadians;
    const float sx = scaleX(), sy = scaleY();
    const CGPoint at = positionInPixels(), anchor = anchorPointInPixels();
    CGAffineTransform& m = matrix_;
    // The x axis (a, b) is scaled by sx and the y axis (c, d) by sy, and the translation is the
    // position in pixels.
    m = CGAffineTransform{std::cos(theta) * sx, std::sin(theta) * sx, -std::sin(theta) * sy, std::cos(theta) * sy,
                          at.x, at.y};
    // The anchor is shifted through the linear part so that it lands on the position. With no
    // rotation, scale 2, anchor (10, 5) and position (100, 100), tx = 80 and ty = 90.
    m.tx += m.a * -anchor.x + m.c * -anchor.y;
    m.ty += m.b * -anchor.x + m.d * -anchor.y;
    matrixDirty_ = false;
}

void CCParticleSystemQuadExtra::updateTransform() {
    // A system that never emitted has no quads, and none to write.
    if (!hasQuads()) return;
    ccV2F_C4B_T2F_Quad* out = quads();
    // particleIdx bounds how many quads are written or zeroed.
    const unsigned count = particleIdx();
    if (!out) return;
    // A hidden or empty system collapses its quads to a point, so the manager that draws them
    // shows nothing.
    if (!visible() || particleCount() == 0) {
        for (unsigned i = 0; i < count; ++i)
            out[i].bl.vertices = out[i].br.vertices = out[i].tl.vertices = out[i].tr.vertices = ccVertex2F{0, 0};
        return;
    }
    // This flags the manager that it has something to draw this frame.
    if (batchNode_) batchNode_->setShouldDraw(true);
    if (matrixDirty_) refreshMatrix();
    // Only the matrix's translation is used here; rotation and scale are applied again for each
    // corner.
    const float tx = matrix_.tx, ty = matrix_.ty, sx = scaleX(), sy = scaleY();
    const bool grouped = positionType() == kCCPositionTypeGrouped;
    const sCCParticle* all = particles();
    for (unsigned i = 0; i < count; ++i) {
        const sCCParticle& p = all[i];
        const float half = p.size * 0.5f;
        float ox, oy, x1, y1, x2, y2, angle;
        if (grouped) {
            // In grouped mode, particle positions are relative to the system and turn with the
            // system's rotation.
            ox = tx, oy = ty;
            x1 = p.pos.x - half, y1 = p.pos.y - half;
            x2 = x1 + 2 * half, y2 = y1 + 2 * half;
            angle = rotation();
        } else {
            // tx cancels out, so ox = p.pos.x + p.birthPos.x. For example, pos.x 5 and birthPos.x
            // 50 give 55 whatever tx is.
            ox = tx + (p.pos.x - (tx - p.birthPos.x));
            oy = ty + (p.pos.y - (ty - p.birthPos.y));
            x1 = y1 = -half;
            x2 = y2 = half;
            angle = p.rotation;
        }
        const float theta = -angle * kDegreesToRadians;
        const float cs = std::cos(theta), sn = std::sin(theta);
        auto corner = [&](float x, float y) {
            // Each corner offset is scaled, then rotated by theta, then added to the origin (ox,
            // oy).
            return ccVertex2F{ox + x * cs * sx - y * sn * sy, oy + x * sn * sx + y * cs * sy};
        };
        // Corners are written in bl, br, tl, tr order, from (x1, y1) to (x2, y2).
        out[i].bl.vertices = corner(x1, y1);
        out[i].br.vertices = corner(x2, y1);
        out[i].tl.vertices = corner(x1, y2);
        out[i].tr.vertices = corner(x2, y2);
    }
}

}  // namespace glimward
