/*
 * Implements the quad system's storage and drawing: one quad per slot and a fixed index array,
 * both mirrored in GL buffers and wrapped in a vertex array object when the configuration and
 * driver allow. Initialisation allocates both arrays, fills the indices once, creates the GL
 * objects and registers for the foreground event, whose handler makes the GL objects again. A step
 * writes the quad for each living particle at m_uParticleIdx, postStep uploads the first
 * m_uParticleCount quads, and draw issues one indexed call for m_uParticleIdx quads. Growing the
 * total reallocates all three arrays and rebuilds the indices and buffers.
 */
#include "CCParticleSystemQuad.h"

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCGLProgram.h"
#include "CCLog.h"
#include "CCMacros.h"
#include "CCNotificationCenter.h"
#include "CCShaderCache.h"
#include "CCTexture2D.h"
#include "ccGLStateCache.h"

#include "platform/GLVertexArrayApi.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Registered in initWithTotalParticles and removed in the destructor under the same name.
// m_bObserving makes sure each system registers only once.
const char* const kForegroundEvent = "event_come_to_foreground";

// The extension's calls, loaded once; null when the driver lacks one, and then no system uses them.
const platform::GLVertexArrayApi* vertexArrays() {
    // The lambda runs once, under C++11 static initialisation, so load() is tried at most once per
    // process even when it fails.
    static const platform::GLVertexArrayApi* api = [] {
        static platform::GLVertexArrayApi loaded;
        return loaded.load() ? &loaded : nullptr;
    }();
    return api;
}

// Truncates toward zero like the plain cast, but a colour pushed out of 0..1 by a bad file stays a byte.
GLubyte toByte(float component) {
    const float value = component * 255.0f;
    // The negated test also sends NaN to 0, because every comparison with NaN is false.
    if (!(value > 0))
        return 0;
    // For example, 0.5 gives 127.5, which truncates to 127, and 1.2 gives 306, which is clamped to
    // 255.
    return value >= 255.0f ? 255 : static_cast<GLubyte>(value);
}

}  // namespace

// On success the object belongs to the autorelease pool. On failure the single reference from new
// is dropped here.
CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    // The scheduler may already hold it; let go of that too so the object is destroyed now.
    system->unscheduleUpdate();
    system->release();
    return nullptr;
}

CCParticleSystemQuad::~CCParticleSystemQuad() {
    if (!m_pBatchNode) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        deleteBuffers();
    }
    // Unregisters only if initWithTotalParticles got as far as registering, so a system that
    // failed earlier skips the call.
    if (m_bObserving)
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForegroundEvent);
}

// Order matters: the base sets m_uTotalParticles, allocMemory sizes the arrays from it, and the
// indices must be filled before setupBuffers copies them into the index buffer.
bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles))
        return false;
    // A failed allocation returns false before the notification is registered.
    if (!allocMemory(m_uTotalParticles))
        return false;
    initIndices();
    setupBuffers();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    // The flag stops a second init on the same object from adding a duplicate observer.
    if (!m_bObserving) {
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(CCParticleSystemQuad::listenBackToForeground), kForegroundEvent, nullptr);
        m_bObserving = true;
    }
    return true;
}

// Replaces both arrays with zeroed ones. A count of 0 still gets one slot, so calloc is never
// asked for zero bytes, where a null result would not mean failure.
bool CCParticleSystemQuad::allocMemory(unsigned int count) {
    std::free(m_pQuads);
    std::free(m_pIndices);
    const size_t slots = count ? count : 1;
    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(slots, sizeof(ccV3F_C4B_T2F_Quad)));
    // Six indices per quad: two triangles that share the quad's second and third vertices.
    m_pIndices = static_cast<GLushort*>(std::calloc(slots * 6, sizeof(GLushort)));
    if (m_pQuads && m_pIndices)
        return true;
    CCLog("Particle system: cannot allocate quads for %u particles", count);
    // Frees whichever array did succeed, so on failure both are null and false is returned.
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
    return false;
}

// Quad i uses vertices 4i to 4i+3 as triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1); for i = 2
// that is 8, 9, 10, 11, 10, 9. The clamp in setTotalParticles keeps the largest index, 16383 * 4 +
// 3 = 65535, inside GLushort.
void CCParticleSystemQuad::initIndices() {
    for (unsigned int i = 0; i < m_uAllocatedParticles; ++i) {
        const GLushort first = static_cast<GLushort>(i * 4);
        GLushort* index = &m_pIndices[i * 6];
        index[0] = first;
        index[1] = first + 1;
        index[2] = first + 2;
        index[3] = first + 3;
        index[4] = first + 2;
        index[5] = first + 1;
    }
}

