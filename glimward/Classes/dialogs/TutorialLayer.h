#pragma once
// A full-screen tutorial panel over the paused level: the tutorial trigger's "tutorialMessage" in
// a grey panel, centred and at most 200 points wide, and a close button (or the back key) that
// resumes the level, its music and its looped sounds.
#include "nodes/CCLayer.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCMenu;
class CCSprite;
class TextArea;

class TutorialLayer : public CCLayerColor {
public:
    static constexpr float kTextWidth = 200;

    // Autoreleased; null (logged) when the bundle lacks the panel, the button or the font.
    static TutorialLayer* createTutorialLayer(const platform::PlistValue& tutorial);
    bool initTutorialLayer(const platform::PlistValue& tutorial);

    // The play layer resumes, then removeMe.
    void onResume();
    void removeMe();
    void onEnter() override;
    void onExit() override;

    CCMenu* menu() const { return menu_; }
    CCSprite* mainArea() const { return mainArea_; }
    TextArea* text() const { return text_; }
    float bgWidth() const { return bgWidth_; }
    float bgHeight() const { return bgHeight_; }

private:
    CCMenu* menu_ = nullptr;  // children
    CCSprite* mainArea_ = nullptr;
    TextArea* text_ = nullptr;
    float bgWidth_ = 0, bgHeight_ = 0;
};

}  // namespace glimward
