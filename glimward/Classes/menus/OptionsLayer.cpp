/*
 * Builds the volume panel over a half-dark backdrop: an exit button in the top left corner, a
 * music slider and an effects slider, and a gold label 20 points above each. Both volumes are read
 * once in init and written back by the slider callbacks, which also refresh the labels. Each new
 * touch is offered to the music slider, then the effects slider, then the menu, and the first
 * taker keeps it. Moves, ends and cancels are routed by comparing the touch's identity, and the
 * close hook runs from onExit.
 */
#include "OptionsLayer.h"

#include <cstdio>

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "sprites/CCSprite.h"
#include "platform/CCTouchDispatcher.h"
#include "GameSoundManager.h"
#include "ShellMenus.h"
#include "ShellSounds.h"
#include "Slider.h"
#include "audio/SimpleAudioEngine.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// An alpha of 125 out of 255 leaves the game faintly visible behind the panel.
constexpr uint8_t kBackdropOpacity = 125;
constexpr int kZMenu = 2, kZLabel = 3;
constexpr float kLabelScale = 0.8f, kLabelRise = 20;
const CGPoint kMusicSliderAt{240, 160}, kEffectsSliderAt{240, 240};
const char* const kMusicText = "BG Music Volume";
const char* const kEffectsText = "Effects Volume";

// With no engine ready, the effects volume is shown as full (1.0).
float effectsVolume() {
    audio::SimpleAudioEngine* engine = readySoundEngine();
    return engine ? engine->effectsVolume() : 1.0f;
}

}  // namespace

OptionsLayer* OptionsLayer::node() {
    auto* layer = new OptionsLayer();
    return ccAutoreleased(layer, layer->init());
}

std::string OptionsLayer::volumeText(const char* prefix, float volume) {
    char text[64];
    // The cast truncates: 0.999 gives "99%" and 0.505 gives "50%". snprintf cuts a text that would
    // pass 63 characters.
    std::snprintf(text, sizeof text, "%s: %i%%", prefix, static_cast<int>(volume * 100));
    return text;
}

bool OptionsLayer::init() {
    if (!initWithColor(ccc4(0, 0, 0, kBackdropOpacity))) return false;
    setIsTouchEnabled(true);
    const CGSize win = CCDirector::sharedDirector()->winSize();

    CCSprite* exit = CCSprite::spriteWithSpriteFrameName("Button_Exit.png");
    // Each state needs its own sprite, because a node can have only one parent.
    CCSprite* exitDown = CCSprite::spriteWithSpriteFrameName("Button_Exit.png");
    if (!exit || !exitDown) {
        // Without the exit frame there is no menu_, and every menu path below checks for it first.
        platform::logLine("OptionsLayer: no frame Button_Exit.png; the panel cannot be closed by touch");
    } else {
        menu_ = CCMenu::menuWithItems(CCMenuItemSprite::itemFromNormalSprite(exit, exitDown, this, &OptionsLayer::onBack));
        // The centre sits half the button's size in from the left and top edges, which puts the
        // button flush in the top left corner.
        const CGSize size = exit->textureRect().size;
        menu_->setPosition(CGPointMake(size.width / 2, win.height - size.height / 2));
        addChild(menu_, kZMenu);
    }

    bgSlider_ = Slider::sliderWithTarget(this, &OptionsLayer::bgVolumeChanged);
    effectSlider_ = Slider::sliderWithTarget(this, &OptionsLayer::effectVolumeChanged);
    // The touch handlers call both sliders without checking them, so init fails unless both exist.
    if (!bgSlider_ || !effectSlider_) return false;
    const float music = GameSoundManager::sharedManager()->BGMusicVolume(), effects = effectsVolume();
    const CGPoint musicAt = onScreen(kMusicSliderAt), effectsAt = onScreen(kEffectsSliderAt);
    bgSlider_->setValue(music);
    bgSlider_->setPosition(musicAt);
    addChild(bgSlider_);
    effectSlider_->setValue(effects);
    effectSlider_->setPosition(effectsAt);
    addChild(effectSlider_);
    // A label may come back null, and both volume callbacks check for that before writing to it.
    bgLabel_ = addLabel(volumeText(kMusicText, music), musicAt);
    effectLabel_ = addLabel(volumeText(kEffectsText, effects), effectsAt);
    return true;
}

