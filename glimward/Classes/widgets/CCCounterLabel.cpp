/*
 * Animates a bitmap-font number toward a target. setTargetCount stores the target, works out a
 * per-tick step from the gap to the shown value, and schedules updateCounter every kCountInterval.
 * Each tick moves the shown value by that step, clamped so it lands exactly on the target, and
 * unschedules once there. Init skips the animation and shows the value at once. updateString
 * renders through the grouping formatter when one exists, and as plain decimal otherwise.
 */
#include "CCCounterLabel.h"

#include <algorithm>
#include <cstdlib>

#include "base/ccCreate.h"

namespace glimward {

CCCounterLabel* CCCounterLabel::labelWithString(const std::string& text, const std::string& fntFile, int32_t value,
                                                int formatterMode) {
    auto* label = new CCCounterLabel();
    return ccAutoreleased(label, label->initWithString(text, fntFile, value, formatterMode));
}

bool CCCounterLabel::initWithString(const std::string& text, const std::string& fntFile, int32_t value,
                                    int formatterMode) {
    if (!CCLabelBMFont::initWithString(text, fntFile)) return false;
    setupFormatter(formatterMode);
    targetCount_ = value;
    enabled_ = false;
    fastUpdateCounter();
    return true;
}

void CCCounterLabel::setupFormatter(int mode) {
    // Only mode 1 makes a formatter, and any other mode leaves plain digits.
    if (mode == kFormatterDecimalGrouped) formatter_ = std::make_unique<NumberFormatter>(',', 3);
    if (formatter_) useFormatter_ = true;
}

void CCCounterLabel::setTargetCount(int32_t target) {
    targetCount_ = target;
    calculateStepSize();
    enableCounter();
}

void CCCounterLabel::calculateStepSize() {
    const double difference = static_cast<double>(targetCount_) - currentCount_;
    if (difference == 0) {
        stepSize_ = 0;
        return;
    }
    // The gap is divided by at most 10 and truncated toward zero, so the sign is kept. Examples:
    // 95 gives 9, 7 gives 1, and -25 gives -2.
    stepSize_ = static_cast<int32_t>(difference / std::min(std::abs(difference), 10.0));
}

void CCCounterLabel::enableCounter() {
    // This guard means a new target during a count only changes the step; the schedule is not
    // added a second time.
    if (enabled_) return;
    enabled_ = true;
    schedule(&CCCounterLabel::updateCounter, kCountInterval);
}

void CCCounterLabel::disableCounter() {
    if (!enabled_) return;
    enabled_ = false;
    // This removes every selector scheduled on this node, not only updateCounter.
    unscheduleAllSelectors();
}

void CCCounterLabel::updateCounter(float) {
    // In 64 bits: the distance between two 32-bit values can pass the 32-bit range.
    const int64_t remaining = static_cast<int64_t>(targetCount_) - currentCount_;
    if (remaining == 0) {
        disableCounter();
        return;
    }
    // The step is cut to what remains. Example: counting 0 to 95 takes ten steps of 9 to reach 90,
    // then a last step of 5.
    const int64_t step = remaining > 0 ? std::min<int64_t>(remaining, stepSize_) : std::max<int64_t>(remaining, stepSize_);
    currentCount_ = static_cast<int32_t>(currentCount_ + step);
    updateString();
}

void CCCounterLabel::fastUpdateCounter() {
    currentCount_ = targetCount_;
    updateString();
}

void CCCounterLabel::updateString() {
    setString(useFormatter_ ? formatter_->stringFromNumber(currentCount_) : std::to_string(currentCount_));
}

}  // namespace glimward
