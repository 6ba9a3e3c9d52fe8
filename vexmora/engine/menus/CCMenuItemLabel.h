#pragma once
// A menu item showing a text node (any node; colour and opacity reach it when it has an RGBA
// side). It zooms to 1.2 x while pressed and greys out while disabled.
#include "CCMenuItem.h"
#include "CCProtocols.h"

namespace engine {

// Marks the press zoom so a new press or release replaces the running one.
constexpr int kCCZoomActionTag = static_cast<int>(0xC0C05002u);

class CCMenuItemLabel : public CCMenuItem, public CCRGBAProtocol {
public:
    ~CCMenuItemLabel() override;
    static CCMenuItemLabel* create(CCNode* label, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemLabel* itemWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector) {
        return create(label, target, selector);
    }
    bool initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector);

    virtual const ccColor3B& getDisabledColor() { return m_tDisabledColor; }
    virtual void setDisabledColor(const ccColor3B& color) { m_tDisabledColor = color; }
    virtual CCNode* getLabel() { return m_pLabel; }
    // The item takes the label's size; the previous label is removed with cleanup.
    virtual void setLabel(CCNode* label);

    void setOpacity(unsigned char opacity) override;
    unsigned char getOpacity() override;
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    CCRGBAProtocol* labelRGBA() { return dynamic_cast<CCRGBAProtocol*>(m_pLabel); }

    ccColor3B m_tDisabledColor = {126, 126, 126};
    CCNode* m_pLabel = nullptr;
    ccColor3B m_tColorBackup = {255, 255, 255};
    float m_fOriginalScale = 1.0f;
};

}  // namespace engine
