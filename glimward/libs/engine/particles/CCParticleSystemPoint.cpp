/*
 * Draws a particle system as GL point sprites, one vertex (position, size, colour bytes) per
 * living particle. initWithTotalParticles sizes a vertex array to the pool's capacity and creates
 * a GL buffer from it. During the base class's frame step, updateQuadWithParticle fills the slot
 * at particleIdx, and postStep uploads the living particles' vertices. draw then renders them as
 * points. The spin and size setters assert the limits a point vertex can carry: no rotation, and
 * sizes from 0 to 64.
 */
#include "particles/CCParticleSystemPoint.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstddef>

#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kMaxPointSize = 64;

}  // namespace

CCParticleSystemPoint* CCParticleSystemPoint::particleWithFile(const std::string& path) {
    CCParticleSystemPoint* system = new CCParticleSystemPoint();
    return ccAutoreleased(system, system->initWithFile(path));
}

CCParticleSystemPoint::~CCParticleSystemPoint() {
    if (verticesID_) glDeleteBuffers(1, &verticesID_);
}

bool CCParticleSystemPoint::initWithTotalParticles(unsigned numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    // At least one slot, so malloc and the buffer never get zero bytes; a capacity of 0 still
    // yields room for one vertex.
    const size_t pool = std::max(allocatedParticles(), 1u);
    vertices_.reset(static_cast<ccPointSprite*>(std::malloc(pool * sizeof(ccPointSprite))));
    if (!vertices_) {
        platform::logLine("engine: Particle system: not enough memory");
        // Stops the frame step, which would otherwise write vertices into the missing array.
        unscheduleUpdate();
        return false;
    }
    verticesID_ = createVertexBuffer(vertices_.get(), sizeof(ccPointSprite) * pool);
    return true;
}

void CCParticleSystemPoint::updateQuadWithParticle(sCCParticle* p, CGPoint newPosition) {
    // particleIdx never reaches the capacity, because totalParticles is kept at or below
    // allocatedParticles.
    ccPointSprite& point = vertices_[particleIdx()];
    point.pos = ccVertex2F{newPosition.x, newPosition.y};
    point.size = p->size;
    // Each component is clamped, then truncated: 1.3 gives 255, 0.5 gives 127 (127.5 truncated),
    // and -0.2 gives 0.
    point.colors = ccColor4B{ccParticleColorByte(p->color.r), ccParticleColorByte(p->color.g),
                             ccParticleColorByte(p->color.b), ccParticleColorByte(p->color.a)};
}

void CCParticleSystemPoint::postStep() {
    // Only the first particleCount vertices change; the rest of the buffer keeps stale data that
    // draw never reaches.
    uploadVertexBuffer(verticesID_, vertices_.get(), sizeof(ccPointSprite) * particleCount());
}

void CCParticleSystemPoint::draw() {
    // The smaller of the two counts, so points written before particles died are not drawn.
    const unsigned count = std::min(particleIdx(), particleCount());
    if (count == 0 || !verticesID_) return;
    // Point sprites take their texture coordinates from the point, not from an array.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, texture() ? texture()->name() : 0);
    glEnable(GL_POINT_SPRITE_OES);
    glTexEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);
    glBindBuffer(GL_ARRAY_BUFFER, verticesID_);
    constexpr GLsizei stride = sizeof(ccPointSprite);
    glVertexPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccPointSprite, pos)));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(offsetof(ccPointSprite, colors)));
    glEnableClientState(GL_POINT_SIZE_ARRAY_OES);
    glPointSizePointerOES(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccPointSprite, size)));
    const ccBlendFunc blend = blendFunc();
    // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) is treated as the standing GL state, so only a different
    // blend is set here and reset after drawing.
    const bool newBlend = blend.src != GL_ONE || blend.dst != GL_ONE_MINUS_SRC_ALPHA;
    if (newBlend) glBlendFunc(blend.src, blend.dst);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    if (newBlend) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Puts back the client state that other drawing code expects: no point-size array and the
    // texture-coordinate array enabled.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_POINT_SIZE_ARRAY_OES);
    glDisable(GL_POINT_SPRITE_OES);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// ---- setters with the point limits ----

void CCParticleSystemPoint::setStartSpin(float spin) {
    // The point vertex has no rotation field, so any spin would be silently ignored.
    NSAssert(spin == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setStartSpin(spin);
}

void CCParticleSystemPoint::setStartSpinVar(float spinVar) {
    NSAssert(spinVar == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setStartSpinVar(spinVar);
}

void CCParticleSystemPoint::setEndSpin(float spin) {
    NSAssert(spin == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setEndSpin(spin);
}

void CCParticleSystemPoint::setEndSpinVar(float spinVar) {
    NSAssert(spinVar == 0, "PointParticleSystem doesn't support spinning");
    CCParticleSystem::setEndSpinVar(spinVar);
}

void CCParticleSystemPoint::setStartSize(float size) {
    NSAssert(size >= 0 && size <= kMaxPointSize, "PointParticleSystem only supports 0 <= size <= 64");
    CCParticleSystem::setStartSize(size);
}

void CCParticleSystemPoint::setEndSize(float size) {
    // Unlike setStartSize, this also accepts the -1 marker that keeps the size unchanged over a
    // particle's life.
    NSAssert(size == kCCParticleStartSizeEqualToEndSize || (size >= 0 && size <= kMaxPointSize),
             "PointParticleSystem only supports 0 <= size <= 64");
    CCParticleSystem::setEndSize(size);
}

}  // namespace glimward
