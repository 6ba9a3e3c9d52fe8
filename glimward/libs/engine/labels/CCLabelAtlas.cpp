/*
 * Builds a label from a char-map texture. initWithString sizes the atlas to the text, capped at
 * the atlas maximum, and records the first mapped character before handing off to setString.
 * setString keeps the text, grows the atlas or cuts the text to what it holds, then has
 * updateAtlasValues write one quad per byte. The content size and the count of quads drawn follow
 * the kept length. Cell size and cells per row are the atlas node's fields, set by
 * initWithTileFile.
 */
#include "labels/CCLabelAtlas.h"

#include <algorithm>

#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

CCLabelAtlas* CCLabelAtlas::labelWithString(const std::string& string, const std::string& charMapFile,
                                            unsigned itemWidth, unsigned itemHeight, uint8_t startCharMap) {
    auto* label = new CCLabelAtlas();
    return ccAutoreleased(label, label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap));
}

bool CCLabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, unsigned itemWidth,
                                  unsigned itemHeight, uint8_t startCharMap) {
    // The starting capacity is the text's length, no more than kMaxCapacity, so a short first text
    // does not reserve a full atlas.
    const unsigned capacity = static_cast<unsigned>(std::min<size_t>(string.size(), CCTextureAtlas::kMaxCapacity));
    if (!initWithTileFile(charMapFile, itemWidth, itemHeight, capacity)) return false;
    // Set before setString, because updateAtlasValues subtracts it from every byte.
    mapStartChar_ = startCharMap;
    setString(string);
    return true;
}

void CCLabelAtlas::setString(const std::string& string) {
    string_ = string;
    if (textureAtlas_->capacity() < string_.size()) {
        const size_t wanted = std::min<size_t>(string_.size(), CCTextureAtlas::kMaxCapacity);
        // The text is cut when the resize fails or when the capped size is still short of the
        // text. The log reports the capacity the atlas actually has.
        if (!textureAtlas_->resizeCapacity(static_cast<unsigned>(wanted)) || wanted < string_.size()) {
            platform::logLine("CCLabelAtlas: a text of " + std::to_string(string_.size()) +
                              " characters shows its first " + std::to_string(textureAtlas_->capacity()));
            // After the cut, updateAtlasValues never writes past the atlas's last quad.
            string_.resize(textureAtlas_->capacity());
        }
    }
    updateAtlasValues();
    const unsigned n = static_cast<unsigned>(string_.size());
    // For example, 5 characters in 12-wide cells give 60 by itemHeight_.
    setContentSizeInPixels(CGSize{static_cast<float>(n * itemWidth_), static_cast<float>(itemHeight_)});
    // Quads left over from a longer earlier text stay in the atlas but are not drawn.
    quadsToDraw_ = n;
}

void CCLabelAtlas::updateAtlasValues() {
    const CCTexture2D* texture = textureAtlas_->texture();
    const float wide = static_cast<float>(texture->pixelsWide());
    const float high = static_cast<float>(texture->pixelsHigh());
    const float cellW = static_cast<float>(itemWidth_), cellH = static_cast<float>(itemHeight_);
    ccV3F_C4B_T2F_Quad quad;
    for (size_t i = 0; i < string_.size(); ++i) {
        // Characters below the first one wrap round to high cells, as the byte difference does.
        const unsigned k = static_cast<uint8_t>(static_cast<uint8_t>(string_[i]) - mapStartChar_);
        // For example, with 16 cells per row, k = 35 falls in row 2, column 3.
        const unsigned row = k / itemsPerRow_, column = k % itemsPerRow_;
        // Texture coordinates are fractions of the texture's pixel size. With a 16-pixel cell in a
        // 256-wide texture, column 3 spans 0.1875 to 0.25.
        const float left = static_cast<float>(column) * cellW / wide, right = left + cellW / wide;
        const float top = static_cast<float>(row) * cellH / high, bottom = top + cellH / high;
        const float x0 = static_cast<float>(i) * cellW, x1 = x0 + cellW;
        // The top vertices sit at y = cellH but take texture row top, since texture rows count
        // downward.
        quad.tl = ccV3F_C4B_T2F{{x0, cellH, 0}, {}, {left, top}};
        quad.bl = ccV3F_C4B_T2F{{x0, 0, 0}, {}, {left, bottom}};
        quad.tr = ccV3F_C4B_T2F{{x1, cellH, 0}, {}, {right, top}};
        quad.br = ccV3F_C4B_T2F{{x1, 0, 0}, {}, {right, bottom}};
        textureAtlas_->updateQuad(&quad, static_cast<unsigned>(i));
    }
}

}  // namespace glimward
