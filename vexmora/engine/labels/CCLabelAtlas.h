#pragma once
// A string drawn one quad per byte from the cells of a char map.
#include <string>

#include "CCAtlasNode.h"

namespace engine {

class CCLabelAtlas : public CCAtlasNode {
public:
    CCLabelAtlas() = default;

    // Null when the char map cannot be loaded.
    static CCLabelAtlas* create(const char* text, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* text, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);

    void updateAtlasValues() override;
    virtual void setString(const char* text);
    virtual const char* getString() { return m_sString.c_str(); }

    // The director's statistics labels: 16-bit char-map labels whatever the default format is.
    static CCNode* createStatsLabel(const char* text, const char* charMapFile, unsigned int itemWidth,
                                    unsigned int itemHeight, unsigned int startChar);
    static void setStatsText(CCNode* label, const char* text);

private:
    std::string m_sString;
    unsigned char m_cMapStartChar = 0;
};

}  // namespace engine
