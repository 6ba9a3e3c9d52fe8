/*
 * Builds, positions and draws single textured quads, either on their own or as entries in a sprite
 * batch node's texture atlas. Every creation path goes through initWithTexture, which resets the
 * state and then sets the texture, the texture rect and the batch node in that order. Standalone
 * sprites keep local vertex positions and draw themselves from client-side arrays. Batched sprites
 * only mark themselves dirty when their transform changes; updateTransform later writes the
 * transformed quad into the atlas at m_uAtlasIndex and recurses through sprite children. Colour,
 * flip and frame changes all go through updateColor or setTextureRect, which refresh the quad.
 */
#include "CCSprite.h"

#include <cstring>
#include <string>

#include "CCAnimation.h"
#include "CCAnimationCache.h"
#include "CCDirector.h"
#include "CCGLProgram.h"
#include "CCMacros.h"
#include "CCShaderCache.h"
#include "CCSpriteBatchNode.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "CCTextureAtlas.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "platform/Log.h"

namespace engine {

namespace {

// Runs init on a fresh sprite; on failure it deletes the sprite and returns null, otherwise it
// autoreleases the sprite. So each create* returns null or an initialised, autoreleased sprite.
template <typename Init>
CCSprite* makeSprite(Init init) {
    auto* sprite = new CCSprite();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Points-to-pixels factor, used by updateTextureCoords and displayedFrame to convert rects between
// the two units.
float contentScaleFactor() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

}  // namespace

CCSprite::CCSprite() = default;

CCSprite::~CCSprite() {
    CC_SAFE_RELEASE(m_pobTexture);
}

CCSprite* CCSprite::create() {
    return makeSprite([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
    return makeSprite([texture](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return makeSprite([texture, &rect](CCSprite* s) { return s->initWithTexture(texture, rect); });
}

CCSprite* CCSprite::create(const char* file) {
    return makeSprite([file](CCSprite* s) { return s->initWithFile(file); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
    return makeSprite([frame](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* name) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) {
        // A null name is logged as "(null)" so that std::string is never built from a null
        // pointer.
        platform::logLine(std::string("Invalid spriteFrameName: ") + (name ? name : "(null)"));
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// No texture and a zero rect; draw skips a sprite with no area.
bool CCSprite::init() { return initWithTexture(nullptr, CCRect(0, 0, 0, 0)); }

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    // Without a texture there is no content size, so the rect falls back to zero.
    if (!texture)
        return initWithTexture(nullptr, CCRect(0, 0, 0, 0));
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
    // Cleared first because setTexture ignores calls while a batch node is set, and
    // updateTextureCoords chooses its texture source by the batch node.
    m_pobBatchNode = nullptr;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_bRecursiveDirty = false;
    setDirty(false);
    m_bOpacityModifyRGB = true;
    m_nOpacity = 255;
    m_sColor = m_sColorUnmodified = ccWHITE;
    m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_bFlipX = m_bFlipY = false;
    // Centre anchor; markDirtyAfterTransformChange does nothing here because the batch node is
    // null.
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPoint(0, 0);
    m_bHasChildren = false;
    // Zeroes the whole quad, then makes all four vertex colours opaque white so the texture shows
    // untinted.
    std::memset(&m_sQuad, 0, sizeof(m_sQuad));
    const ccColor4B white = {255, 255, 255, 255};
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = white;
    // Must come before setTextureRect, because updateTextureCoords reads m_pobTexture to turn the
    // rect into texture coordinates.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // A null batch node resets the atlas index and dirty flags and computes the local vertex
    // positions used by standalone drawing.
    setBatchNode(nullptr);
    return true;
}

bool CCSprite::initWithFile(const char* file) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    // Returning false here makes makeSprite delete the sprite and return null.
    if (!texture)
        return false;
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithFile(const char* file, const CCRect& rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture)
        return false;
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame)
        return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect()))
        return false;
    // initWithTexture used the frame rect with its own size as the untrimmed size; setDisplayFrame
    // then applies the frame's offset, rotation and original size.
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const char* name) {
    // An unknown name yields a null frame, which initWithSpriteFrame rejects with false.
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_bRectRotated = rotated;
    // Content size is the untrimmed size; the quad uses the possibly smaller trimmed rect, which
    // the offset then centres inside it.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    updateTextureCoords(m_obRect);

    // The frame offset is stored unflipped; a flip mirrors it around the content centre.
    CCPoint relative = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX)
        relative.x = -relative.x;
    if (m_bFlipY)
        relative.y = -relative.y;
    // Example: content 100x80, rect 60x40, offset (5,0) with flipX gives relative (-5,0), so the
    // offset position is (-5+20, 0+20) = (15,20).
    m_obOffsetPosition.x = relative.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relative.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    // A batched quad is rebuilt later by updateTransform; a standalone one gets its local corners
    // now.
    if (m_pobBatchNode)
        setDirty(true);
    else
        setLocalQuadPositions();
}

// Corners in the sprite's own space, spanning the rect size from the offset position; z is 0
// because the vertices are untransformed.
void CCSprite::setLocalQuadPositions() {
    const float x1 = m_obOffsetPosition.x, y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width, y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = {x1, y1, 0};
    m_sQuad.br.vertices = {x2, y1, 0};
    m_sQuad.tl.vertices = {x1, y2, 0};
    m_sQuad.tr.vertices = {x2, y2, 0};
}

void CCSprite::setVertexRect(const CCRect& rect) { m_obRect = rect; }

void CCSprite::updateTextureCoords(const CCRect& pointRect) {
    const float s = contentScaleFactor();
    // Points to pixels, e.g. scale 2 turns (10,20,30,40) into (20,40,60,80).
    const CCRect rect(pointRect.origin.x * s, pointRect.origin.y * s, pointRect.size.width * s,
                      pointRect.size.height * s);
    // Batched sprites read the texture from the batch atlas, since setTexture is ignored while
    // batched.
    CCTexture2D* tex = m_pobBatchNode ? m_pobTextureAtlas->getTexture() : m_pobTexture;
    if (!tex)
        return;
    const float W = static_cast<float>(tex->getPixelsWide());
    const float H = static_cast<float>(tex->getPixelsHigh());
    // Guards the divisions below against a texture with no pixels.
    if (W <= 0 || H <= 0)
        return;

    // A rotated region lies turned in the texture, so the rect's height spans the texture's x and
    // its width spans y; for that reason flipX swaps top/bottom and flipY swaps left/right.
    if (m_bRectRotated) {
        float left = rect.origin.x / W, right = (rect.origin.x + rect.size.height) / W;
        float top = rect.origin.y / H, bottom = (rect.origin.y + rect.size.width) / H;
        if (m_bFlipX)
            std::swap(top, bottom);
        if (m_bFlipY)
            std::swap(left, right);
        m_sQuad.bl.texCoords = {left, top};
        m_sQuad.br.texCoords = {left, bottom};
        m_sQuad.tl.texCoords = {right, top};
        m_sQuad.tr.texCoords = {right, bottom};
    } else {
        // Example: pixel rect (20,40,60,80) on a 256x256 texture gives left 0.078, right 0.3125,
        // top 0.156, bottom 0.469.
        float left = rect.origin.x / W, right = (rect.origin.x + rect.size.width) / W;
        float top = rect.origin.y / H, bottom = (rect.origin.y + rect.size.height) / H;
        if (m_bFlipX)
            std::swap(left, right);
        if (m_bFlipY)
            std::swap(top, bottom);
        // The smaller v (top) goes to the upper corners tl and tr; bottom goes to bl and br.
        m_sQuad.bl.texCoords = {left, bottom};
        m_sQuad.br.texCoords = {right, bottom};
        m_sQuad.tl.texCoords = {left, top};
        m_sQuad.tr.texCoords = {right, top};
    }
}

void CCSprite::updateTransform() {
    if (m_bDirty) {
        auto* parentSprite = dynamic_cast<CCSprite*>(m_pParent);
        // With no parent, or with the batch node as parent, the sprite's transform relative to the
        // batch is just its own node transform.
        const bool parentIsBatch = !m_pParent || m_pParent == static_cast<CCNode*>(m_pobBatchNode);
        // When hidden, all four vertices collapse to the origin so the atlas quad covers no area
        // but keeps its slot; sprite children of a hidden sprite are hidden the same way.
        if (!m_bVisible || (!parentIsBatch && parentSprite && parentSprite->m_bHiddenInBatch)) {
            m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices = {0, 0, 0};
            m_bHiddenInBatch = true;
        } else {
            m_bHiddenInBatch = false;
            // A nested sprite concatenates its own transform with its parent's m_transformToBatch,
            // which the parent set earlier in this pass because children are updated after their
            // parent.
            if (parentIsBatch || !parentSprite)
                m_transformToBatch = nodeToParentTransform();
            else
                m_transformToBatch = CCAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);
            const CCAffineTransform& t = m_transformToBatch;
            const float x1 = m_obOffsetPosition.x, y1 = m_obOffsetPosition.y;
            const float x2 = x1 + m_obRect.size.width, y2 = y1 + m_obRect.size.height;
            const float z = m_fVertexZ;
            // Affine map x' = x*a + y*c + tx, y' = x*b + y*d + ty; e.g. identity with tx 100 moves
            // corner (15,20) to (115,20).
            m_sQuad.bl.vertices = {x1 * t.a + y1 * t.c + t.tx, x1 * t.b + y1 * t.d + t.ty, z};
            m_sQuad.br.vertices = {x2 * t.a + y1 * t.c + t.tx, x2 * t.b + y1 * t.d + t.ty, z};
            m_sQuad.tl.vertices = {x1 * t.a + y2 * t.c + t.tx, x1 * t.b + y2 * t.d + t.ty, z};
            m_sQuad.tr.vertices = {x2 * t.a + y2 * t.c + t.tx, x2 * t.b + y2 * t.d + t.ty, z};
        }
        // The atlas is written only when the sprite holds a slot.
        if (m_pobTextureAtlas && m_uAtlasIndex != kIndexNotInitialized)
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    // Children are visited even when this sprite was clean, since any of them may be dirty on its
    // own.
    if (m_bHasChildren && m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            if (auto* child = dynamic_cast<CCSprite*>(m_pChildren->objectAtIndex(i)))
                child->updateTransform();
    }
}

void CCSprite::draw() {
    CCGLProgram* program = getShaderProgram();
    // A quad without area shows nothing, yet the driver would build a pipeline for its state.
    if (!program || m_obRect.size.width == 0 || m_obRect.size.height == 0)
        return;
    ccGLEnable(m_nGLServerState);
    program->use();
    program->setUniformForModelViewProjectionMatrix();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    // Binds texture name 0 when the sprite has no texture.
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    // Stride is one vertex struct; with buffer 0 bound, the attribute pointers are client memory
    // addresses inside m_sQuad.
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    const auto* base = reinterpret_cast<const unsigned char*>(&m_sQuad);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Offsets 0, 16 and 12 read the position, the texture coordinates and the colour of each
    // vertex: 3 floats, then 4 colour bytes at 12, then 2 floats at 16. The colour bytes are
    // normalised from 0-255 to 0-1.
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, base);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + 16);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 12);
    // Four vertices drawn as a strip form the quad's two triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

void CCSprite::markDirtyAfterTransformChange() {
    // Only batched sprites need this, because standalone ones are drawn with their local vertices.
    // While m_bRecursiveDirty is set, further setter calls skip the child walk until
    // updateTransform clears the flag.
    if (m_pobBatchNode && !m_bRecursiveDirty) {
        m_bRecursiveDirty = true;
        setDirty(true);
        if (m_bHasChildren)
            setDirtyRecursively(true);
    }
}

void CCSprite::setDirtyRecursively(bool value) {
    m_bRecursiveDirty = value;
    setDirty(value);
    if (m_bHasChildren && m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            if (auto* child = dynamic_cast<CCSprite*>(m_pChildren->objectAtIndex(i)))
                child->setDirtyRecursively(true);
    }
}

// Each transform setter forwards to CCNode and then marks a batched sprite dirty, so its atlas
// quad is rebuilt on the next updateTransform.
void CCSprite::setPosition(const CCPoint& position) {
    CCNode::setPosition(position);
    markDirtyAfterTransformChange();
}
void CCSprite::setRotation(float rotation) {
    CCNode::setRotation(rotation);
    markDirtyAfterTransformChange();
}
void CCSprite::setScaleX(float scaleX) {
    CCNode::setScaleX(scaleX);
    markDirtyAfterTransformChange();
}
void CCSprite::setScaleY(float scaleY) {
    CCNode::setScaleY(scaleY);
    markDirtyAfterTransformChange();
}
void CCSprite::setScale(float scale) {
    CCNode::setScale(scale);
    markDirtyAfterTransformChange();
}
void CCSprite::setSkewX(float skewX) {
    CCNode::setSkewX(skewX);
    markDirtyAfterTransformChange();
}
void CCSprite::setSkewY(float skewY) {
    CCNode::setSkewY(skewY);
    markDirtyAfterTransformChange();
}
void CCSprite::setVertexZ(float vertexZ) {
    CCNode::setVertexZ(vertexZ);
    markDirtyAfterTransformChange();
}
void CCSprite::setAnchorPoint(const CCPoint& point) {
    CCNode::setAnchorPoint(point);
    markDirtyAfterTransformChange();
}
void CCSprite::setVisible(bool visible) {
    CCNode::setVisible(visible);
    markDirtyAfterTransformChange();
}
void CCSprite::ignoreAnchorPointForPosition(bool value) { CCNode::ignoreAnchorPointForPosition(value); }

// A null child gets z-order 0 and tag -1 and is passed through to CCNode's handling.
void CCSprite::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : -1); }
void CCSprite::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : -1); }

