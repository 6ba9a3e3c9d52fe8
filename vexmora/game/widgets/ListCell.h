#pragma once
// A plain list row: a separator line along its top edge in its line colour.
#include "CCTableViewCell.h"

class ListCell : public CCTableViewCell {
public:
    ListCell(const char* reuseIdentifier, float width, float height)
        : CCTableViewCell(reuseIdentifier, width, height) {}
    void draw() override;
    engine::ccColor4B getLineColor() const { return m_lineColor; }
    void setLineColor(const engine::ccColor4B& color) { m_lineColor = color; }

private:
    // No list here sets it; the games list's faint black reads well on the panels.
    engine::ccColor4B m_lineColor = {0, 0, 0, 75};
};
