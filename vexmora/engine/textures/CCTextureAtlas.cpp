/*
 * Keeps an array of textured quads in CPU memory together with a matching index array. It mirrors
 * them into a vertex buffer and an index buffer, and draws runs of them with one texture. Quad
 * edits touch only the CPU array and set a dirty flag; drawNumberOfQuads copies the requested run
 * into the vertex buffer before drawing when the flag is set. The GL buffers are rebuilt when the
 * capacity changes and on the come-to-foreground notification, which the atlas observes from
 * initWithTexture until it is destroyed.
 */
#include "CCTextureAtlas.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CCMacros.h"
#include "CCNotificationCenter.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "platform/Log.h"

namespace engine {

namespace {
const char* const kForegroundEvent = "event_come_to_foreground";
}

CCTextureAtlas::~CCTextureAtlas() {
    // The arrays come from calloc or realloc, so they are freed with free. The observer is removed
    // only if it was added.
    std::free(m_pQuads);
    std::free(m_pIndices);
    releaseBuffers();
    CC_SAFE_RELEASE(m_pTexture);
    if (m_bObserving)
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
}

CCTextureAtlas* CCTextureAtlas::create(const char* file, unsigned int capacity) {
    auto* atlas = new CCTextureAtlas();
    // On failure, initWithFile has already deleted the atlas, so only nullptr is returned.
    if (!atlas->initWithFile(file, capacity))
        return nullptr;
    atlas->autorelease();
    return atlas;
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
    // Retains before releasing, so setting the same texture again keeps it alive.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads() {
    // Handing out the writable array marks it dirty, because the caller may change any quad.
    m_bDirty = true;
    return m_pQuads;
}

bool CCTextureAtlas::initWithFile(const char* file, unsigned int capacity) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture || !initWithTexture(texture, capacity)) {
        // The atlas deletes itself on failure, so the caller must not use the pointer afterwards.
        delete this;
        return false;
    }
    return true;
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    setTexture(texture);
    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(capacity, sizeof(ccV3F_C4B_T2F_Quad)));
    m_pIndices = static_cast<GLushort*>(std::calloc(capacity, 6 * sizeof(GLushort)));
    // calloc of zero elements may return null, so a null result counts as failure only when the
    // capacity is nonzero.
    if (capacity && (!m_pQuads || !m_pIndices)) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        CC_SAFE_RELEASE_NULL(m_pTexture);
        m_uCapacity = 0;
        return false;
    }
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(CCTextureAtlas::listenBackToForeground), kForegroundEvent, nullptr);
    m_bObserving = true;
    setupIndices();
    setupBuffers();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::listenBackToForeground(CCObject*) {
    // The GL buffers are deleted and made again from the CPU copies, and the dirty flag makes the
    // next draw upload the quads again.
    releaseBuffers();
    setupBuffers();
    m_bDirty = true;
}

void CCTextureAtlas::setupIndices() {
    for (unsigned int i = 0; i < m_uCapacity; ++i) {
        // Each quad uses four vertices and six indices, forming two triangles 0,1,2 and 3,2,1. For
        // example, quad 2 gets 8,9,10,11,10,9.
        const auto base = static_cast<GLushort>(i * 4);
        GLushort* idx = m_pIndices + i * 6;
        idx[0] = base;
        idx[1] = static_cast<GLushort>(base + 1);
        idx[2] = static_cast<GLushort>(base + 2);
        idx[3] = static_cast<GLushort>(base + 3);
        idx[4] = static_cast<GLushort>(base + 2);
        idx[5] = static_cast<GLushort>(base + 1);
    }
}