// Describes the interleaved layout against whichever array buffer is bound, each pointer being an
// offset into one ccV3F_C4B_T2F. Only two position components are read, though the vertex field is
// three-dimensional.
void CCParticleSystemQuad::bindAttributes() {
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

void CCParticleSystemQuad::setupBuffers() {
    // A regrown system must not leak the buffers of its earlier size.
    deleteBuffers();
    // A vertex array object needs both the configuration's shareable-VAO flag and the loaded
    // extension. Without one, draw binds the buffers and describes the attributes itself on every
    // call.
    m_bUseVAO = CCConfiguration::sharedConfiguration()->isSupportsShareableVAO() && vertexArrays();
    if (m_bUseVAO) {
        vertexArrays()->genVertexArrays(1, &m_uVAOname);
        vertexArrays()->bindVertexArray(m_uVAOname);
    }
    // Index 0 is the vertex buffer and index 1 the index buffer.
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // Sized by the slots, not the current total, which may have been lowered with particles still alive.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * m_uAllocatedParticles),
                 m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    // The indices never change after initIndices, hence static draw. The quads are sent again
    // every step.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * m_uAllocatedParticles),
                 m_pIndices, GL_STATIC_DRAW);
    if (m_bUseVAO) {
        // These enables belong to the vertex array object, not to the state cache's default one.
        glEnableVertexAttribArray(kCCVertexAttrib_Position);
        glEnableVertexAttribArray(kCCVertexAttrib_Color);
        glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        bindAttributes();
        vertexArrays()->bindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // This runs after the vertex array object is unbound, so the element buffer recorded inside it
    // stays attached.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The names are zeroed after deleting, so a second call, such as the one setupBuffers makes before
// creating buffers, does nothing.
void CCParticleSystemQuad::deleteBuffers() {
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1]) {
        glDeleteBuffers(2, m_pBuffersVBO);
        m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    }
    if (m_uVAOname) {
        // m_uVAOname is only non-zero when vertexArrays() returned the loaded calls, so the
        // pointer is not null here.
        vertexArrays()->deleteVertexArrays(1, &m_uVAOname);
        m_uVAOname = 0;
    }
}

// setupBuffers deletes the old names, then fills new buffers from the client arrays, which still
// hold the last quads written.
void CCParticleSystemQuad::listenBackToForeground(CCObject*) { setupBuffers(); }

// Lowering the total only changes the count and keeps the larger arrays. Raising it past the
// allocated slots reallocates the particles, quads and indices, clears them all, and rebuilds the
// indices and buffers, so existing particle data is wiped.
void CCParticleSystemQuad::setTotalParticles(unsigned int total) {
    // For example, asking for 20000 is logged and becomes 16384.
    if (total > kMaxParticles) {
        CCLog("Particle system: %u particles asked for, clamped to %u", total, kMaxParticles);
        total = kMaxParticles;
    }
    if (total <= m_uAllocatedParticles) {
        m_uTotalParticles = total;
        return;
    }
    // Each array keeps whatever growth succeeded, so a later failure leaves nothing dangling.
    auto* particles = static_cast<sCCParticle*>(std::realloc(m_pParticles, total * sizeof(sCCParticle)));
    if (particles)
        m_pParticles = particles;
    auto* quads = static_cast<ccV3F_C4B_T2F_Quad*>(std::realloc(m_pQuads, total * sizeof(ccV3F_C4B_T2F_Quad)));
    if (quads)
        m_pQuads = quads;
    auto* indices = static_cast<GLushort*>(std::realloc(m_pIndices, total * 6 * sizeof(GLushort)));
    if (indices)
        m_pIndices = indices;
    // On any failure the counts keep their old values, and every array is still at least that
    // large.
    if (!particles || !quads || !indices) {
        CCLog("Particle system: cannot grow to %u particles", total);
        return;
    }
    // realloc leaves the new tail uninitialised, so each whole array is cleared, old slots
    // included.
    std::memset(m_pParticles, 0, total * sizeof(sCCParticle));
    std::memset(m_pQuads, 0, total * sizeof(ccV3F_C4B_T2F_Quad));
    std::memset(m_pIndices, 0, total * 6 * sizeof(GLushort));
    m_uAllocatedParticles = m_uTotalParticles = total;
    initIndices();
    setupBuffers();
}

