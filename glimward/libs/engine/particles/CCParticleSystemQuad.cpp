/*
 * Builds and draws the quad form of a particle system: a pool of four-vertex quads plus six
 * indices a quad, made lazily by makeQuads on first use through makePool, quads(), indices() or
 * updateQuadWithParticle. Texture coordinates come from the stored rectangle and are written into
 * every quad when the rectangle is set or the pool is made, while updateQuadWithParticle rewrites
 * only one quad's colour and corners. postStep creates the vertex buffer at the first step that
 * has quads and uploads the live quads each step; draw binds that buffer and issues one indexed
 * triangle call from the client-side index array.
 */
#include "particles/CCParticleSystemQuad.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Degrees to radians, applied to a particle's rotation before sine and cosine are taken.
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

// Shares its construction with particleWithDictionary; only the init call that decides the result
// differs.
CCParticleSystemQuad* CCParticleSystemQuad::particleWithFile(const std::string& path) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    return ccAutoreleased(system, system->initWithFile(path));
}

CCParticleSystemQuad* CCParticleSystemQuad::particleWithDictionary(const platform::PlistValue& dictionary) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    return ccAutoreleased(system, system->initWithDictionary(dictionary));
}

CCParticleSystemQuad::~CCParticleSystemQuad() {
    if (quadsID_) glDeleteBuffers(1, &quadsID_);
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned numberOfParticles) {
    return CCParticleSystem::initWithTotalParticles(numberOfParticles);
}

// Quads come first, so a failed quad allocation stops the base pool from being made at all, since
// && skips CCParticleSystem::makePool.
bool CCParticleSystemQuad::makePool() { return makeQuads() && CCParticleSystem::makePool(); }

// Calling makeQuads here lets a batch read the arrays before any emission; the result is null when
// allocation failed.
ccV2F_C4B_T2F_Quad* CCParticleSystemQuad::quads() {
    makeQuads();
    return quads_.get();
}

const uint16_t* CCParticleSystemQuad::indices() {
    makeQuads();
    return indices_.get();
}

bool CCParticleSystemQuad::makeQuads() {
    // Once quads exist nothing is reallocated, so both array sizes are fixed by
    // allocatedParticles() at the first successful call.
    if (quads_) return true;
    // At least one slot, so a system with no particles still gets non-null arrays;
    // allocatedParticles 0 gives one quad and six indices.
    const size_t pool = std::max(allocatedParticles(), 1u);
    // calloc zeroes the quads, so slots never written hold zero vertices, colours and texture
    // coordinates.
    quads_.reset(static_cast<ccV2F_C4B_T2F_Quad*>(std::calloc(pool, sizeof(ccV2F_C4B_T2F_Quad))));
    indices_.reset(static_cast<uint16_t*>(std::malloc(pool * 6 * sizeof(uint16_t))));
    // Both or neither: a half-made pair is released so that quads_ being set stays a sign that
    // both exist, and the next call tries again.
    if (!quads_ || !indices_) {
        platform::logLine("engine: Particle system: not enough memory");
        quads_.reset();
        indices_.reset();
        return false;
    }
    // Quad i uses vertices 4i to 4i+3 in the bl, br, tl, tr order of ccV2F_C4B_T2F_Quad.
    ccFillQuadIndices(indices_.get(), allocatedParticles());
    // Applies a rectangle that was set before the pool existed.
    writeTexCoords();
    return true;
}

// Example: i = 2 gives 8, 9, 10, 11, 10, 9. With 16-bit indices, 16384 quads is the most this can
// address before 4i wraps.
void ccFillQuadIndices(uint16_t* indices, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        const uint16_t first = static_cast<uint16_t>(i * 4);
        uint16_t* six = &indices[i * 6];
        six[0] = first;
        six[1] = first + 1;
        six[2] = first + 2;
        six[3] = first + 3;
        six[4] = first + 2;
        six[5] = first + 1;
    }
}