void CCTextureAtlas::setupBuffers() {
    // Both buffers are sized for the whole capacity. The vertex buffer is dynamic because draws
    // overwrite parts of it; the index buffer is static because its contents change only when it
    // is set up again.
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * m_uCapacity), m_pQuads,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * m_uCapacity), m_pIndices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCTextureAtlas::releaseBuffers() {
    // Zero names mean that no buffers exist. Both names are zeroed after deletion, so a second
    // call does nothing.
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1])
        glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
}

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    if (index >= m_uCapacity) {
        platform::logLine("CCTextureAtlas: updateQuad index " + std::to_string(index) + " beyond capacity");
        return;
    }
    m_pQuads[index] = *quad;
    // Writing past the end grows the count: writing index 5 when there are 3 quads makes the count
    // 6, and quads 3 and 4 keep whatever is stored there.
    if (index + 1 > m_uTotalQuads)
        m_uTotalQuads = index + 1;
    m_bDirty = true;
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    // Refused when the index is past the capacity or when the atlas is already full.
    if (index >= m_uCapacity || m_uTotalQuads >= m_uCapacity) {
        platform::logLine("CCTextureAtlas: insertQuad index " + std::to_string(index) + " beyond capacity");
        return;
    }
    const unsigned int old = m_uTotalQuads;
    ++m_uTotalQuads;
    // Quads from index up to the old end move up one place; inserting at the end moves nothing.
    if (index < old)
        std::memmove(&m_pQuads[index + 1], &m_pQuads[index], sizeof(ccV3F_C4B_T2F_Quad) * (old - index));
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index) {
    if (index >= m_uTotalQuads)
        return;
    // Quads after the removed one move down one place; removing the last quad moves nothing.
    const unsigned int after = m_uTotalQuads - index - 1;
    if (after)
        std::memmove(&m_pQuads[index], &m_pQuads[index + 1], sizeof(ccV3F_C4B_T2F_Quad) * after);
    --m_uTotalQuads;
    m_bDirty = true;
}

void CCTextureAtlas::swapQuads(unsigned int a, unsigned int b) {
    // Only the capacity bound is checked here, not the quad count.
    if (a >= m_uCapacity || b >= m_uCapacity)
        return;
    ccV3F_C4B_T2F_Quad tmp = m_pQuads[a];
    m_pQuads[a] = m_pQuads[b];
    m_pQuads[b] = tmp;
    m_bDirty = true;
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    if (newCapacity == m_uCapacity)
        return true;
    const unsigned int oldCapacity = m_uCapacity;
    // Shrinking below the count drops the quads past the new capacity.
    if (m_uTotalQuads > newCapacity)
        m_uTotalQuads = newCapacity;

    auto* quads = static_cast<ccV3F_C4B_T2F_Quad*>(std::realloc(m_pQuads, sizeof(ccV3F_C4B_T2F_Quad) * newCapacity));
    // realloc keeps the old block when it fails, so the pointer is replaced only on success or for
    // a size of zero.
    if (quads || newCapacity == 0)
        m_pQuads = quads;
    auto* indices = static_cast<GLushort*>(std::realloc(m_pIndices, sizeof(GLushort) * 6 * newCapacity));
    if (indices || newCapacity == 0)
        m_pIndices = indices;
    // If either reallocation failed, both arrays are freed and the atlas is left empty with a
    // capacity of 0.
    if (newCapacity && (!quads || !indices)) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        m_uTotalQuads = m_uCapacity = 0;
        return false;
    }
    m_uCapacity = newCapacity;
    if (newCapacity > oldCapacity)
        std::memset(&m_pQuads[oldCapacity], 0, sizeof(ccV3F_C4B_T2F_Quad) * (newCapacity - oldCapacity));
    // The indices are rebuilt for the new capacity, and the GL buffers are made again at the new
    // size.
    setupIndices();
    releaseBuffers();
    setupBuffers();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(m_uTotalQuads, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
    // Nothing to sample from, and quads outside the storage would be read from nowhere.
    if (n == 0 || !m_pTexture || start >= m_uCapacity)
        return;
    // The run is clipped to the storage: 10 quads from start 60 in a capacity of 64 draw 4.
    if (n > m_uCapacity - start)
        n = m_uCapacity - start;
    ccGLBindTexture2D(m_pTexture->getName());
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    if (m_bDirty) {
        // Only the quads of this run are copied, at their own offset in the buffer.
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(sizeof(ccV3F_C4B_T2F_Quad) * start),
                        static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * n), &m_pQuads[start]);
        m_bDirty = false;
    }
    // The attribute layout is set per draw: plain GL ES 2.0 has no vertex-array objects.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    // The offsets follow ccV3F_C4B_T2F: position is 3 floats at 0, colour is 4 bytes at 12
    // normalised to 0..1, and texture coordinates are 2 floats at 16.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    // The index offset skips 6 indices for each quad before start, so the draw begins at quad
    // start.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(sizeof(GLushort) * 6 * start));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace engine
