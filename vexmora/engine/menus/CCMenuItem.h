#pragma once
// A tappable node of a menu: enabled and selected states and a (target, selector) pair fired on
// activation. The target is not retained; whoever builds the menu keeps it alive.
#include "CCGeometry.h"
#include "CCNode.h"

namespace engine {

// Called with the activated item as sender.
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
#define menu_selector(_SELECTOR) static_cast<engine::SEL_MenuHandler>(&_SELECTOR)

class CCMenuItem : public CCNode {
public:
    ~CCMenuItem() override;
    static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

    // Calls the selector on the target, only while enabled and when both are set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool isSelected() { return m_bSelected; }

    // The item's rectangle in its parent's space.
    CCRect rect();

protected:
    bool m_bEnabled = false;
    bool m_bSelected = false;
    CCObject* m_pListener = nullptr;
    SEL_MenuHandler m_pfnSelector = nullptr;
};

}  // namespace engine
