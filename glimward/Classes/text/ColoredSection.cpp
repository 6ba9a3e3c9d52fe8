/*
 * Each factory allocates its node and passes it to ccAutoreleased along with the result of its
 * initialiser. An initialiser fails only when the base node's init does. Otherwise it stores the
 * colour and both inclusive positions as given.
 */
#include "ColoredSection.h"

#include "base/ccCreate.h"

namespace glimward {

ColoredSection* ColoredSection::coloredSection(ccColor3B color, int32_t startPos, int32_t endPos) {
    auto* section = new ColoredSection();
    return ccAutoreleased(section, section->initColoredSection(color, startPos, endPos));
}

bool ColoredSection::initColoredSection(ccColor3B color, int32_t startPos, int32_t endPos) {
    // On failure the fields keep their defaults.
    if (!CCNode::init()) return false;
    col_ = color;
    startPos_ = startPos;
    endPos_ = endPos;
    return true;
}

InstantSection* InstantSection::instantSection(int32_t startPos, int32_t endPos) {
    auto* section = new InstantSection();
    return ccAutoreleased(section, section->initInstantSection(startPos, endPos));
}

bool InstantSection::initInstantSection(int32_t startPos, int32_t endPos) {
    if (!CCNode::init()) return false;
    startPos_ = startPos;
    endPos_ = endPos;
    return true;
}

}  // namespace glimward
