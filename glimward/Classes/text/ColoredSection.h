#pragma once
// The spans a text's markup marks, by character positions (both inclusive) in the text with all
// markup removed: a colour span, and an instant span (which changes nothing on screen).
#include <cstdint>

#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class ColoredSection : public CCNode {
public:
    // Autoreleased.
    static ColoredSection* coloredSection(ccColor3B color, int32_t startPos, int32_t endPos);
    bool initColoredSection(ccColor3B color, int32_t startPos, int32_t endPos);

    ccColor3B col() const { return col_; }
    void setCol(ccColor3B color) { col_ = color; }
    int32_t startPos() const { return startPos_; }
    void setStartPos(int32_t position) { startPos_ = position; }
    int32_t endPos() const { return endPos_; }
    void setEndPos(int32_t position) { endPos_ = position; }

private:
    ccColor3B col_;
    int32_t startPos_ = 0;
    int32_t endPos_ = 0;
};

class InstantSection : public CCNode {
public:
    // Autoreleased.
    static InstantSection* instantSection(int32_t startPos, int32_t endPos);
    bool initInstantSection(int32_t startPos, int32_t endPos);

    int32_t startPos() const { return startPos_; }
    void setStartPos(int32_t position) { startPos_ = position; }
    int32_t endPos() const { return endPos_; }
    void setEndPos(int32_t position) { endPos_ = position; }

private:
    int32_t startPos_ = 0;
    int32_t endPos_ = 0;
};

}  // namespace glimward
