#pragma once
// A row of the maker's games list: the game's promotional picture as a button that opens the
// game's download page, and a faint separator line along the row's top edge.
#include "CCTableViewCell.h"

#include <string>

class GameCell : public CCTableViewCell {
public:
    GameCell(const char* reuseIdentifier, float width, float height)
        : CCTableViewCell(reuseIdentifier, width, height) {}
    void draw() override;
    // Shows the picture of the game with this code and links its download page. Codes are
    // letters and digits only; any other code gets neither link nor button.
    void setupWithGame(const char* code);
    void openLink(engine::CCObject* sender);
    const std::string& getLink() const { return m_link; }
    // "<server>/download/<code><platform>", or "" for a code that is not letters and digits.
    static std::string downloadLink(const std::string& code);

private:
    std::string m_link;
};

// Draws the line along the top edge of a w x h row, 2 x the iPad factor wide.
void drawCellSeparator(float width, float height, const engine::ccColor4B& color);
