/*
 * Builds frames whose geometry is kept in both pixels and points, dividing by the director's
 * content scale factor. A frame holds either a retained texture or only a file name; getTexture
 * falls back to loading that name from the texture cache. A copy rebuilds the geometry from the
 * pixel fields and shares the texture.
 */
#include "CCSpriteFrame.h"

#include "CCDirector.h"
#include "CCMacros.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

namespace engine {

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pTexture); }

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
                                                const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels) {
    auto* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

void CCSpriteFrame::setGeometry(const CCRect& rectInPixels, bool rotated, const CCPoint& offsetInPixels,
                                const CCSize& originalSizeInPixels) {
    // For example, with a scale of 2 a pixel rect of (0, 0, 64, 32) becomes (0, 0, 32, 16) in
    // points, and offsets and original sizes are halved the same way.
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    m_obRectInPixels = rectInPixels;
    m_obRect = CCRect(rectInPixels.origin.x / s, rectInPixels.origin.y / s, rectInPixels.size.width / s,
                      rectInPixels.size.height / s);
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = CCPoint(offsetInPixels.x / s, offsetInPixels.y / s);
    m_obOriginalSizeInPixels = originalSizeInPixels;
    m_obOriginalSize = CCSize(originalSizeInPixels.width / s, originalSizeInPixels.height / s);
    m_bRotated = rotated;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
                                    const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels) {
    setTexture(texture);
    m_strTextureFilename = "null";
    setGeometry(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rectInPixels, bool rotated,
                                            const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels) {
    setTexture(nullptr);
    // A null filename is stored as empty, so getTexture later returns null instead of asking the
    // cache.
    m_strTextureFilename = filename ? filename : "";
    setGeometry(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

CCObject* CCSpriteFrame::copyWithZone(CCCopyZone*) {
    auto* copy = new CCSpriteFrame();
    copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                  m_obOriginalSizeInPixels);
    // The texture is set after init, because initWithTextureFilename first clears it.
    copy->setTexture(m_pTexture);
    return copy;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    // Setting the same texture again leaves the retain count as it is. A new texture is retained
    // before the old one is released.
    if (m_pTexture == texture)
        return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

CCTexture2D* CCSpriteFrame::getTexture() {
    if (m_pTexture)
        return m_pTexture;
    // The cached texture is not stored in the frame, so each call asks the cache again.
    if (!m_strTextureFilename.empty())
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return nullptr;
}

}  // namespace engine
