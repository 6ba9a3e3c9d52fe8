#pragma once
// A layer that paints a plain coloured rectangle with a blend function: dimmed backgrounds,
// popups and fades. Vertex colours are not premultiplied by the opacity.
#include "CCLayer.h"
#include "CCProtocols.h"

namespace engine {

class CCGLProgram;

class CCLayerColor : public CCLayer, public CCRGBAProtocol, public CCBlendProtocol {
public:
    CCLayerColor();
    static CCLayerColor* create();
    static CCLayerColor* create(const ccColor4B& color, float width, float height);
    static CCLayerColor* create(const ccColor4B& color);

    bool init() override;
    virtual bool initWithColor(const ccColor4B& color, float width, float height);
    virtual bool initWithColor(const ccColor4B& color);

    // Resizes the painted rectangle too. Deliberately not an override: resizing through the node's
    // generic setter changes the node's size and leaves the painted rectangle as it was.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    virtual void setContentSize(CCSize size);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

    unsigned char getOpacity() override { return m_cOpacity; }
    void setOpacity(unsigned char opacity) override;
    const ccColor3B& getColor() override { return m_tColor; }
    void setColor(const ccColor3B& color) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }

    void draw() override;

    const float* getSquareVertices() const { return m_pSquareVertices; }
    const ccColor4F* getSquareColors() const { return m_pSquareColors; }

protected:
    virtual void updateColor();

    float m_pSquareVertices[8] = {};
    ccColor4F m_pSquareColors[4] = {};
    ccColor3B m_tColor{0, 0, 0};
    unsigned char m_cOpacity = 0;
    ccBlendFunc m_tBlendFunc;
};

}  // namespace engine
