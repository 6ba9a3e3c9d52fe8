#pragma once
// A rectangle of an image drawn at any size without stretching its border: cap insets cut it into
// nine parts; corners keep their size, edges stretch along their side, the centre both ways.
#include "CCNode.h"
#include "CCProtocols.h"

namespace engine {
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;
}  // namespace engine

namespace engine::extension {

class CCScale9Sprite : public CCNode, public CCRGBAProtocol {
public:
    CCScale9Sprite() = default;
    ~CCScale9Sprite() override = default;

    // Autoreleased, or NULL when the image cannot be loaded. A zero rect takes the whole image.
    static CCScale9Sprite* create(const char* file, const CCRect& rect);

    virtual CCSize getOriginalSize() { return m_originalSize; }
    virtual void setOriginalSize(const CCSize& size) { m_originalSize = size; }
    virtual CCSize getPreferredSize() { return m_preferredSize; }
    virtual void setPreferredSize(const CCSize& size);
    unsigned char getOpacity() override { return m_cOpacity; }
    void setOpacity(unsigned char opacity) override;
    const ccColor3B& getColor() override { return m_tColor; }
    void setColor(const ccColor3B& color) override;
    virtual CCRect getCapInsets() { return m_capInsets; }
    virtual void setCapInsets(const CCRect& capInsets);
    virtual float getInsetLeft() { return m_insetLeft; }
    virtual void setInsetLeft(float inset);
    virtual float getInsetTop() { return m_insetTop; }
    virtual void setInsetTop(float inset);
    virtual float getInsetRight() { return m_insetRight; }
    virtual void setInsetRight(float inset);
    virtual float getInsetBottom() { return m_insetBottom; }
    virtual void setInsetBottom(float inset);
    void setContentSize(const CCSize& size) override;
    virtual bool init();
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchNode, const CCRect& rect, const CCRect& capInsets);
    virtual bool initWithFile(const char* file, const CCRect& rect, const CCRect& capInsets);
    virtual bool initWithFile(const char* file, const CCRect& rect);
    virtual bool initWithFile(const CCRect& capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame, const CCRect& capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name, const CCRect& capInsets);
    virtual bool initWithSpriteFrameName(const char* name);
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    virtual bool updateWithBatchNode(CCSpriteBatchNode* batchNode, const CCRect& rect, const CCRect& capInsets);
    virtual void setSpriteFrame(CCSpriteFrame* frame);

    void visit() override;

    CCSpriteBatchNode* getBatchNode() const { return m_scale9Image; }

private:
    void updateCapInset();
    void updatePositions();
    // Colour, opacity and premultiplication as last set, given to every part.
    void applyColorToParts();

    CCSize m_originalSize;
    CCSize m_preferredSize;
    unsigned char m_cOpacity = 255;
    ccColor3B m_tColor = {255, 255, 255};
    CCRect m_capInsets;
    float m_insetLeft = 0;
    float m_insetTop = 0;
    float m_insetRight = 0;
    float m_insetBottom = 0;
    CCRect m_spriteRect;
    CCRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    CCSpriteBatchNode* m_scale9Image = nullptr;
    CCSprite* m_topLeft = nullptr;
    CCSprite* m_top = nullptr;
    CCSprite* m_topRight = nullptr;
    CCSprite* m_left = nullptr;
    CCSprite* m_centre = nullptr;
    CCSprite* m_right = nullptr;
    CCSprite* m_bottomLeft = nullptr;
    CCSprite* m_bottom = nullptr;
    CCSprite* m_bottomRight = nullptr;
    bool m_bIsOpacityModifyRGB = false;
    // Parts keep the sprite default until premultiplication is set here.
    bool m_bOpacityModifyRGBSet = false;
};

}  // namespace engine::extension
