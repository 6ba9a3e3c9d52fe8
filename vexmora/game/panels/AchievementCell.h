#pragma once
// One row of the achievements list: icon (grey while not earned), title, the description that
// fits the achievement's state, and the percent over the icon while it is partly done.
#include "CCTableViewCell.h"

namespace engine {
class CCDictionary;
}

class AchievementCell : public CCTableViewCell {
public:
    static constexpr float kHeight = 80;

    AchievementCell(const char* reuseIdentifier, float width, float height);
    // Rebuilds the row from one description dictionary ("identifier", "title", ...); NULL empties it.
    void loadFromDictionary(engine::CCDictionary* entry);
    // Brown rows, lighter on odd indices.
    void updateBGColor(int index);
    void draw() override;
};
