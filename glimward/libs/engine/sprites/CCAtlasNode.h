#pragma once
// A node that draws a texture atlas whose texture is a grid of equal cells; subclasses fill the
// quads. All quads take one GL colour (the colour array is off for the draw), so colour and
// opacity changes write nothing into the quads.
#include <string>

#include "nodes/CCNode.h"
#include "nodes/CCProtocols.h"
#include "base/ccTypes.h"

namespace glimward {

class CCTexture2D;
class CCTextureAtlas;

class CCAtlasNode : public CCNode, public CCRGBAProtocol {
public:
    // Tile sizes in points; autoreleased; null (logged) when the image cannot be loaded or holds
    // no whole cell.
    static CCAtlasNode* atlasWithTileFile(const std::string& tile, unsigned tileWidth, unsigned tileHeight,
                                          unsigned itemsToRender);
    bool initWithTileFile(const std::string& tile, unsigned tileWidth, unsigned tileHeight, unsigned itemsToRender);
    ~CCAtlasNode() override;

    // Subclasses write their quads here; the base's is a programming error.
    virtual void updateAtlasValues();
    void draw() override;

    CCTextureAtlas* textureAtlas() const { return textureAtlas_; }
    void setTextureAtlas(CCTextureAtlas* atlas);
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }
    unsigned quadsToDraw() const { return quadsToDraw_; }
    void setQuadsToDraw(unsigned quadsToDraw) { quadsToDraw_ = quadsToDraw; }
    CCTexture2D* texture() const;
    // Takes the texture's blending and premultiplied-alpha flag.
    void setTexture(CCTexture2D* texture);

    // The colour as set while opacity modifies it, else as applied.
    ccColor3B color() const override;
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify);
    bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }

protected:
    void calculateMaxItems();
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    CCTextureAtlas* textureAtlas_ = nullptr;
    unsigned itemsPerRow_ = 0;
    unsigned itemsPerColumn_ = 0;
    // Cell size in pixels.
    unsigned itemWidth_ = 0;
    unsigned itemHeight_ = 0;
    unsigned quadsToDraw_ = 0;
    ccBlendFunc blendFunc_;
    uint8_t opacity_ = 255;
    ccColor3B color_{255, 255, 255};
    ccColor3B colorUnmodified_{255, 255, 255};
    bool opacityModifyRGB_ = true;
};

}  // namespace glimward
