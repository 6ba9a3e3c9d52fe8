#pragma once
// One cell of the board: a square sprite with its light (hidden while dark), the light's colour
// number, an optional colour-blind digit on the light, and the marks a wrong check pops over it.
#include "CCSprite.h"

#include <string>

class MemoryNode : public engine::CCSprite {
public:
    static constexpr int kMinColor = 1;
    static constexpr int kMaxColor = 8;

    // checker picks the square's second variant. Null when the square frame is missing.
    static MemoryNode* create(bool checker, int colorID);
    using engine::CCSprite::init;
    virtual bool init(bool checker, int colorID);

    virtual bool isLit() { return lit; }
    virtual void setLit(bool value) { lit = value; }
    virtual int getColorID() { return colorID; }
    // Stores the number only; changeColor also switches the light.
    virtual void setColorID(int value) { colorID = value; }

    // Recolours the light (clamped to 1..8) without lighting or dimming it.
    void changeColor(int color);
    void turnOn();
    void turnOff();
    void toggleLight();
    // Counts as lit at once; the light pops in after the delay.
    void turnOnDelayed(float delay);
    void hideLight();
    void updateNumberOverlay(int color);

    void showCorrectColor(int color, float duration);
    void showWrongMark(float duration);
    void showMissingMark(float duration);
    // Pops a mark in, holds it for half the duration, shrinks it out and removes it.
    void animateMark(engine::CCSprite* mark, float duration);

    engine::CCSprite* getLight() { return light; }
    engine::CCSprite* getNumberOverlay() { return numberOverlay; }

    static int clampColor(int color);
    static std::string lightFrameName(int color);
    static std::string digitFrameName(int color);

protected:
    MemoryNode() = default;

private:
    void addMarkFrame(const char* frameName, float duration);
    engine::CCPoint centre();

    engine::CCSprite* light = nullptr;
    engine::CCSprite* numberOverlay = nullptr;
    bool lit = false;
    int colorID = 1;
};