void CCSprite::addChild(CCNode* child, int zOrder, int tag) {
    // A null child, or one that already has a parent, goes straight to CCNode without any batch
    // bookkeeping.
    if (!child || child->getParent())
        return CCNode::addChild(child, zOrder, tag);
    // Under a batch node only sprites are accepted. The sprite is appended to the batch atlas
    // before it joins the node tree, and the reorder flag is raised up the chain.
    if (m_pobBatchNode) {
        auto* sprite = dynamic_cast<CCSprite*>(child);
        if (!sprite) {
            platform::logLine("CCSprite: only sprites can be children of a batched sprite");
            return;
        }
        m_pobBatchNode->appendChild(sprite);
        if (!m_bReorderChildDirty)
            setReorderChildDirtyRecursively();
    }
    CCNode::addChild(child, zOrder, tag);
    m_bHasChildren = true;
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
    if (!child)
        return;
    // The sprite's quad is taken out of the batch atlas before the node is detached.
    if (m_pobBatchNode)
        if (auto* sprite = dynamic_cast<CCSprite*>(child))
            m_pobBatchNode->removeSpriteFromAtlas(sprite);
    CCNode::removeChild(child, cleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
    // Each sprite child leaves the batch atlas before CCNode drops the children.
    if (m_pobBatchNode && m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            if (auto* sprite = dynamic_cast<CCSprite*>(m_pChildren->objectAtIndex(i)))
                m_pobBatchNode->removeSpriteFromAtlas(sprite);
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_bHasChildren = false;
}

void CCSprite::reorderChild(CCNode* child, int zOrder) {
    // A null child or an unchanged z-order does nothing.
    if (!child || zOrder == child->getZOrder())
        return;
    // Only the first reorder before a sort flags the chain and asks the batch to reorder; later
    // ones find the flag already set.
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    CCNode::reorderChild(child, zOrder);
}

void CCSprite::sortAllChildren() {
    if (!m_bReorderChildDirty)
        return;
    const bool wasDirty = m_bReorderChildDirty;
    CCNode::sortAllChildren();
    // Under a batch node the children are sorted too, since the atlas order of their quads depends
    // on it.
    if (wasDirty && m_pobBatchNode && m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); ++i)
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->sortAllChildren();
    }
    m_bReorderChildDirty = false;
}

