#pragma once
// Side interfaces a node can offer besides its node operations.

namespace engine {

struct ccColor3B {
    unsigned char r, g, b;
};

struct ccColor4B {
    unsigned char r, g, b, a;
};

struct ccColor4F {
    float r, g, b, a;
};

// GL blend factors: source and destination.
struct ccBlendFunc {
    unsigned int src;
    unsigned int dst;
};

// Colour and opacity; fade actions drive nodes through it.
class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;
    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() = 0;
    virtual unsigned char getOpacity() = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() = 0;
};

// The blend function a node draws with.
class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() = default;
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc() = 0;
};

}  // namespace engine
