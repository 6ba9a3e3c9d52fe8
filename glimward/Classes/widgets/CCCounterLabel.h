#pragma once
// A bitmap-font number that counts toward a new value every 1/30 s: steps of a tenth of the
// difference (truncated), single steps below a difference of 10, the last step shorter. Mode 1
// groups the digits with ",".
#include <cstdint>
#include <memory>
#include <string>

#include "labels/CCLabelBMFont.h"
#include "NumberFormatter.h"

namespace glimward {

class CCCounterLabel : public CCLabelBMFont {
public:
    static constexpr float kCountInterval = 1.0f / 30;
    enum FormatterMode { kFormatterNone = 0, kFormatterDecimalGrouped = 1 };

    // Autoreleased; shows the value at once in place of the start text.
    static CCCounterLabel* labelWithString(const std::string& text, const std::string& fntFile, int32_t value,
                                           int formatterMode);
    bool initWithString(const std::string& text, const std::string& fntFile, int32_t value, int formatterMode);

    void setupFormatter(int mode);
    int32_t targetCount() const { return targetCount_; }
    // Counts from the value shown now.
    void setTargetCount(int32_t target);
    int32_t currentCount() const { return currentCount_; }

    // Whether the count is scheduled.
    bool isCounting() const { return enabled_; }

    void calculateStepSize();
    void enableCounter();
    void disableCounter();
    void updateCounter(float dt);
    void fastUpdateCounter();
    void updateString();

private:
    int32_t targetCount_ = 0;
    int32_t currentCount_ = 0;
    int32_t stepSize_ = 0;
    bool enabled_ = false;
    std::unique_ptr<NumberFormatter> formatter_;
    bool useFormatter_ = false;
};

}  // namespace glimward
