/*
 * Draws a byte string as one textured quad per byte, taken from a grid char map. setString grows
 * the atlas to fit the text, stores it and calls updateAtlasValues, which maps each byte, minus
 * the start character, to a row and column and writes that quad. The content size is the byte
 * count times the item width. The statistics helpers build such labels under a forced 16-bit
 * texture format and change their text through a CCNode pointer.
 */
#include "CCLabelAtlas.h"

#include <cstring>

#include "CCDirector.h"
#include "CCTexture2D.h"
#include "CCTextureAtlas.h"

namespace engine {

CCLabelAtlas* CCLabelAtlas::create(const char* text, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    auto* label = new CCLabelAtlas();
    // A failed init has already destroyed the label.
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap))
        return nullptr;
    label->autorelease();
    return label;
}

bool CCLabelAtlas::initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    const char* safeText = text ? text : "";
    // The text's byte length becomes the atlas's initial capacity; a null text counts as empty.
    if (!initWithTileFile(charMapFile, itemWidth, itemHeight, static_cast<unsigned int>(std::strlen(safeText))))
        return false;
    // Only the low 8 bits of startCharMap are kept.
    m_cMapStartChar = static_cast<unsigned char>(startCharMap);
    setString(safeText);
    return true;
}

void CCLabelAtlas::setString(const char* text) {
    const char* safeText = text ? text : "";
    const auto n = static_cast<unsigned int>(std::strlen(safeText));
    // Capacity only grows. A shorter text keeps its extra quads, and only m_uQuadsToDraw limits
    // drawing to the new length.
    if (n > m_pTextureAtlas->getTotalQuads())
        m_pTextureAtlas->resizeCapacity(n);
    m_sString = safeText;
    updateAtlasValues();
    setContentSize(CCSize(static_cast<float>(n * m_uItemWidth), static_cast<float>(m_uItemHeight)));
    m_uQuadsToDraw = n;
}

void CCLabelAtlas::updateAtlasValues() {
    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    const float W = static_cast<float>(texture->getPixelsWide());
    const float H = static_cast<float>(texture->getPixelsHigh());
    // Cell sizes are given in points and multiplied by the content scale to locate cells in
    // texture pixels; vertex positions stay in points.
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    const float cw = static_cast<float>(m_uItemWidth) * s;
    const float ch = static_cast<float>(m_uItemHeight) * s;
    const float iw = static_cast<float>(m_uItemWidth);
    const float ih = static_cast<float>(m_uItemHeight);
    if (W <= 0 || H <= 0 || m_uItemsPerRow == 0)
        return;
    const ccColor4B colour = {m_tColor.r, m_tColor.g, m_tColor.b, m_cOpacity};
    for (unsigned int i = 0; i < m_sString.size(); ++i) {
        // The subtraction wraps in 8 bits, so a byte below the start character maps to a high
        // cell. Example: with start '0' (48), byte '5' gives cell 5, which at 10 items per row is
        // column 5, row 0.
        const auto cell = static_cast<unsigned char>(static_cast<unsigned char>(m_sString[i]) - m_cMapStartChar);
        const unsigned int column = cell % m_uItemsPerRow;
        const unsigned int row = cell / m_uItemsPerRow;
        // Example: items 16 wide at scale 2 in a 320-pixel-wide texture give cw 32, so column 5
        // spans u 0.5 to 0.6.
        const float left = cw * static_cast<float>(column) / W;
        const float right = left + cw / W;
        const float top = ch * static_cast<float>(row) / H;
        const float bottom = top + ch / H;
        ccV3F_C4B_T2F_Quad quad{};
        const float x1 = static_cast<float>(i) * iw, x2 = static_cast<float>(i + 1) * iw;
        quad.bl.vertices = {x1, 0, 0};
        quad.br.vertices = {x2, 0, 0};
        quad.tl.vertices = {x1, ih, 0};
        quad.tr.vertices = {x2, ih, 0};
        // The texture's v grows downward from a row's top, so the top vertices take top and the
        // bottom vertices take bottom.
        quad.tl.texCoords = {left, top};
        quad.tr.texCoords = {right, top};
        quad.bl.texCoords = {left, bottom};
        quad.br.texCoords = {right, bottom};
        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = colour;
        m_pTextureAtlas->updateQuad(&quad, i);
    }
}

CCNode* CCLabelAtlas::createStatsLabel(const char* text, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                         unsigned int startChar) {
    // The statistics labels are 16-bit whatever the application's default is.
    const CCTexture2DPixelFormat previous = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    CCLabelAtlas* label = CCLabelAtlas::create(text, charMapFile, itemWidth, itemHeight, startChar);
    // Restoring the previous format right after creation lets later textures use the application's
    // format again.
    CCTexture2D::setDefaultAlphaPixelFormat(previous);
    return label;
}

void CCLabelAtlas::setStatsText(CCNode* label, const char* text) {
    // A null node, or one that is not a CCLabelAtlas, is ignored.
    if (auto* atlasLabel = dynamic_cast<CCLabelAtlas*>(label))
        atlasLabel->setString(text);
}

}  // namespace engine
