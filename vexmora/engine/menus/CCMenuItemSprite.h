#pragma once
// A menu item made of up to three image nodes: normal, selected (shown while pressed) and disabled
// (shown while disabled). Any may be null; the item takes the normal image's size.
#include "CCMenuItem.h"
#include "CCProtocols.h"

namespace engine {

// Child tags of the three images.
enum {
    kNormalTag = 1,
    kSelectedTag = 2,
    kDisableTag = 3,
};

class CCMenuItemSprite : public CCMenuItem, public CCRGBAProtocol {
public:
    ~CCMenuItemSprite() override;
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                    SEL_MenuHandler selector);
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                              SEL_MenuHandler selector);

    virtual CCNode* getNormalImage() { return m_pNormalImage; }
    virtual void setNormalImage(CCNode* image);
    virtual CCNode* getSelectedImage() { return m_pSelectedImage; }
    virtual void setSelectedImage(CCNode* image);
    virtual CCNode* getDisabledImage() { return m_pDisabledImage; }
    virtual void setDisabledImage(CCNode* image);

    // Applied to every image; the getters read the normal image.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacity(unsigned char opacity) override;
    unsigned char getOpacity() override;
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }

    // Disabled with a disabled image shows only that image; otherwise only the normal image shows.
    virtual void updateImagesVisibility();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Puts a new image in place of `slot`'s, under `tag`, removing the old one with cleanup.
    void replaceImage(CCNode*& slot, CCNode* image, int tag);

    CCNode* m_pNormalImage = nullptr;
    CCNode* m_pSelectedImage = nullptr;
    CCNode* m_pDisabledImage = nullptr;
};

}  // namespace engine
