#pragma once
// Text from a char-map image: the glyphs lie in cells in character-code order from a first
// character, one quad per byte of the string.
#include <string>

#include "sprites/CCAtlasNode.h"

namespace glimward {

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    // Item sizes in points; autoreleased; null (logged) when the char map cannot be loaded.
    static CCLabelAtlas* labelWithString(const std::string& string, const std::string& charMapFile,
                                         unsigned itemWidth, unsigned itemHeight, uint8_t startCharMap);
    bool initWithString(const std::string& string, const std::string& charMapFile, unsigned itemWidth,
                        unsigned itemHeight, uint8_t startCharMap);

    // Grows the atlas to a longer string; a string longer than an atlas can hold shows its start.
    void setString(const std::string& string) override;
    const std::string& string() const override { return string_; }

    void updateAtlasValues() override;

private:
    std::string string_;
    uint8_t mapStartChar_ = 0;
};

}  // namespace glimward
