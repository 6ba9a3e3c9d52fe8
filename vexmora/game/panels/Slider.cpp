/*
 * Implements a horizontal slider in three layers. Slider owns the groove sprite, the fill bar and
 * a SliderTouchLogic, which is a menu holding the SliderThumb. The thumb's x position inside the
 * touch logic is the value: -100 to +100 points times the iPad factor maps to 0 to 1. Dragging
 * moves the thumb, fires its menu callback with the thumb as sender, and asks the Slider to resize
 * the fill bar. setValue takes the same path without the callback.
 */
#include "Slider.h"

#include "CCDirector.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "CCTexture2D.h"

#include <GLES2/gl2.h>
#include <algorithm>

using namespace engine;

namespace {

// Half the track, in points before the iPad factor.
constexpr float kHalfTrack = 100.0f;

float padFactor() { return CCDirector::sharedDirector()->getIPadScaleFactor(); }

}  // namespace

SliderThumb* SliderThumb::create(CCObject* target, SEL_MenuHandler callback, const char* normalImage,
                                 const char* selectedImage) {
    auto* thumb = new SliderThumb();
    if (thumb->initFromNormalImage(normalImage, selectedImage, nullptr, target, callback)) {
        thumb->autorelease();
        return thumb;
    }
    delete thumb;
    return nullptr;
}

float SliderThumb::getValue() {
    const float f = padFactor();
    // Maps x to the range 0 to 1. At factor 1, x = -100 gives 0, x = 0 gives 0.5 and x = 100 gives
    // 1.
    return (getPosition().x + kHalfTrack * f) / (2 * kHalfTrack * f);
}

void SliderThumb::setValue(float value) {
    const float f = padFactor();
    // The inverse of getValue, keeping y: 0.55 at factor 1 gives x = 10. Values outside 0 to 1 are
    // not clamped here.
    setPosition(CCPoint(value * 2 * kHalfTrack * f - kHalfTrack * f, getPosition().y));
}

SliderTouchLogic* SliderTouchLogic::create(CCObject* target, SEL_MenuHandler callback, const char* thumbImage,
                                           const char* pressedThumbImage) {
    auto* logic = new SliderTouchLogic();
    if (logic->init(target, callback, thumbImage, pressedThumbImage)) {
        logic->autorelease();
        return logic;
    }
    delete logic;
    return nullptr;
}

bool SliderTouchLogic::init(CCObject* target, SEL_MenuHandler callback, const char* thumbImage,
                            const char* pressedThumbImage) {
    if (!CCMenu::init()) return false;
    // The slider's own space: the value is read from the thumb's x here.
    setPosition(CCPoint(0, 0));
    // Live dragging fires the callback on every move, not only on release.
    m_liveDragging = true;
    m_thumb = SliderThumb::create(target, callback, thumbImage, pressedThumbImage);
    if (!m_thumb) {
        CCLog("Slider: thumb image %s is missing", thumbImage ? thumbImage : "(none)");
        return false;
    }
    addChild(m_thumb);
    return true;
}

void SliderTouchLogic::ccTouchMoved(CCTouch* touch, CCEvent*) {
    const float limit = kHalfTrack * padFactor();
    // Clamps the touch to the track: at factor 1, a touch at x = 130 gives 100 and a value of 1. y
    // is reset to 0.
    const float x = std::clamp(convertTouchToNodeSpace(touch).x, -limit, limit);
    m_thumb->setPosition(CCPoint(x, 0));
    // activate runs the thumb's target and selector, which in the panels are the volume handlers.
    if (m_liveDragging) m_thumb->activate();
    // Slider::init sets m_slider; without it, the bar is not updated.
    if (m_slider) m_slider->updateBar();
}

Slider* Slider::create(CCObject* target, SEL_MenuHandler callback) {
    // The default images for the game's sliders.
    return create(target, callback, "sliderBar.png", "slidergroove.png", "sliderthumb.png", "sliderthumbsel.png");
}

Slider* Slider::create(CCObject* target, SEL_MenuHandler callback, const char* barImage, const char* grooveImage,
                       const char* thumbImage, const char* pressedThumbImage) {
    auto* slider = new Slider();
    if (slider->init(target, callback, barImage, grooveImage, thumbImage, pressedThumbImage)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

bool Slider::init(CCObject* target, SEL_MenuHandler callback, const char* barImage, const char* grooveImage,
                  const char* thumbImage, const char* pressedThumbImage) {
    if (!CCLayer::init()) return false;
    m_touchLogic = SliderTouchLogic::create(target, callback, thumbImage, pressedThumbImage);
    CCSprite* groove = CCSprite::create(grooveImage);
    m_bar = CCSprite::create(barImage);
    // Fails if any of the three parts could not be made.
    if (!m_touchLogic || !groove || !m_bar) {
        CCLog("Slider: its images could not be loaded");
        return false;
    }
    addChild(groove, 0);
    addChild(m_touchLogic, 0);

    const float f = padFactor();
    // The fill area sits 2 points inside each side of the groove and is 8 points high. For
    // example, a groove 204 wide at factor 1 gives a bar width of 200.
    m_barWidth = groove->getContentSize().width - 4 * f;
    m_barHeight = 8 * f;
    // A texture rectangle wider than the image tiles it.
    m_bar->getTexture()->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    // The bar is a child of the groove at z -1, behind it, offset 2 by 4 points into it.
    groove->addChild(m_bar, -1);
    m_bar->setAnchorPoint(CCPoint(0, 0));
    m_bar->setPosition(CCPoint(2 * f, 4 * f));
    m_bar->setScaleY(1);
    // The back link that ccTouchMoved uses to refresh the bar.
    m_touchLogic->setSlider(this);
    return true;
}

void Slider::setValue(float value) {
    m_touchLogic->getThumb()->setValue(value);
    updateBar();
}

void Slider::updateBar() {
    const float value = m_touchLogic->getThumb()->getValue();
    // A value below 0 (only setValue allows one) leaves the bar empty rather than inverted.
    m_bar->setTextureRect(CCRect(0, 0, std::clamp(value * m_barWidth, 0.0f, m_barWidth), m_barHeight));
}

// The Slider's touch methods forward to the touch logic, which moves the thumb.
bool Slider::ccTouchBegan(CCTouch* touch, CCEvent* event) { return m_touchLogic->ccTouchBegan(touch, event); }

void Slider::ccTouchMoved(CCTouch* touch, CCEvent* event) { m_touchLogic->ccTouchMoved(touch, event); }

void Slider::ccTouchEnded(CCTouch* touch, CCEvent* event) { m_touchLogic->ccTouchEnded(touch, event); }
