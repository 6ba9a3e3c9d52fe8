/*
 * Each getter without InPixels returns the pixel value divided by the content scale factor at the
 * time the geometry was set. The texture pointer is retained by the frame. The filename is used
 * only when that pointer is null.
 */
#pragma once
// One image of a sprite sheet: a texture rect, maybe rotated and trimmed, with its untrimmed size.
#include <string>

#include "CCGeometry.h"
#include "CCObject.h"

namespace engine {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    CCSpriteFrame() = default;
    ~CCSpriteFrame() override;

    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
                                            const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);

    bool initWithTexture(CCTexture2D* texture, const CCRect& rectInPixels, bool rotated,
                         const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);
    bool initWithTextureFilename(const char* filename, const CCRect& rectInPixels, bool rotated,
                                 const CCPoint& offsetInPixels, const CCSize& originalSizeInPixels);

    CCObject* copyWithZone(CCCopyZone* zone) override;

    // Retains the new texture and releases the old one; null is allowed.
    void setTexture(CCTexture2D* texture);
    // Falls back to the texture cache by filename when no texture is held.
    CCTexture2D* getTexture();

    const CCPoint& getOffset() const { return m_obOffset; }
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    const CCRect& getRect() const { return m_obRect; }
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    bool isRotated() const { return m_bRotated; }
    const std::string& getTextureFilename() const { return m_strTextureFilename; }

private:
    void setGeometry(const CCRect& rectInPixels, bool rotated, const CCPoint& offsetInPixels,
                     const CCSize& originalSizeInPixels);

    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    // When true, the image sits turned in the texture.
    bool m_bRotated = false;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pTexture = nullptr;
    std::string m_strTextureFilename;
};

}  // namespace engine
