#pragma once
// One coloured span of a multi-line text: a colour and inclusive positions in the markup-free text.
#include "CCObject.h"
#include "CCProtocols.h"

class ColoredSection : public engine::CCObject {
public:
    static ColoredSection* create(engine::ccColor3B color, int startPos, int endPos);

    virtual engine::ccColor3B getCol() { return m_col; }
    virtual void setCol(engine::ccColor3B color) { m_col = color; }
    virtual int getStartPos() { return m_startPos; }
    virtual void setStartPos(int position) { m_startPos = position; }
    virtual int getEndPos() { return m_endPos; }
    virtual void setEndPos(int position) { m_endPos = position; }

private:
    engine::ccColor3B m_col{255, 255, 255};
    int m_startPos = 0;
    int m_endPos = 0;
};
