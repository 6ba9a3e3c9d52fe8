/*
 * Implements four layer classes. CCLayer sizes itself to the window and ties touch and
 * accelerometer delegation to its enter and exit calls. CCLayerColor draws a coloured quad from
 * per-corner vertex and colour arrays, and CCLayerGradient refills those corner colours by
 * interpolating between two colours along a vector. CCLayerMultiplex keeps retained layers and
 * attaches one at a time. Colour changes reach the quad only through the virtual updateColor, and
 * size changes only through the overridden setContentSize, which keeps both arrays in step with
 * the public state before draw reads them.
 */
#include "nodes/CCLayer.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>

#include "platform/CCTouchDispatcher.h"
#include "base/ccCreate.h"
#include "director/ccDirectorServices.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

CGSize windowSize() {
    const ccDirectorServices* director = ccGetDirectorServices();
    // Without director services the window size is taken as zero.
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
    // A layer that is not running only records the flag; onEnter and onExit do the registering and
    // removing.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        CCTouchDispatcher::sharedDispatcher()->removeDelegate(this);
}

void CCLayer::setIsAccelerometerEnabled(bool enabled) {
    if (isAccelerometerEnabled_ == enabled) return;
    isAccelerometerEnabled_ = enabled;
    // While the layer is running, the delegate changes at once instead of waiting for the end of
    // the transition.
    if (isRunning()) UIAccelerometer::sharedAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void CCLayer::onEnter() {
    if (isTouchEnabled_) registerWithTouchDispatcher();
    CCNode::onEnter();
}

void CCLayer::onEnterTransitionDidFinish() {
    if (isAccelerometerEnabled_) UIAccelerometer::sharedAccelerometer()->setDelegate(this);
    CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit() {
    // Both removals depend on the current flags, matching what onEnter and
    // onEnterTransitionDidFinish registered.
    if (isTouchEnabled_) CCTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    if (isAccelerometerEnabled_) UIAccelerometer::sharedAccelerometer()->setDelegate(nullptr);
    CCNode::onExit();
}

bool CCLayer::ccTouchBegan(UITouch*, UIEvent*) {
    NSAssert(false, "Layer#ccTouchBegan override me");
    // If the assertion does not stop the program, returning true claims the touch.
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
    // ONE with ONE_MINUS_SRC_ALPHA is the default pair, and draw compares against exactly this
    // pair.
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    color_ = ccColor3B{color.r, color.g, color.b};
    opacity_ = color.a;
    // Zeroing puts vertex 0 at the origin and sets the unused coordinates of vertices 1 and 2 to
    // zero; setContentSize below fills in the rest.
    for (ccVertex2F& vertex : squareVertices_) vertex = ccVertex2F{};
    updateColor();
    setContentSize(CGSize{width, height});
    return true;
}

void CCLayerColor::setContentSize(CGSize size) {
    const float factor = __ccContentScaleFactor;
    // Vertices run bottom-left, bottom-right, top-left, top-right, the order that the four-vertex
    // triangle strip in draw needs. With a factor of 2, a 100 by 50 size gives (0,0), (200,0),
    // (0,100), (200,100).
    squareVertices_[1].x = size.width * factor;
    squareVertices_[2].y = size.height * factor;
    squareVertices_[3] = ccVertex2F{size.width * factor, size.height * factor};
    CCLayer::setContentSize(size);
}

void CCLayerColor::changeWidth(float width) { setContentSize(CGSize{width, contentSize().height}); }
void CCLayerColor::changeHeight(float height) { setContentSize(CGSize{contentSize().width, height}); }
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
    // Every corner gets the same colour and opacity; CCLayerGradient overrides this to vary them.
    for (ccColor4B& corner : squareColors_) corner = ccColor4B{color_.r, color_.g, color_.b, opacity_};
}

void CCLayerColor::draw() {
    // A container-only layer skips both its own quad and the base draw.
    if (onlyContainer_) return;
    CCLayer::draw();
    // Texturing is turned off for the untextured quad and switched back on at the end.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glVertexPointer(2, GL_FLOAT, 0, squareVertices_);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, squareColors_);

    bool restore = false;
    // The corner colours hold raw colour with a separate alpha, so under the default pair a
    // translucent layer switches to SRC_ALPHA for this draw. A custom pair is always applied.
    // Either change is undone by resetting to ONE, ONE_MINUS_SRC_ALPHA.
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

CCLayerGradient* CCLayerGradient::layerWithColor(ccColor4B start, ccColor4B end) {
    auto* layer = new CCLayerGradient();
    return ccAutoreleased(layer, layer->initWithColor(start, end));
}

CCLayerGradient* CCLayerGradient::layerWithColor(ccColor4B start, ccColor4B end, CGPoint vector) {
    auto* layer = new CCLayerGradient();
    return ccAutoreleased(layer, layer->initWithColor(start, end, vector));
}

bool CCLayerGradient::initWithColor(ccColor4B start, ccColor4B end) {
    return initWithColor(start, end, CGPoint{0, -1});
}

bool CCLayerGradient::initWithColor(ccColor4B start, ccColor4B end, CGPoint vector) {
    // These fields are set before the base init because that init calls updateColor, which
    // dispatches to CCLayerGradient::updateColor and reads them.
    endColor_ = ccColor3B{end.r, end.g, end.b};
    endOpacity_ = end.a;
    startOpacity_ = start.a;
    vector_ = vector;
    compressedInterpolation_ = true;
    // The start alpha is kept in startOpacity_. Passing 255 as the layer's own opacity makes the
    // factor o in updateColor equal to 1.
    return CCLayerColor::initWithColor(ccColor4B{start.r, start.g, start.b, 255});
}

void CCLayerGradient::setEndColor(ccColor3B color) {
    endColor_ = color;
    updateColor();
}
void CCLayerGradient::setStartOpacity(uint8_t opacity) {
    startOpacity_ = opacity;
    updateColor();
}
void CCLayerGradient::setEndOpacity(uint8_t opacity) {
    endOpacity_ = opacity;
    updateColor();
}
void CCLayerGradient::setVector(CGPoint vector) {
    vector_ = vector;
    updateColor();
}
void CCLayerGradient::setCompressedInterpolation(bool compressed) {
    compressedInterpolation_ = compressed;
    updateColor();
}

void CCLayerGradient::updateColor() {
    CCLayerColor::updateColor();
    // A zero vector leaves the flat colour written by the base updateColor.
    const float h = std::sqrt(vector_.x * vector_.x + vector_.y * vector_.y);
    if (h == 0) return;
    float ux = vector_.x / h, uy = vector_.y / h;
    if (compressedInterpolation_) {
        // Scaling makes |ux| + |uy| equal the c used below, so the extreme corners reach the pure
        // colours. A diagonal such as (1, 1) is unchanged, while (0, -1) becomes about (0,
        // -1.414).
        const float k = 1.0f / (std::fabs(ux) + std::fabs(uy)) * 1.4142135f;
        ux *= k;
        uy *= k;
    }
    const float o = opacity_ / 255.0f;
    // The start and end alphas are scaled by the layer's own opacity and truncated; with opacity
    // 128, a start opacity of 255 becomes about 128.
    const double start[4] = {double(color_.r), double(color_.g), double(color_.b), double(int(startOpacity_ * o))};
    const double end[4] = {double(endColor_.r), double(endColor_.g), double(endColor_.b), double(int(endOpacity_ * o))};
    const double c = std::sqrt(2.0);
    // Each weight is the start colour's share at one corner. With the default vector (0, -1)
    // compressed, corners 0 and 1 (bottom) get weight 0, which is the pure end colour, and corners
    // 2 and 3 (top) get weight 1, which is the pure start colour. Uncompressed, the weights are
    // about 0.15 and 0.85.
    const double weights[4] = {(c + ux + uy) / (2 * c), (c - ux + uy) / (2 * c), (c + ux - uy) / (2 * c),
                               (c - ux - uy) / (2 * c)};
    for (int corner = 0; corner < 4; ++corner) {
        uint8_t channel[4];
        for (int i = 0; i < 4; ++i)
            channel[i] = static_cast<uint8_t>(static_cast<int>(end[i] + (start[i] - end[i]) * weights[corner]));
        squareColors_[corner] = ccColor4B{channel[0], channel[1], channel[2], channel[3]};
    }
}

CCLayerMultiplex* CCLayerMultiplex::layerWithLayers(std::initializer_list<CCLayer*> layers) {
    auto* multiplex = new CCLayerMultiplex();
    return ccAutoreleased(multiplex, multiplex->initWithLayers(layers));
}

bool CCLayerMultiplex::initWithLayers(std::initializer_list<CCLayer*> layers) {
    if (!CCLayer::init()) return false;
    layers_.reserve(5);
    for (CCLayer* layer : layers) {
        // A null entry ends the list. Each kept layer is retained here and released by the
        // destructor or by switchToAndReleaseMe.
        if (!layer) break;
        layer->retain();
        layers_.push_back(layer);
    }
    enabledLayer_ = 0;
    // Only the first layer is attached at the start, tagged -1.
    if (!layers_.empty()) addChild(layers_[0], 0, -1);
    return true;
}

CCLayerMultiplex::~CCLayerMultiplex() {
    // Slots nulled by switchToAndReleaseMe were already released, hence the null check.
    for (CCLayer* layer : layers_)
        if (layer) layer->release();
}

void CCLayerMultiplex::switchLayer(unsigned index, bool releaseShown) {
    NSAssert(index < layers_.size(), "Invalid index in MultiplexLayer switchTo message");
    // A released slot has no layer left to show.
    if (!layers_[index]) {
        platform::logLine("CCLayerMultiplex: switch to a released layer refused");
        return;
    }
    CCLayer* shown = layers_[enabledLayer_];
    if (shown) {
        // The shown layer is detached before it can be released.
        removeChild(shown, true);
        if (releaseShown) {
            // Nulling the slot marks it as released, so later switches to it are refused and the
            // destructor skips it.
            layers_[enabledLayer_] = nullptr;
            shown->release();
        }
    }
    enabledLayer_ = index;
    // The null check matters for a releasing switch to the shown index: that slot was just nulled,
    // so no layer is attached. A plain switch to the shown index detaches and re-attaches the same
    // layer.
    if (layers_[index]) addChild(layers_[index], 0, -1);
}

void CCLayerMultiplex::switchTo(unsigned index) { switchLayer(index, false); }
void CCLayerMultiplex::switchToAndReleaseMe(unsigned index) { switchLayer(index, true); }

}  // namespace glimward
