/*
 * Counts a bitmap-font label toward a target, shown as an integer or, in display mode 2, as a time
 * in hundredths. setTargetCount computes a step from the current count and schedules updateCounter
 * 30 times a second. Each tick moves the count by at most one step toward the target, and the
 * first tick that finds them equal unschedules.
 */
#include "CCCounterLabel.h"

#include "TimeText.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace engine;

CCCounterLabel* CCCounterLabel::labelWithString(const char* text, const char* fntFile, int startValue,
                                                int displayMode) {
    CCCounterLabel* label = new CCCounterLabel();
    if (!label->initWithString(text, fntFile, startValue, displayMode)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CCCounterLabel::initWithString(const char* text, const char* fntFile, int startValue, int displayMode) {
    if (!CCLabelBMFont::initWithString(text, fntFile, kCCLabelAutomaticWidth, 0, CCPointZero)) return false;
    m_displayMode = displayMode;
    m_targetCount = startValue;
    m_currentCount = startValue;
    m_running = false;
    updateString();
    return true;
}

void CCCounterLabel::setTargetCount(int value) {
    m_targetCount = value;
    // The step is taken from the count shown now, before counting starts.
    calculateStepSize();
    startCounting();
}

void CCCounterLabel::enableCounter() { startCounting(); }

void CCCounterLabel::startCounting() {
    // Keeps a second start from scheduling the selector twice.
    if (m_running) return;
    m_running = true;
    schedule(schedule_selector(CCCounterLabel::updateCounter), 1.0f / 30.0f);
}

void CCCounterLabel::disableCounter() {
    if (!m_running) return;
    m_running = false;
    // This removes every selector scheduled on this node, not only updateCounter.
    unscheduleAllSelectors();
}

void CCCounterLabel::updateCounter(float) {
    int increment = 0;
    if (m_currentCount < m_targetCount) {
        increment = std::min(m_targetCount - m_currentCount, m_stepSize);
    } else if (m_currentCount > m_targetCount) {
        // When counting down the step is negative, so max keeps the smaller move. From 25 to 0
        // with step -2, the last move is -1.
        increment = std::max(m_targetCount - m_currentCount, m_stepSize);
    } else {
        disableCounter();
        return;
    }
    m_currentCount = static_cast<int>(static_cast<float>(m_currentCount) + static_cast<float>(increment));
    updateString();
}

void CCCounterLabel::calculateStepSize() {
    const int difference = m_targetCount - m_currentCount;
    const int magnitude = std::abs(difference);
    // A difference of 0 has no steps; dividing by its magnitude would divide by zero.
    if (magnitude == 0) {
        m_stepSize = 0;
        return;
    }
    // From 0 to 25, the divisor is 10 and integer division gives step 2. That is twelve moves of 2
    // and one of 1, then a stop. Gaps under 10 move by 1.
    const int divisor = magnitude < 10 ? magnitude : 10;
    m_stepSize = difference / divisor;
}

void CCCounterLabel::updateString() {
    // Hundredths in the "C" locale, as the best times beside the label are written.
    const std::string text =
        m_displayMode == 2 ? timeText(static_cast<float>(m_currentCount) / 100.0f) : std::to_string(m_currentCount);
    setString(text.c_str());
}
