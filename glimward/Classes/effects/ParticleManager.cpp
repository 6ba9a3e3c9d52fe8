/*
 * Batches particle systems that share one texture. addChild accepts only CCParticleSystemQuadExtra
 * members and sums their capacities. update copies their current quads into one CPU array and
 * uploads it to the next of two vertex buffers, and draw issues one indexed draw from that buffer.
 * Buffers come from firstRun, which update calls when none exist or the summed capacity has
 * outgrown them. draw does nothing unless update gathered quads and setShouldDraw(true) came after
 * it in the same frame.
 */
#include "ParticleManager.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>

#include "base/CCArray.h"
#include "particles/CCParticleSystemQuad.h"
#include "CCParticleSystemQuadExtra.h"
#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// Four vertices a particle must stay addressable by 16-bit indices.
constexpr int kMaxQuads = 16384;
}  // namespace

ParticleManager* ParticleManager::node() {
    ParticleManager* manager = new ParticleManager();
    return ccAutoreleased(manager, manager->init());
}

ParticleManager::~ParticleManager() {
    freeBuffers();
    if (texture_) texture_->release();
}

void ParticleManager::freeBuffers() {
    // Both vertex buffers are generated together, so the first name stands for the pair.
    if (quadsID_[0]) glDeleteBuffers(2, quadsID_);
    if (indicesID_) glDeleteBuffers(1, &indicesID_);
    quadsID_[0] = quadsID_[1] = indicesID_ = 0;
    quads_.reset();
    indices_.reset();
    allocated_ = 0;
}

void ParticleManager::setTexture(CCTexture2D* texture) {
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // Textures without premultiplied alpha get straight-alpha blending in the stored blend
    // function.
    if (texture_ && !texture_->hasPremultipliedAlpha()) blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void ParticleManager::addChild(CCNode* child, int z, int tag) {
    auto* system = dynamic_cast<CCParticleSystemQuadExtra*>(child);
    // Any other node is ignored and never becomes a child.
    if (!system) return;
    totalParticles_ += static_cast<int>(system->totalParticles());
    system->setBatchNode(this);
    CCNode::addChild(child, z, tag);
}

void ParticleManager::removeChild(CCNode* child, bool /*cleanup*/) {
    auto* system = dynamic_cast<CCParticleSystemQuadExtra*>(child);
    // A system batched elsewhere, or a node that is not a particle system, is left alone.
    if (!system || system->batchNode() != this) return;
    totalParticles_ -= static_cast<int>(system->totalParticles());
    system->setBatchNode(nullptr);
    CCNode::removeChild(child, false);
}

// ---- buffers ----

bool ParticleManager::firstRun() {
    freeBuffers();
    // Example: a sum of 0 still allocates one quad, and a sum of 20000 is clamped to 16384.
    const int capacity = std::min(std::max(totalParticles_, 1), kMaxQuads);
    quads_.reset(static_cast<ccV2F_C4B_T2F_Quad*>(std::calloc(capacity, sizeof(ccV2F_C4B_T2F_Quad))));
    indices_.reset(static_cast<uint16_t*>(std::malloc(capacity * 6 * sizeof(uint16_t))));
    if (!quads_ || !indices_) {
        platform::logLine("engine: Particle system: not enough memory");
        quads_.reset();
        indices_.reset();
        // Sticks: update returns early from now on, so no further allocation is tried.
        outOfMemory_ = true;
        return false;
    }
    allocated_ = capacity;
    initIndices();
    glGenBuffers(1, &indicesID_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indicesID_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, capacity * 6 * sizeof(uint16_t), indices_.get(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glGenBuffers(2, quadsID_);
    for (unsigned buffer : quadsID_) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, capacity * sizeof(ccV2F_C4B_T2F_Quad), quads_.get(), GL_DYNAMIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    currentQuadsIndex_ = 0;
    return true;
}

void ParticleManager::initIndices() { ccFillQuadIndices(indices_.get(), static_cast<unsigned>(allocated_)); }

// ---- per frame ----

void ParticleManager::update(float /*dt*/) {
    particleIdx_ = 0;
    shouldDraw_ = false;
    if (outOfMemory_) return;
    // Regrows only while the allocation is below both the summed capacity and the cap; a capacity
    // that later shrinks keeps the larger buffers.
    if (!quads_ || (allocated_ < totalParticles_ && allocated_ < kMaxQuads)) {
        if (!firstRun()) return;
    }
    // Alternates buffers each frame, so the upload goes to the one the last draw did not use.
    currentQuadsIndex_ = 1 - currentQuadsIndex_;
    CCArray* members = children();
    const uint32_t count = members ? members->count() : 0;
    for (uint32_t i = 0; i < count && particleIdx_ < allocated_; ++i) {
        auto* system = static_cast<CCParticleSystemQuadExtra*>(members->objectAtIndex(i));
        // Hidden systems contribute no quads, though their capacity stays in the total.
        if (!system->visible()) continue;
        system->updateTransform();
        // Example: with 100 allocated and 90 gathered, a system holding 25 quads adds only 10, and
        // the loop then stops.
        const int taken = std::min(static_cast<int>(system->particleIdx()), allocated_ - particleIdx_);
        if (taken > 0 && system->quads())
            std::memcpy(&quads_[particleIdx_], system->quads(), taken * sizeof(ccV2F_C4B_T2F_Quad));
        particleIdx_ += std::max(taken, 0);
    }
    if (particleIdx_ >= 1) {
        glBindBuffer(GL_ARRAY_BUFFER, quadsID_[currentQuadsIndex_]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, particleIdx_ * sizeof(ccV2F_C4B_T2F_Quad), quads_.get());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

void ParticleManager::draw() {
    if (particleIdx_ < 1 || !shouldDraw_ || outOfMemory_ || !quadsID_[0]) return;
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, quadsID_[currentQuadsIndex_]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indicesID_);
    constexpr GLsizei stride = sizeof(ccV2F_C4B_T2F);
    // Offsets within each vertex: two floats of position at 0, four colour bytes at 8, texture
    // coordinates at 12.
    glVertexPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(0));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(8));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(12));
    if (blendAdditive_)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, particleIdx_ * 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(0));
    // Restores the premultiplied default blend for whatever draws next.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace glimward