void CCSprite::setReorderChildDirtyRecursively() {
    // An already-flagged sprite returns at once, which ends the climb.
    if (m_bReorderChildDirty)
        return;
    m_bReorderChildDirty = true;
    CCNode* node = m_pParent;
    // Climbs until the batch node or the first sprite ancestor, which then continues the climb
    // itself; non-sprite nodes are passed over.
    while (node && node != static_cast<CCNode*>(m_pobBatchNode)) {
        if (auto* sprite = dynamic_cast<CCSprite*>(node)) {
            sprite->setReorderChildDirtyRecursively();
            break;
        }
        node = node->getParent();
    }
}

void CCSprite::setFlipX(bool flipX) {
    if (m_bFlipX == flipX)
        return;
    m_bFlipX = flipX;
    // Rebuilds with the same rect and untrimmed size, so the texture-coordinate swap and the
    // offset sign follow the new flip.
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
}

void CCSprite::updateColor() {
    const ccColor4B c = {m_sColor.r, m_sColor.g, m_sColor.b, m_nOpacity};
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = c;
    if (m_pobBatchNode) {
        // With an atlas slot the quad is written now; a batched sprite without one is marked
        // dirty, so updateTransform writes it later.
        if (m_uAtlasIndex != kIndexNotInitialized)
            m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        else
            setDirty(true);
    }
}

