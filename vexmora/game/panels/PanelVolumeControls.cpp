/*
 * Builds the shared volume area. addFrame draws the backdrop, and build places two sliders at the
 * current volumes with a label over each. musicChanged and effectsChanged, wired by the owning
 * panel as the slider callbacks, write the thumb's value to the sound manager or the audio engine
 * and refresh the label. The Slider and label pointers are kept so that the callbacks and
 * setTouchEnabled can reach them; each may stay null when its creation fails.
 */
#include "PanelVolumeControls.h"

#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCLayer.h"
#include "CCScale9Sprite.h"
#include "GameSoundManager.h"
#include "Slider.h"
#include "audio/SimpleAudioEngine.h"

#include <cstdio>

using namespace engine;
using engine::extension::CCScale9Sprite;

void PanelVolumeControls::addFrame(CCLayer* layer) {
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float f = director->getIPadScaleFactor();
    // A nine-slice backdrop, 260 by 370 points times the factor, half transparent at opacity 150
    // and placed 25 points below centre. Its z of -1 puts it behind the panel's menu.
    CCScale9Sprite* frame = CCScale9Sprite::create("square02_001.png", CCRect(0, 0, 80 * f, 80 * f));
    if (!frame) return;
    frame->setOpacity(150);
    frame->setContentSize(CCSize(260 * f, 370 * f));
    frame->setPosition(CCPoint(win.width / 2, win.height / 2 - 25 * f));
    layer->addChild(frame, -1);
}

std::string PanelVolumeControls::volumeText(const char* name, float value) {
    char text[48];
    // The cast truncates toward zero: 0.559 gives 55, so the text reads "Music, 55%". The 48-byte
    // buffer cuts longer text short.
    std::snprintf(text, sizeof text, "%s, %i%%", name, static_cast<int>(value * 100));
    return text;
}

namespace {

CCLabelBMFont* labelAbove(CCLayer* layer, Slider* slider, const std::string& text) {
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    CCLabelBMFont* label = CCLabelBMFont::create(text.c_str(), "goldFont.fnt", kCCLabelAutomaticWidth, 0);
    if (!label) return nullptr;
    label->setScale(0.8f);
    // The label sits 20 points times the factor above the slider's centre, at 0.8 scale and z 3,
    // over the sliders.
    label->setPosition(CCPoint(slider->getPosition().x, slider->getPosition().y + 20 * f));
    layer->addChild(label, 3);
    return label;
}

Slider* sliderAt(CCLayer* layer, CCObject* target, SEL_MenuHandler callback, float y, float value) {
    Slider* slider = Slider::create(target, callback);
    if (!slider) return nullptr;
    slider->setValue(value);
    slider->setPosition(CCPoint(CCDirector::sharedDirector()->getWinSize().width / 2, y));
    layer->addChild(slider, 0);
    return slider;
}

float thumbValue(CCObject* thumb) {
    auto* item = dynamic_cast<SliderThumb*>(thumb);
    // A sender that is not a thumb reads as 0, which sets the volume to zero.
    return item ? item->getValue() : 0.0f;
}

}  // namespace

void PanelVolumeControls::build(CCLayer* layer, CCObject* target, SEL_MenuHandler onMusic, SEL_MenuHandler onEffects,
                                float musicY, float effectsY) {
    // The live volumes are read first, so each slider and its label start at the value in use.
    const float musicVolume = GameSoundManager::sharedManager()->BGMusicVolume();
    const float effectsVolume = audio::SimpleAudioEngine::sharedEngine()->effectsVolume();
    music = sliderAt(layer, target, onMusic, musicY, musicVolume);
    effects = sliderAt(layer, target, onEffects, effectsY, effectsVolume);
    // A label is made only for a slider that exists, since its position comes from the slider's.
    if (music) musicLabel = labelAbove(layer, music, volumeText("Music", musicVolume));
    if (effects) effectsLabel = labelAbove(layer, effects, volumeText("Effects", effectsVolume));
}

void PanelVolumeControls::musicChanged(CCObject* thumb) {
    const float value = thumbValue(thumb);
    GameSoundManager::sharedManager()->setBGMusicVolume(value);
    if (musicLabel) musicLabel->setString(volumeText("Music", value).c_str());
}

void PanelVolumeControls::effectsChanged(CCObject* thumb) {
    const float value = thumbValue(thumb);
    audio::SimpleAudioEngine::sharedEngine()->setEffectsVolume(value);
    if (effectsLabel) effectsLabel->setString(volumeText("Effects", value).c_str());
}

void PanelVolumeControls::setTouchEnabled(bool enabled) {
    // Works through each slider's touch logic, the menu that holds the thumb; a null slider is
    // skipped.
    for (Slider* slider : {music, effects})
        if (slider) slider->getTouchLogic()->setTouchEnabled(enabled);
}
