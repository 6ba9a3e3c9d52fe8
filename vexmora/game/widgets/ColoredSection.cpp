/*
 * Builds an autoreleased coloured span from a colour and its start and end positions.
 */
#include "ColoredSection.h"

ColoredSection* ColoredSection::create(engine::ccColor3B color, int startPos, int endPos) {
    ColoredSection* section = new ColoredSection();
    section->m_col = color;
    section->m_startPos = startPos;
    section->m_endPos = endPos;
    section->autorelease();
    return section;
}
