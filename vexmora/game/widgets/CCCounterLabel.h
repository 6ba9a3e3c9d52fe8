#pragma once
// A bitmap-font number that counts from the value it shows to a target in visible steps,
// about ten ticks of 1/30 s for any large difference.
#include "CCLabelBMFont.h"

class CCCounterLabel : public engine::CCLabelBMFont {
public:
    CCCounterLabel() = default;
    ~CCCounterLabel() override = default;

    // displayMode 2 shows hundredths ("12.34" for 1234); any other mode a plain integer.
    static CCCounterLabel* labelWithString(const char* text, const char* fntFile, int startValue, int displayMode);
    bool initWithString(const char* text, const char* fntFile, int startValue, int displayMode);

    virtual int currentCount() { return m_currentCount; }

    void setTargetCount(int value);
    void enableCounter();
    // Also drops every other selector scheduled on the label.
    void disableCounter();

    using engine::CCLabelBMFont::updateString;
    void updateString();
    void updateCounter(float dt);
    void calculateStepSize();

    int getStepSize() const { return m_stepSize; }
    int getTargetCount() const { return m_targetCount; }
    bool isRunning() const { return m_running; }

private:
    void startCounting();

    int m_stepSize = 0;
    bool m_running = false;
    int m_displayMode = 0;
    int m_targetCount = 0;
    int m_currentCount = 0;
};