void CCSprite::setOpacity(unsigned char opacity) {
    m_nOpacity = opacity;
    // In opacity-modifies-RGB mode the stored raw colour is rescaled for the new opacity.
    if (m_bOpacityModifyRGB)
        setColor(m_sColorUnmodified);
    updateColor();
}

const ccColor3B& CCSprite::getColor() { return m_bOpacityModifyRGB ? m_sColorUnmodified : m_sColor; }

void CCSprite::setColor(const ccColor3B& color) {
    m_sColor = m_sColorUnmodified = color;
    if (m_bOpacityModifyRGB) {
        // Example: red 200 at opacity 128 gives 200 * 128 / 255 = 100.39, truncated to 100.
        m_sColor.r = static_cast<unsigned char>(static_cast<int>(color.r * m_nOpacity / 255.0f));
        m_sColor.g = static_cast<unsigned char>(static_cast<int>(color.g * m_nOpacity / 255.0f));
        m_sColor.b = static_cast<unsigned char>(static_cast<int>(color.b * m_nOpacity / 255.0f));
    }
    updateColor();
}

void CCSprite::setTexture(CCTexture2D* texture) {
    // Ignored while batched, because the batch atlas supplies the texture; the same texture is a
    // no-op.
    if (m_pobBatchNode || texture == m_pobTexture)
        return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
    // Premultiplied textures get GL_ONE and opacity-scaled colours; others get GL_SRC_ALPHA with
    // colours left unscaled.
    if (m_pobTexture && m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(true);
    } else {
        m_sBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    }
}

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
    m_pobBatchNode = batchNode;
    if (batchNode) {
        // Identity until the first updateTransform computes the real transform; the atlas comes
        // from the batch.
        m_transformToBatch = CCAffineTransformIdentity;
        m_pobTextureAtlas = batchNode->getTextureAtlas();
    } else {
        // Unbatched: no atlas slot, dirty flags cleared, and local corners computed so draw has
        // vertices.
        m_pobTextureAtlas = nullptr;
        m_uAtlasIndex = kIndexNotInitialized;
        m_bRecursiveDirty = false;
        setDirty(false);
        setLocalQuadPositions();
    }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    if (!frame)
        return;
    // Stored before setTextureRect, which reads it to place the quad.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* texture = frame->getTexture();
    // Does not take effect while batched, because setTexture returns early then.
    if (texture != m_pobTexture)
        setTexture(texture);
    m_bRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) {
    if (!frame)
        return false;
    CCTexture2D* texture = frame->getTexture();
    const GLuint frameName = texture ? texture->getName() : 0;
    const GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
    // All three must match; textures are compared by GL name, with 0 standing for no texture.
    return frame->getRect().equals(m_obRect) && frameName == ownName &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayedFrame() {
    // Converts points back to pixels, e.g. scale 2 turns a 30x40 rect into 60x80; a new frame is
    // built on each call.
    const float s = contentScaleFactor();
    return CCSpriteFrame::createWithTexture(
        m_pobTexture,
        CCRect(m_obRect.origin.x * s, m_obRect.origin.y * s, m_obRect.size.width * s, m_obRect.size.height * s),
        m_bRectRotated,
        CCPoint(m_obUnflippedOffsetPositionFromCenter.x * s, m_obUnflippedOffsetPositionFromCenter.y * s),
        CCSize(m_obContentSize.width * s, m_obContentSize.height * s));
}

void CCSprite::setDisplayFrameWithAnimationName(const char* name, int index) {
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(name);
    // A missing animation or an out-of-range index does nothing, e.g. with 3 frames an index of 3
    // or -1 is ignored.
    if (!animation || index < 0 || static_cast<unsigned int>(index) >= animation->getFrames()->count())
        return;
    auto* entry = static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(static_cast<unsigned int>(index)));
    setDisplayFrame(entry->getSpriteFrame());
}

void CCSprite::updateTween(float value, const char* key) {
    // Only the "opacity" key is handled; the value is truncated to int and its low 8 bits are
    // kept, so 300 gives 44.
    if (key && std::strcmp(key, "opacity") == 0)
        setOpacity(static_cast<unsigned char>(static_cast<int>(value) & 0xFF));
}

}  // namespace engine
