/*
 * Builds a texture atlas from a tile file and draws a run of its quads, tinted by one colour
 * uniform. initWithTileFile sets the defaults and loads the atlas. It then lets the texture's
 * premultiplied alpha pick the blend function and opacity mode, counts the grid cells, and looks
 * up the u_color location in the position-texture-ucolor program. Colour is stored both as set and
 * scaled by opacity, and setOpacity re-runs setColor so the two stay in step. draw sends the
 * scaled colour with the opacity as alpha, and renders the first m_uQuadsToDraw quads.
 */
#include "CCAtlasNode.h"

#include "CCGLProgram.h"
#include "CCMacros.h"
#include "CCShaderCache.h"
#include "CCTexture2D.h"
#include "CCTextureAtlas.h"
#include "ccGLStateCache.h"

namespace engine {

CCAtlasNode::~CCAtlasNode() {
    CC_SAFE_RELEASE(m_pTextureAtlas);
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) {
    // Retain comes before release, so passing in the current atlas cannot free it partway through.
    CC_SAFE_RETAIN(atlas);
    CC_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = atlas;
}

bool CCAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender) {
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_cOpacity = 255;
    m_tColor = m_tColorUnmodified = ccWHITE;
    m_bIsOpacityModifyRGB = true;
    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithFile(tile, itemsToRender)) {
        delete this;
        return false;
    }
    setTextureAtlas(atlas);
    // Drops the reference from new; the node's own retain from setTextureAtlas keeps the atlas
    // alive.
    atlas->release();
    // The blend function and opacity mode are taken from the texture only after the atlas holds
    // it, because getTexture reads through m_pTextureAtlas.
    updateBlendFunc();
    m_bIsOpacityModifyRGB = getTexture()->hasPremultipliedAlpha();
    // Example: a 256x128 texture cut into 32x16 tiles gives 8 items per row and 8 per column.
    calculateMaxItems();
    m_uQuadsToDraw = itemsToRender;
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    // Stays -1 when the program is missing, so the colour upload in draw has no valid location.
    m_nUniformColor = program ? program->getUniformLocationForName("u_color") : -1;
    setShaderProgram(program);
    return true;
}

void CCAtlasNode::calculateMaxItems() {
    const CCSize size = getTexture()->getContentSize();
    // A zero tile size yields 0 cells instead of dividing by zero; partial tiles are truncated
    // away.
    m_uItemsPerColumn = m_uItemHeight ? static_cast<unsigned int>(size.height / static_cast<float>(m_uItemHeight)) : 0;
    m_uItemsPerRow = m_uItemWidth ? static_cast<unsigned int>(size.width / static_cast<float>(m_uItemWidth)) : 0;
}

void CCAtlasNode::updateBlendFunc() {
    // With premultiplied alpha the current function is left as it is (GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA after init).
    if (!getTexture()->hasPremultipliedAlpha())
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void CCAtlasNode::setColor(const ccColor3B& color) {
    m_tColor = m_tColorUnmodified = color;
    if (m_bIsOpacityModifyRGB) {
        // Integer scaling: red 200 at opacity 128 gives 25600 / 255 = 100.
        m_tColor.r = static_cast<unsigned char>(color.r * m_cOpacity / 255);
        m_tColor.g = static_cast<unsigned char>(color.g * m_cOpacity / 255);
        m_tColor.b = static_cast<unsigned char>(color.b * m_cOpacity / 255);
    }
}

// Returns the colour as the caller set it, not the opacity-scaled copy sent to the shader.
const ccColor3B& CCAtlasNode::getColor() { return m_bIsOpacityModifyRGB ? m_tColorUnmodified : m_tColor; }

void CCAtlasNode::setOpacity(unsigned char opacity) {
    m_cOpacity = opacity;
    // Reapplies the stored raw colour, so the scaled colour follows the new opacity.
    if (m_bIsOpacityModifyRGB)
        setColor(m_tColorUnmodified);
}

CCTexture2D* CCAtlasNode::getTexture() { return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr; }

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    // A null atlas or texture leaves everything unchanged.
    if (!m_pTextureAtlas || !texture)
        return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
}

void CCAtlasNode::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program || !m_pTextureAtlas)
        return;
    ccGLEnable(m_nGLServerState);
    program->use();
    program->setUniformForModelViewProjectionMatrix();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // RGB comes from m_tColor, which is already opacity-scaled when that mode is on; alpha is the
    // opacity, e.g. 255 gives 1.0.
    const GLfloat colour[4] = {m_tColor.r / 255.0f, m_tColor.g / 255.0f, m_tColor.b / 255.0f, m_cOpacity / 255.0f};
    program->setUniformLocationWith4fv(m_nUniformColor, colour, 1);
    // Renders quads from index 0 up to m_uQuadsToDraw; quads beyond that stay in the atlas but are
    // not drawn.
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

}  // namespace engine
