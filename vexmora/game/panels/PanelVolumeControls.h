#pragma once
// The frame and the two volume sliders with their labels that the options and pause panels share;
// the support panel has the same frame.
// The music volume lives in the sound manager, the effects volume in the audio engine; the game
// manager saves both.
#include "CCMenuItem.h"

#include <string>

namespace engine {
class CCLabelBMFont;
class CCLayer;
class CCObject;
}  // namespace engine

class Slider;

class PanelVolumeControls {
public:
    // The framed area of the options, pause and support panels, behind their content.
    static void addFrame(engine::CCLayer* layer);
    // "Music, 55%": the value times 100, truncated.
    static std::string volumeText(const char* name, float value);

    // Both sliders centred at x = w/2, set to the current volumes, each with its label above it.
    void build(engine::CCLayer* layer, engine::CCObject* target, engine::SEL_MenuHandler onMusic,
               engine::SEL_MenuHandler onEffects, float musicY, float effectsY);
    // Slider callbacks: the sender is the thumb.
    void musicChanged(engine::CCObject* thumb);
    void effectsChanged(engine::CCObject* thumb);
    void setTouchEnabled(bool enabled);

    Slider* music = nullptr;
    Slider* effects = nullptr;
    engine::CCLabelBMFont* musicLabel = nullptr;
    engine::CCLabelBMFont* effectsLabel = nullptr;
};
