#pragma once
// Full-window nodes that can take touches and the accelerometer's readings: the plain layer and the
// solid colour layer.
#include <initializer_list>
#include <vector>

#include "nodes/CCNode.h"
#include "nodes/CCProtocols.h"
#include "platform/CCTouchDelegateProtocol.h"
#include "platform/UIAccelerometer.h"

namespace glimward {

class CCLayer : public CCNode,
                public CCStandardTouchDelegate,
                public CCTargetedTouchDelegate,
                public UIAccelerometerDelegate {
public:
    static CCLayer* node();
    bool init() override;

    // Registers as a standard delegate at priority 0; override to register as targeted.
    virtual void registerWithTouchDispatcher();
    bool isTouchEnabled() const { return isTouchEnabled_; }
    void setIsTouchEnabled(bool enabled);
    // Enabled, the layer is the accelerometer's delegate from the end of its scene's transition
    // until it exits.
    bool isAccelerometerEnabled() const { return isAccelerometerEnabled_; }
    void setIsAccelerometerEnabled(bool enabled);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // A layer registered as targeted must answer this itself.
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;

private:
    bool isTouchEnabled_ = false;
    bool isAccelerometerEnabled_ = false;
};

class CCLayerColor : public CCLayer, public CCRGBAProtocol {
public:
    static CCLayerColor* layerWithColor(ccColor4B color);
    static CCLayerColor* layerWithColor(ccColor4B color, float width, float height);
    bool initWithColor(ccColor4B color);
    bool initWithColor(ccColor4B color, float width, float height);

    void setContentSize(CGSize size) override;
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidth(float width, float height);

    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }
    bool onlyContainer() const { return onlyContainer_; }
    void setOnlyContainer(bool only) { onlyContainer_ = only; }

    const ccVertex2F* squareVertices() const { return squareVertices_; }
    const ccColor4B* squareColors() const { return squareColors_; }

    void draw() override;

protected:
    virtual void updateColor();

    uint8_t opacity_ = 255;
    ccColor3B color_{0, 0, 0};
    ccVertex2F squareVertices_[4]{};
    ccColor4B squareColors_[4]{};
    ccBlendFunc blendFunc_{1, 0x303};
    bool onlyContainer_ = false;
};

// A colour layer whose corners blend from the start colour to the end colour along a direction.
class CCLayerGradient : public CCLayerColor {
public:
    static CCLayerGradient* layerWithColor(ccColor4B start, ccColor4B end);
    static CCLayerGradient* layerWithColor(ccColor4B start, ccColor4B end, CGPoint vector);
    bool initWithColor(ccColor4B start, ccColor4B end);
    bool initWithColor(ccColor4B start, ccColor4B end, CGPoint vector);

    ccColor3B startColor() const { return color(); }
    void setStartColor(ccColor3B color) { setColor(color); }
    ccColor3B endColor() const { return endColor_; }
    void setEndColor(ccColor3B color);
    uint8_t startOpacity() const { return startOpacity_; }
    void setStartOpacity(uint8_t opacity);
    uint8_t endOpacity() const { return endOpacity_; }
    void setEndOpacity(uint8_t opacity);
    CGPoint vector() const { return vector_; }
    void setVector(CGPoint vector);
    bool compressedInterpolation() const { return compressedInterpolation_; }
    void setCompressedInterpolation(bool compressed);

protected:
    void updateColor() override;

private:
    ccColor3B endColor_{0, 0, 0};
    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
    CGPoint vector_{0, -1};
    bool compressedInterpolation_ = true;
};

// Shows exactly one of its layers.
class CCLayerMultiplex : public CCLayer {
public:
    static CCLayerMultiplex* layerWithLayers(std::initializer_list<CCLayer*> layers);
    bool initWithLayers(std::initializer_list<CCLayer*> layers);
    ~CCLayerMultiplex() override;
    void switchTo(unsigned index);
    void switchToAndReleaseMe(unsigned index);
    unsigned enabledLayer() const { return enabledLayer_; }

private:
    void switchLayer(unsigned index, bool releaseShown);

    unsigned enabledLayer_ = 0;
    // A released slot holds null.
    std::vector<CCLayer*> layers_;
};

}  // namespace glimward
