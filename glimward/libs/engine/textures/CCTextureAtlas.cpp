/*
 * Keeps a fixed-capacity array of quads in malloc'd memory, mirrors it in a dynamic GL vertex
 * buffer, and draws any contiguous run with one glDrawElements call over a static index buffer.
 * Each edit updates the CPU copy and widens one dirty range through markDirty; the next draw
 * uploads that range together with the drawn run, so edits may come in any order between draws.
 * Initialisation must come before any edit or draw, because it allocates both arrays, creates the
 * two GL buffers and fills the index buffer. resizeCapacity reallocates everything and rebuilds
 * the index buffer for the new size.
 */
#include "textures/CCTextureAtlas.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr size_t kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
constexpr size_t kQuadIndexBytes = 6 * sizeof(uint16_t);

// 16384 quads of four vertices each is 65536 vertices, so the largest vertex index, 65535, still
// fits in a uint16_t.
bool capacityAllowed(unsigned capacity) {
    if (capacity <= CCTextureAtlas::kMaxCapacity) return true;
    platform::logLine("CCTextureAtlas: capacity " + std::to_string(capacity) + " is above the 16384 quads 16-bit indices reach");
    return false;
}

}  // namespace

CCTextureAtlas* CCTextureAtlas::textureAtlasWithFile(const std::string& file, unsigned capacity) {
    CCTextureAtlas* atlas = new CCTextureAtlas();
    return ccAutoreleased(atlas, atlas->initWithFile(file, capacity));
}

CCTextureAtlas* CCTextureAtlas::textureAtlasWithTexture(CCTexture2D* texture, unsigned capacity) {
    CCTextureAtlas* atlas = new CCTextureAtlas();
    return ccAutoreleased(atlas, atlas->initWithTexture(texture, capacity));
}

bool CCTextureAtlas::initWithFile(const std::string& file, unsigned capacity) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) {
        platform::logLine("CCTextureAtlas: no texture for " + file);
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned capacity) {
    NSAssert(!quads_ && !indices_, "CCTextureAtlas re-initialization is not allowed");
    if (!capacityAllowed(capacity)) return false;
    capacity_ = capacity;
    totalQuads_ = 0;
    setTexture(texture);
    // calloc of zero bytes may give null; one slot keeps "no memory" distinguishable.
    quads_ = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(std::max(1u, capacity), kQuadBytes));
    // Six 16-bit indices per quad, the two triangles of that quad.
    indices_ = static_cast<uint16_t*>(std::calloc(std::max(1u, capacity), kQuadIndexBytes));
    if (!quads_ || !indices_) {
        std::free(quads_);
        std::free(indices_);
        quads_ = nullptr;
        indices_ = nullptr;
        platform::logLine("CCTextureAtlas: out of memory for " + std::to_string(capacity) + " quads");
        return false;
    }
    // buffersVBO_[0] becomes the vertex buffer and buffersVBO_[1] the index buffer; initIndices
    // sizes and fills both.
    glGenBuffers(2, buffersVBO_);
    dirty_ = true;
    initIndices();
    return true;
}

CCTextureAtlas::~CCTextureAtlas() {
    std::free(quads_);
    std::free(indices_);
    // Buffer names stay zero when initialisation never reached glGenBuffers, and then nothing is
    // deleted.
    if (buffersVBO_[0] || buffersVBO_[1]) glDeleteBuffers(2, buffersVBO_);
    if (texture_) texture_->release();
}