// A null texture gives a 0-by-0 rect, so every texture coordinate becomes 0.
void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    const CCSize size = texture ? texture->getContentSize() : CCSize(0, 0);
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect) {
    // Null is accepted only while no texture is set. A null passed over an existing texture leaves
    // that texture in place and only resets the coordinates.
    if (!m_pTexture || (texture && texture->getName() != m_pTexture->getName()))
        CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

// Example: with a content scale of 2, a 32-by-32-point rect at (16, 0) on a texture 128 pixels
// wide gives left = 32/128 = 0.25 and right = 0.25 + 64/128 = 0.75.
void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect) {
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const float x = pointRect.origin.x * scale;
    const float y = pointRect.origin.y * scale;
    const float width = pointRect.size.width * scale;
    const float height = pointRect.size.height * scale;
    // Without a texture, the rect's size in points stands in for the texture size.
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    // A zero-sized texture or rect gives coordinates of 0, not NaN.
    const float left = wide > 0 ? x / wide : 0.0f;
    const float right = wide > 0 ? left + width / wide : 0.0f;
    const float top = high > 0 ? y / high : 0.0f;
    const float bottom = high > 0 ? top + height / high : 0.0f;
    // Image rows are stored top down, so the bottom corners take the larger v.
    for (unsigned int i = 0; i < m_uAllocatedParticles; ++i) {
        ccV3F_C4B_T2F_Quad& quad = m_pQuads[i];
        quad.bl.texCoords = {left, bottom};
        quad.br.texCoords = {right, bottom};
        quad.tl.texCoords = {left, top};
        quad.tr.texCoords = {right, top};
    }
}

void CCParticleSystemQuad::updateQuadWithParticle(sCCParticle* particle, const CCPoint& newPosition) {
    // The quad goes to slot m_uParticleIdx, the same count that draw() uses, so quads must be
    // written in order from slot 0.
    ccV3F_C4B_T2F_Quad& quad = m_pQuads[m_uParticleIdx];
    const ccColor4F& c = particle->color;
    // Premultiplies when opacity modifies RGB: colour (1, 0.5, 0, 0.5) becomes bytes (127, 63, 0,
    // 127). Otherwise r, g and b are kept as they are and only alpha carries the transparency.
    const float alpha = m_bOpacityModifyRGB ? c.a : 1.0f;
    const ccColor4B color = {toByte(c.r * alpha), toByte(c.g * alpha), toByte(c.b * alpha), toByte(c.a)};
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;

    const float h = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    // Exactly zero skips the sine and cosine and builds an axis-aligned square.
    if (particle->rotation == 0) {
        quad.bl.vertices.x = x - h;
        quad.bl.vertices.y = y - h;
        quad.br.vertices.x = x + h;
        quad.br.vertices.y = y - h;
        quad.tl.vertices.x = x - h;
        quad.tl.vertices.y = y + h;
        quad.tr.vertices.x = x + h;
        quad.tr.vertices.y = y + h;
        return;
    }
    // A positive rotation turns clockwise on screen.
    const float r = -particle->rotation * 0.017453292f;
    const float cr = std::cos(r);
    const float sr = std::sin(r);
    // Turns a corner offset (cx, cy) about the particle position. With cr = 0 and sr = -1, corner
    // (h, h) lands at (x + h, y - h).
    auto place = [&](ccVertex3F& v, float cx, float cy) {
        v.x = x + cx * cr - cy * sr;
        v.y = y + cx * sr + cy * cr;
    };
    place(quad.bl.vertices, -h, -h);
    place(quad.br.vertices, h, -h);
    place(quad.tr.vertices, h, h);
    place(quad.tl.vertices, -h, h);
}

// Replaces only the first m_uParticleCount quads. The buffer keeps the size setupBuffers gave it.
void CCParticleSystemQuad::postStep() {
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * m_uParticleCount),
                    m_pQuads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws nothing without a shader program. With a vertex array object, one bind restores the
// buffers and layout; without one, the attributes are enabled through the state cache and
// described again against the bound buffers.
void CCParticleSystemQuad::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program)
        return;
    ccGLEnable(m_nGLServerState);
    program->use();
    program->setUniformForModelViewProjectionMatrix();
    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // Six indices per quad, so 3 particles draw 18 indices.
    const GLsizei indexCount = static_cast<GLsizei>(m_uParticleIdx * 6);
    if (m_bUseVAO) {
        vertexArrays()->bindVertexArray(m_uVAOname);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        vertexArrays()->bindVertexArray(0);
    } else {
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        bindAttributes();
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace engine
