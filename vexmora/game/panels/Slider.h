#pragma once
// A horizontal value slider from 0 to 1 (the volume controls): a groove with a fill bar, and a
// thumb dragged by a one-item menu. The value is the thumb's position along a track 200 points
// (times the iPad factor) long; the owner's callback gets the thumb and reads the value from it.
#include "CCLayer.h"
#include "CCMenu.h"
#include "CCMenuItem.h"
#include "CCMenuItemImage.h"

namespace engine {
class CCSprite;
}

class Slider;

class SliderThumb : public engine::CCMenuItemImage {
public:
    static SliderThumb* create(engine::CCObject* target, engine::SEL_MenuHandler callback, const char* normalImage,
                               const char* selectedImage);
    float getValue();
    // Not clamped.
    void setValue(float value);
};

// Claims a touch only on the thumb (the menu's own begin); every move places the thumb and, while
// live dragging is on, runs the owner's callback; the release runs it once more.
class SliderTouchLogic : public engine::CCMenu {
public:
    static SliderTouchLogic* create(engine::CCObject* target, engine::SEL_MenuHandler callback, const char* thumbImage,
                                    const char* pressedThumbImage);
    bool init(engine::CCObject* target, engine::SEL_MenuHandler callback, const char* thumbImage,
              const char* pressedThumbImage);

    virtual SliderThumb* getThumb() { return m_thumb; }
    virtual Slider* getSlider() { return m_slider; }
    // Not retained: the slider owns this menu.
    virtual void setSlider(Slider* slider) { m_slider = slider; }
    virtual bool getLiveDragging() { return m_liveDragging; }
    virtual void setLiveDragging(bool live) { m_liveDragging = live; }

    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    using engine::CCMenu::init;

    SliderThumb* m_thumb = nullptr;
    Slider* m_slider = nullptr;
    bool m_liveDragging = false;
};

class Slider : public engine::CCLayer {
public:
    // Groove "slidergroove.png", bar "sliderBar.png", thumb "sliderthumb.png" / "sliderthumbsel.png".
    static Slider* create(engine::CCObject* target, engine::SEL_MenuHandler callback);
    static Slider* create(engine::CCObject* target, engine::SEL_MenuHandler callback, const char* barImage,
                          const char* grooveImage, const char* thumbImage, const char* pressedThumbImage);
    bool init(engine::CCObject* target, engine::SEL_MenuHandler callback, const char* barImage, const char* grooveImage,
              const char* thumbImage, const char* pressedThumbImage);

    // Not clamped.
    void setValue(float value);
    float getValue() { return m_touchLogic->getThumb()->getValue(); }
    // The bar reaches from the groove's left end to the thumb.
    void updateBar();

    SliderTouchLogic* getTouchLogic() { return m_touchLogic; }
    engine::CCSprite* getBar() { return m_bar; }
    float getBarWidth() const { return m_barWidth; }

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    using engine::CCLayer::init;

    SliderTouchLogic* m_touchLogic = nullptr;
    engine::CCSprite* m_bar = nullptr;
    float m_barWidth = 0;
    float m_barHeight = 0;
};
