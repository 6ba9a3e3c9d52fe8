#pragma once
// What the board asks of the level in play: its definition, the colour picked in the HUD's palette
// and whether colour-blind digits are shown; the HUD and the pause panel also lead it on (end,
// pause, resume, target). The play layer answers once a level runs; with no level the board
// behaves as in Area mode (no recolouring, no digits, colour 1 picked).
class LevelDefinition;

class PlayContext {
public:
    virtual ~PlayContext() = default;

    virtual LevelDefinition* getLevelDefinition() = 0;
    virtual int getSelectedColor() = 0;
    virtual bool getColorBlindActive() = 0;
    // A context that cannot be led on (a board on its own) ignores these.
    virtual void setupTarget() {}
    virtual void levelComplete() {}
    virtual void levelFailed() {}
    virtual void pauseGame() {}
    virtual void resumeGame() {}

    // Not owned; null outside a level.
    static PlayContext* current();
    static void setCurrent(PlayContext* context);

    // The three questions with the no-level answers built in.
    static LevelDefinition* levelInPlay();
    static bool recolorsOnTouch();
    static int selectedColor();
    static bool colorBlindActive();
};