std::string CCTextureAtlas::description() const {
    char text[96];
    std::snprintf(text, sizeof text, "<%s = %08" PRIXPTR " | totalQuads =  %u>", className().c_str(),
                  reinterpret_cast<uintptr_t>(this), totalQuads_);
    return text;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
    // Retaining the new texture before releasing the old one keeps a texture alive when it is set
    // again on the same atlas.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void CCTextureAtlas::initIndices() {
    for (unsigned i = 0; i < capacity_; ++i) {
        // Quad i uses vertices 4i to 4i+3; for quad 2 the six indices at positions 12 to 17 are 8,
        // 9, 10, 11, 10, 9.
        const uint16_t first = static_cast<uint16_t>(i * 4);
        uint16_t* six = indices_ + i * 6;
        six[0] = first;
        six[1] = static_cast<uint16_t>(first + 1);
        six[2] = static_cast<uint16_t>(first + 2);
        six[3] = static_cast<uint16_t>(first + 3);
        six[4] = static_cast<uint16_t>(first + 2);
        six[5] = static_cast<uint16_t>(first + 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    // glBufferData gives the vertex buffer room for the whole capacity, so later uploads can use
    // glBufferSubData on any range.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadBytes * capacity_), quads_, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadIndexBytes * capacity_), indices_,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Everything is on the GPU now.
    dirty_ = false;
    dirtyFrom_ = dirtyTo_ = 0;
}

void CCTextureAtlas::markDirty(unsigned from, unsigned to) {
    if (!dirty_) {
        // A clean atlas starts a new range; a dirty one only widens it. For example, a dirty range
        // of [3, 4) followed by markDirty(7, 9) becomes [3, 9).
        dirtyFrom_ = from;
        dirtyTo_ = to;
    } else {
        dirtyFrom_ = std::min(dirtyFrom_, from);
        dirtyTo_ = std::max(dirtyTo_, to);
    }
    dirty_ = true;
}

void CCTextureAtlas::dirtify() { markDirty(0, capacity_); }

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned index) {
    NSAssert(index < capacity_, "updateQuadWithTexture: Invalid index");
    // Writing past the quads in use extends the count: with 3 quads in use, writing index 6 makes
    // it 7, and slots 3 to 5 keep whatever they held.
    totalQuads_ = std::max(index + 1, totalQuads_);
    quads_[index] = *quad;
    markDirty(index, index + 1);
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned index) {
    NSAssert(index < capacity_, "insertQuadWithTexture: Invalid index");
    ++totalQuads_;
    NSAssert(totalQuads_ <= capacity_, "invalid totalQuads");
    // Number of quads from index onward that shift up one slot. With 5 quads in use, inserting at
    // 2 makes the count 6 and moves quads 2 to 4 into slots 3 to 5, so [2, 6) is marked.
    const unsigned after = totalQuads_ - 1 - index;
    if (after > 0) std::memmove(&quads_[index + 1], &quads_[index], after * kQuadBytes);
    quads_[index] = *quad;
    markDirty(index, totalQuads_);
}

void CCTextureAtlas::insertQuadFromIndex(unsigned oldIndex, unsigned newIndex) {
    NSAssert(newIndex < totalQuads_, "insertQuadFromIndex:atIndex: Invalid index");
    NSAssert(oldIndex < totalQuads_, "insertQuadFromIndex:atIndex: Invalid index");
    if (oldIndex == newIndex) return;
    const ccV3F_C4B_T2F_Quad moving = quads_[oldIndex];
    // Moving forward shifts the quads in between down one slot, and moving back shifts them up.
    // With old index 1 and new index 4, quads 2 to 4 go to slots 1 to 3, and [1, 5) is marked.
    if (oldIndex < newIndex) std::memmove(&quads_[oldIndex], &quads_[oldIndex + 1], (newIndex - oldIndex) * kQuadBytes);
    else std::memmove(&quads_[newIndex + 1], &quads_[newIndex], (oldIndex - newIndex) * kQuadBytes);
    quads_[newIndex] = moving;
    markDirty(std::min(oldIndex, newIndex), std::max(oldIndex, newIndex) + 1);
}

void CCTextureAtlas::removeQuadAtIndex(unsigned index) {
    NSAssert(index < totalQuads_, "removeQuadAtIndex: Invalid index");
    const unsigned after = totalQuads_ - 1 - index;
    if (after > 0) std::memmove(&quads_[index], &quads_[index + 1], after * kQuadBytes);
    --totalQuads_;
    // The range reaches the old last slot, which is now past the quads in use, so the GPU copy
    // matches the CPU array there too.
    markDirty(index, totalQuads_ + 1);
}

// Only the count changes. Slot contents and the dirty range stay as they were, and later writes
// overwrite the slots.
void CCTextureAtlas::removeAllQuads() { totalQuads_ = 0; }

bool CCTextureAtlas::resizeCapacity(unsigned newCapacity) {
    if (newCapacity == capacity_) return true;
    if (!capacityAllowed(newCapacity)) return false;
    totalQuads_ = std::min(totalQuads_, newCapacity);
    capacity_ = newCapacity;
    // realloc keeps the old block when it fails, so each member is replaced only on success. The
    // failure branch below frees whichever block the member points to at that moment.
    void* quads = std::realloc(quads_, std::max(1u, newCapacity) * kQuadBytes);
    if (quads) quads_ = static_cast<ccV3F_C4B_T2F_Quad*>(quads);
    void* indices = std::realloc(indices_, std::max(1u, newCapacity) * kQuadIndexBytes);
    if (indices) indices_ = static_cast<uint16_t*>(indices);
    if (!quads || !indices) {
        std::free(quads_);
        std::free(indices_);
        quads_ = nullptr;
        indices_ = nullptr;
        totalQuads_ = capacity_ = 0;
        platform::logLine("CCTextureAtlas: out of memory growing to " + std::to_string(newCapacity) + " quads");
        return false;
    }
    // Rebuilds the index array for the new capacity and gives both GL buffers their new size. The
    // full range is then marked, so the next draw sends every slot again.
    initIndices();
    dirty_ = true;
    dirtyFrom_ = 0;
    dirtyTo_ = capacity_;
    return true;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(totalQuads_, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned n) { drawNumberOfQuads(n, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned n, unsigned start) {
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    if (dirty_) {
        // The drawn run and every quad changed since the last upload, so no change stays behind.
        const unsigned from = std::min(start, dirtyFrom_);
        // Capped at capacity, so a run or dirty range that ends beyond the array never makes the
        // upload read past it.
        const unsigned to = std::min(capacity_, std::max(start + n, dirtyTo_));
        if (to > from)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from * kQuadBytes),
                            static_cast<GLsizeiptr>((to - from) * kQuadBytes), &quads_[from]);
        dirty_ = false;
    }
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
    // The last argument is a byte offset into the bound index buffer: start quads times 12 bytes,
    // so the draw begins at quad start's first index.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(start) * kQuadIndexBytes));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace glimward
