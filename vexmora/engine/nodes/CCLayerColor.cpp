/*
 * Paints a rectangle as a four-vertex triangle strip. Positions live in a flat array of eight
 * floats that setContentSize keeps in step with the size. Colours live in four RGBA floats that
 * updateColor refreshes from the stored colour and opacity. Drawing binds the node's shader
 * program and blend function, and draws nothing while no program is set.
 */
#include "CCLayerColor.h"

#include "CCDirector.h"
#include "CCGLProgram.h"
#include "CCShaderCache.h"
#include "ccGLStateCache.h"

#include <GLES2/gl2.h>

namespace engine {

// The constructor's blend pair is replaced by source-alpha blending once initWithColor runs.
CCLayerColor::CCLayerColor() : m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

CCLayerColor* CCLayerColor::create() {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, float width, float height) {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    CCLayerColor* layer = new CCLayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The default is fully transparent black, sized to the window.
bool CCLayerColor::init() { return initWithColor(ccColor4B{0, 0, 0, 0}); }

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, float width, float height) {
    if (!CCLayer::init())
        return false;
    // Source alpha is used because the vertex colours are not premultiplied by the opacity.
    m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    m_tColor = ccColor3B{color.r, color.g, color.b};
    m_cOpacity = color.a;
    // Zeroes the origin corner coordinates; setContentSize below fills in the width and height.
    for (float& v : m_pSquareVertices)
        v = 0;
    updateColor();
    setContentSize(CCSize(width, height));
    // Programs need the GL context, which exists once the director has a view.
    if (CCDirector::sharedDirector()->getOpenGLView())
        setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

// Vertex order (0,0), (w,0), (0,h), (w,h) forms the strip. For example, 100 by 50 gives {0,0,
// 100,0, 0,50, 100,50}. The vertices are written even when the base setter then returns early for
// an equal size.
void CCLayerColor::setContentSize(CCSize size) {
    m_pSquareVertices[2] = size.width;
    m_pSquareVertices[5] = size.height;
    m_pSquareVertices[6] = size.width;
    m_pSquareVertices[7] = size.height;
    CCLayer::setContentSize(size);
}

void CCLayerColor::setOpacity(unsigned char opacity) {
    m_cOpacity = opacity;
    updateColor();
}

void CCLayerColor::setColor(const ccColor3B& color) {
    m_tColor = color;
    updateColor();
}

// All four corners get the same colour scaled to 0..1. For example, colour (255, 128, 0) at
// opacity 128 gives about (1.0, 0.502, 0.0, 0.502).
void CCLayerColor::updateColor() {
    for (ccColor4F& c : m_pSquareColors)
        c = ccColor4F{m_tColor.r / 255.0f, m_tColor.g / 255.0f, m_tColor.b / 255.0f, m_cOpacity / 255.0f};
}

void CCLayerColor::draw() {
    CCGLProgram* program = getShaderProgram();
    // With no program, for instance when no GL view existed at init, the layer draws nothing.
    if (!program)
        return;
    // A stride of 0 means the position pairs and colour quads are read tightly packed from the
    // member arrays.
    ccGLEnable(m_nGLServerState);
    program->use();
    program->setUniformForModelViewProjectionMatrix();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace engine
