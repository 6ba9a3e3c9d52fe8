/*
 * Provides a full-window layer whose touch registration follows whether it is running, and a
 * coloured layer that draws a flat quad. The coloured layer keeps four vertices in pixels and four
 * corner colours. Resizing rewrites the vertices. Colour or opacity changes rewrite every corner.
 * Drawing turns texturing off for the quad and picks a blend function from the blend setting and
 * the opacity.
 */
#include "CCLayer.h"

#include <GLES/gl.h>

#include "CCTouchDispatcher.h"
#include "ccCreate.h"
#include "ccDirectorServices.h"
#include "ccMacros.h"

namespace glimward {

namespace {

CGSize windowSize() {
    const ccDirectorServices* director = ccGetDirectorServices();
    // With no director services available, the layer gets a zero size.
    return director ? director->winSize() : CGSize{0, 0};
}

}  // namespace

CCLayer* CCLayer::node() {
    auto* layer = new CCLayer();
    return ccAutoreleased(layer, layer->init());
}

bool CCLayer::init() {
    if (!CCNode::init()) return false;
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    setContentSize(windowSize());
    setIsRelativeAnchorPoint(false);
    isTouchEnabled_ = false;
    isAccelerometerEnabled_ = false;
    return true;
}

void CCLayer::registerWithTouchDispatcher() { CCTouchDispatcher::sharedDispatcher()->addStandardDelegate(this, 0); }

void CCLayer::setIsTouchEnabled(bool enabled) {
    if (isTouchEnabled_ == enabled) return;
    isTouchEnabled_ = enabled;
    // When the layer is not running, only the flag changes. onEnter registers the layer later, and
    // onExit removes it.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        CCTouchDispatcher::sharedDispatcher()->removeDelegate(this);
}

void CCLayer::onEnter() {
    if (isTouchEnabled_) registerWithTouchDispatcher();
    CCNode::onEnter();
}

void CCLayer::onExit() {
    if (isTouchEnabled_) CCTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

bool CCLayer::ccTouchBegan(UITouch*, UIEvent*) {
    // The base class only asserts, so a layer that receives targeted touches must override this.
    NSAssert(false, "Layer#ccTouchBegan override me");
    return true;
}

CCLayerColor* CCLayerColor::layerWithColor(ccColor4B color) {
    auto* layer = new CCLayerColor();
    return ccAutoreleased(layer, layer->initWithColor(color));
}

CCLayerColor* CCLayerColor::layerWithColor(ccColor4B color, float width, float height) {
    auto* layer = new CCLayerColor();
    return ccAutoreleased(layer, layer->initWithColor(color, width, height));
}

bool CCLayerColor::initWithColor(ccColor4B color) {
    CGSize size = windowSize();
    return initWithColor(color, size.width, size.height);
}

bool CCLayerColor::initWithColor(ccColor4B color, float width, float height) {
    if (!CCLayer::init()) return false;
    // This default blend assumes premultiplied colour. draw swaps it when the layer is
    // translucent.
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    color_ = ccColor3B{color.r, color.g, color.b};
    opacity_ = color.a;
    // Vertex 0 stays at the origin. setContentSize fills in the other three.
    for (ccVertex2F& vertex : squareVertices_) vertex = ccVertex2F{};
    updateColor();
    setContentSize(CGSize{width, height});
    return true;
}

// Vertices are in pixels, so 480 x 320 points at a factor of 2 gives a far corner of (960, 640).
// In strip order, 0, 1, 2, 3 cover the rectangle as two triangles.
void CCLayerColor::setContentSize(CGSize size) {
    const float factor = __ccContentScaleFactor;
    squareVertices_[1].x = size.width * factor;
    squareVertices_[2].y = size.height * factor;
    squareVertices_[3] = ccVertex2F{size.width * factor, size.height * factor};
    CCLayer::setContentSize(size);
}

void CCLayerColor::changeWidth(float width) { setContentSize(CGSize{width, contentSize().height}); }
void CCLayerColor::changeHeight(float height) { setContentSize(CGSize{contentSize().width, height}); }
// This two-argument overload sets both sides at once.
void CCLayerColor::changeWidth(float width, float height) { setContentSize(CGSize{width, height}); }

void CCLayerColor::setColor(ccColor3B color) {
    color_ = color;
    updateColor();
}

void CCLayerColor::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateColor();
}

void CCLayerColor::updateColor() {
    for (ccColor4B& corner : squareColors_) corner = ccColor4B{color_.r, color_.g, color_.b, opacity_};
}

void CCLayerColor::draw() {
    if (onlyContainer_) return;
    CCLayer::draw();
    // The quad is flat colour, so texture coordinates and texturing are turned off here and turned
    // back on at the end for the nodes drawn next.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glVertexPointer(2, GL_FLOAT, 0, squareVertices_);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, squareColors_);

    bool restore = false;
    // Corner colours are not premultiplied. With the default blend, a translucent layer switches
    // to SRC_ALPHA. A custom blend is always applied, and either change is undone after the draw.
    if (blendFunc_.src == GL_ONE && blendFunc_.dst == GL_ONE_MINUS_SRC_ALPHA) {
        if (opacity_ != 255) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            restore = true;
        }
    } else {
        glBlendFunc(blendFunc_.src, blendFunc_.dst);
        restore = true;
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (restore) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace glimward