// ---- texture ----

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    // A null texture clears the base texture but keeps the stored rectangle and the coordinates
    // already written.
    if (!texture) {
        CCParticleSystem::setTexture(nullptr);
        return;
    }
    // Whole texture in points; writeTexCoords later multiplies by the content scale to reach
    // pixels.
    setTexture(texture, CGRectMake(0, 0, texture->contentSize().width, texture->contentSize().height));
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture, CGRect rect) {
    if (!texture) return;
    // Only a texture with a different name goes to the base setter, so setting the same one again
    // just rewrites the rectangle.
    if (!this->texture() || this->texture()->name() != texture->name()) CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setDisplayFrame(CCSpriteFrame* frame) {
    NSAssert(frame->offsetInPixels().x == 0 && frame->offsetInPixels().y == 0,
             "QuadParticle only supports SpriteFrames with no offsets");
    // The frame's texture is applied whole and only when it differs from the current one; a frame
    // without a texture reaches setTexture(nullptr) and clears it.
    if (!texture() || !frame->texture() || frame->texture()->name() != texture()->name()) setTexture(frame->texture());
}

void CCParticleSystemQuad::initTexCoordsWithRect(CGRect rect) {
    texRect_ = rect;
    hasTexRect_ = true;
    // Without quads the rectangle waits in texRect_ until makeQuads writes it.
    if (quads_) writeTexCoords();
}

void CCParticleSystemQuad::writeTexCoords() {
    CCTexture2D* texture = this->texture();
    // Skips with no rectangle, no texture or a zero pixel size, which also keeps the divisions
    // below off zero.
    if (!hasTexRect_ || !texture || texture->pixelsWide() == 0 || texture->pixelsHigh() == 0) return;
    const CGRect rect = texRect_;
    const float s = __ccContentScaleFactor;
    const float wide = static_cast<float>(texture->pixelsWide()), high = static_cast<float>(texture->pixelsHigh());
    // Points are scaled to pixels, then divided by the texture's pixel size; e.g. a rect at x 16,
    // 32 points wide, at scale 2 on a 128-pixel texture gives left 0.25 and right 0.75.
    const float left = rect.origin.x * s / wide;
    const float right = left + rect.size.width * s / wide;
    // The rectangle's first image row lands on the quad's top edge.
    const float top = rect.origin.y * s / high;
    const float bottom = top + rect.size.height * s / high;
    // Every quad gets the same coordinates, as they do not vary per particle.
    for (unsigned i = 0; i < allocatedParticles(); ++i) {
        ccV2F_C4B_T2F_Quad& quad = quads_[i];
        quad.bl.texCoords = ccTex2F{left, bottom};
        quad.br.texCoords = ccTex2F{right, bottom};
        quad.tl.texCoords = ccTex2F{left, top};
        quad.tr.texCoords = ccTex2F{right, top};
    }
}

// ---- per frame ----

void CCParticleSystemQuad::updateQuadWithParticle(sCCParticle* p, CGPoint newPosition) {
    // A caller may write a quad before the first emission made the pool.
    if (!makeQuads()) return;
    // The slot is particleIdx(), which draw also reads as the number of quads written.
    ccV2F_C4B_T2F_Quad& quad = quads_[particleIdx()];
    // Each float channel becomes one byte; all four corners share that colour.
    const ccColor4B color{ccParticleColorByte(p->color.r), ccParticleColorByte(p->color.g),
                          ccParticleColorByte(p->color.b), ccParticleColorByte(p->color.a)};
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;

    // h is half the particle's size, so the square is centred on newPosition.
    const float h = p->size / 2, x = newPosition.x, y = newPosition.y;
    if (p->rotation == 0) {
        quad.bl.vertices = ccVertex2F{x - h, y - h};
        quad.br.vertices = ccVertex2F{x + h, y - h};
        quad.tl.vertices = ccVertex2F{x - h, y + h};
        quad.tr.vertices = ccVertex2F{x + h, y + h};
        return;
    }
    // Negated so that positive rotations turn clockwise on screen.
    const float a = -p->rotation * kDegreesToRadians;
    // c and n are the half size along the turned axes; e.g. rotation 90 gives a = -π/2, c ≈ 0, n =
    // -h, so bl becomes (x - h, y + h), the top-left spot, a clockwise quarter turn.
    const float c = h * std::cos(a), n = h * std::sin(a);
    quad.bl.vertices = ccVertex2F{x - c + n, y - n - c};
    quad.br.vertices = ccVertex2F{x + c + n, y + n - c};
    quad.tl.vertices = ccVertex2F{x - c - n, y - n + c};
    quad.tr.vertices = ccVertex2F{x + c - n, y + n + c};
}

void CCParticleSystemQuad::postStep() {
    // Made at the first step with quads: a system a batch draws never needs one of its own.
    if (!quadsID_ && quads_)
        quadsID_ = createVertexBuffer(quads_.get(), sizeof(ccV2F_C4B_T2F_Quad) * std::max(allocatedParticles(), 1u));
    // The buffer holds the whole pool (at least one quad), but each step uploads only the first
    // particleCount quads.
    uploadVertexBuffer(quadsID_, quads_.get(), sizeof(ccV2F_C4B_T2F_Quad) * particleCount());
}

void CCParticleSystemQuad::draw() {
    // Only what the last update wrote is drawn, whatever happened to the pool since.
    const unsigned count = std::min(particleIdx(), particleCount());
    // Nothing is drawn before postStep made the buffer or when no quads were written.
    if (count == 0 || !quadsID_) return;
    // Name 0 unbinds the texture when the system has none.
    glBindTexture(GL_TEXTURE_2D, texture() ? texture()->name() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, quadsID_);
    // All three pointers are offsets into the bound buffer within one interleaved vertex, so the
    // stride is the vertex size.
    constexpr GLsizei stride = sizeof(ccV2F_C4B_T2F);
    glVertexPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, vertices)));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, colors)));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccV2F_C4B_T2F, texCoords)));
    const ccBlendFunc blend = blendFunc();
    // GL_ONE, GL_ONE_MINUS_SRC_ALPHA is treated as the standing state: any other blend is set for
    // this call only and restored after it.
    const bool newBlend = blend.src != GL_ONE || blend.dst != GL_ONE_MINUS_SRC_ALPHA;
    if (newBlend) glBlendFunc(blend.src, blend.dst);
    // Indices come from client memory, six a quad, as no element buffer is bound.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, indices_.get());
    if (newBlend) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Unbinding keeps later client-array draws from reading their pointers as offsets into this
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace glimward