CCLabelBMFont* OptionsLayer::addLabel(const std::string& text, CGPoint sliderAt) {
    CCLabelBMFont* label = CCLabelBMFont::labelWithString(text, "goldFont.fnt");
    if (!label) return nullptr;
    label->setScale(kLabelScale);
    label->setPosition(CGPointMake(sliderAt.x, sliderAt.y + kLabelRise));
    addChild(label, kZLabel);
    return label;
}

void OptionsLayer::onEnter() {
    CCLayerColor::onEnter();
    AppDelegate::get()->backKeys().push(this, [this] {
        // onBack removes the panel while this callback is still running.
        retain()->autorelease();  // the exit removes the panel
        onBack();
    });
}

void OptionsLayer::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayerColor::onExit();
    // The hook runs after the base onExit, when the panel has already left the running scene.
    if (auto onClose = std::move(onClose_)) onClose();
}

void OptionsLayer::bgVolumeChanged(NSObject* sender) {
    const float volume = static_cast<SliderThumb*>(sender)->value();
    GameSoundManager::sharedManager()->setBGMusicVolume(volume);
    if (bgLabel_) bgLabel_->setString(volumeText(kMusicText, volume));
}

void OptionsLayer::effectVolumeChanged(NSObject* sender) {
    const float volume = static_cast<SliderThumb*>(sender)->value();
    // With no engine ready the volume is not applied, but the label still follows the slider.
    if (audio::SimpleAudioEngine* engine = readySoundEngine()) engine->setEffectsVolume(volume);
    if (effectLabel_) effectLabel_->setString(volumeText(kEffectsText, volume));
}

void OptionsLayer::onBack() { removeFromParentAndCleanup(true); }

void OptionsLayer::registerWithTouchDispatcher() {
    // The panel swallows touches at priority -129.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool OptionsLayer::ccTouchBegan(UITouch* touch, UIEvent* event) {
    // A slider that is already following a finger refuses a second one, which then falls through
    // to the next control. The method returns true even when no control took the touch, so nothing
    // beneath the panel sees it.
    if (!bgSliderTouch_ && bgSlider_->ccTouchBegan(touch, event)) {
        bgSliderTouch_ = touch;
    } else if (!effectSliderTouch_ && effectSlider_->ccTouchBegan(touch, event)) {
        effectSliderTouch_ = touch;
    } else if (menu_ && !menuTouch_ && menu_->ccTouchBegan(touch, event)) {
        menuTouch_ = touch;
    }
    return true;
}

void OptionsLayer::ccTouchMoved(UITouch* touch, UIEvent* event) {
    if (touch == bgSliderTouch_) {
        bgSlider_->ccTouchMoved(touch, event);
    } else if (touch == effectSliderTouch_) {
        effectSlider_->ccTouchMoved(touch, event);
    } else if (touch == menuTouch_) {
        menu_->ccTouchMoved(touch, event);
    }
}

void OptionsLayer::ccTouchEnded(UITouch* touch, UIEvent* event) {
    if (touch == bgSliderTouch_) {
        // The touch is released before it is forwarded, so the control is free again whatever the
        // slider does with the end.
        bgSliderTouch_ = nullptr;
        bgSlider_->ccTouchEnded(touch, event);
    } else if (touch == effectSliderTouch_) {
        effectSliderTouch_ = nullptr;
        effectSlider_->ccTouchEnded(touch, event);
    } else if (touch == menuTouch_) {
        // Ending the exit button's touch runs onBack, which removes the panel inside
        // menu_->ccTouchEnded.
        menuTouch_ = nullptr;
        retain()->autorelease();  // the exit button removes the panel
        menu_->ccTouchEnded(touch, event);
    }
}

void OptionsLayer::ccTouchCancelled(UITouch* touch, UIEvent* event) {
    // A cancel frees the control exactly as an end does, so a lost touch never leaves a slider or
    // the button stuck.
    if (touch == bgSliderTouch_) {
        bgSliderTouch_ = nullptr;
        bgSlider_->ccTouchCancelled(touch, event);
    } else if (touch == effectSliderTouch_) {
        effectSliderTouch_ = nullptr;
        effectSlider_->ccTouchCancelled(touch, event);
    } else if (touch == menuTouch_) {
        menuTouch_ = nullptr;
        menu_->ccTouchCancelled(touch, event);
    }
}

}  // namespace glimward
