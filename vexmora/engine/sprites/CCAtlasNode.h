/*
 * Declares CCAtlasNode, a node that draws quads from a CCTextureAtlas whose texture is cut into
 * equal tiles of m_uItemWidth by m_uItemHeight. It keeps its colour both as set and scaled by
 * opacity, and a blend function that follows the texture's premultiplied alpha.
 */
#pragma once
// Draws cells of a grid-cut texture (a char map) through an atlas, tinted by a colour uniform.
#include "CCNode.h"
#include "CCProtocols.h"
#include "ccTypes.h"

namespace engine {

class CCGLProgram;
class CCTexture2D;
class CCTextureAtlas;

class CCAtlasNode : public CCNode, public CCRGBAProtocol, public CCTextureProtocol {
public:
    CCAtlasNode() = default;
    ~CCAtlasNode() override;

    virtual CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    virtual void setTextureAtlas(CCTextureAtlas* atlas);
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void setOpacityModifyRGB(bool value) override { m_bIsOpacityModifyRGB = value; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    unsigned char getOpacity() override { return m_cOpacity; }
    void setOpacity(unsigned char opacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    virtual unsigned int getQuadsToDraw() { return m_uQuadsToDraw; }
    virtual void setQuadsToDraw(unsigned int n) { m_uQuadsToDraw = n; }
    // Empty here, so this class fills no quads itself.
    virtual void updateAtlasValues() {}
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void draw() override;

    // On failure the node destroys itself.
    bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                          unsigned int itemsToRender);

protected:
    void updateBlendFunc();
    void calculateMaxItems();

    // Tile counts derived by calculateMaxItems from the texture's content size divided by the tile
    // size.
    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    // Colour as set by setColor; getColor returns this one while opacity modifies RGB.
    ccColor3B m_tColorUnmodified = {255, 255, 255};
    CCTextureAtlas* m_pTextureAtlas = nullptr;
    bool m_bIsOpacityModifyRGB = true;
    ccBlendFunc m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    unsigned char m_cOpacity = 255;
    // Colour sent to the u_color uniform, scaled by m_cOpacity when m_bIsOpacityModifyRGB is set.
    ccColor3B m_tColor = {255, 255, 255};
    // Number of quads draw renders, counted from atlas index 0.
    unsigned int m_uQuadsToDraw = 0;
    // Location of u_color in the shader program, or -1 when there is no program.
    GLint m_nUniformColor = -1;
};

}  // namespace engine
