#pragma once
// An image stretched to any size without distorting its borders: cut into a 3 x 3 grid by a cap
// width (left and right) and a cap height (top and bottom), its corners keep their size, its edges
// stretch along one axis and its centre along both. Drawn as three triangle strips of 8 vertices.
// adaptiveScale9 builds the grid at no less than two caps per axis and scales the node down to
// the asked size, so the corners never overlap; a size of 0 or less draws nothing.
#include <array>
#include <string>

#include "nodes/CCNode.h"
#include "nodes/CCProtocols.h"

namespace glimward {

class CCTexture2D;

// One vertex of the grid: position in pixels, colour 0 to 1, texture coordinates.
struct ccScale9Vertex {
    float x, y;
    float r, g, b, a;
    float u, v;
};

class CCSpriteScale9 : public CCNode, public CCRGBAProtocol {
public:
    static constexpr int kVertexCount = 24;
    static constexpr int kVerticesPerRow = 8;

    // Autoreleased; null when the image cannot be loaded.
    static CCSpriteScale9* spriteWithFile(const char* file, float leftCapWidth, float topCapHeight);
    ~CCSpriteScale9() override;

    bool initWithFile(const char* file, float leftCapWidth, float topCapHeight);
    bool initWithTexture(CCTexture2D* texture);
    bool initWithTexture(CCTexture2D* texture, CGRect rect);
    bool init() override;

    void setTextureRect(CGRect rect);
    // The size is not used.
    void setTextureRectInPixels(CGRect rect, CGSize untrimmedSize);

    // Builds the grid at the size in points.
    void scale9(CGSize size);
    void adaptiveScale9(CGSize size);

    void draw() override;

    ccColor3B color() const override;
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify);
    bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }
    // Held; null draws untextured.
    void setTexture(CCTexture2D* texture);
    CCTexture2D* texture() const { return texture_; }
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }

    CGSize capSize() const { return capSize_; }
    CGSize spriteSize() const { return spriteSize_; }
    CGRect textureRect() const { return rect_; }
    const ccScale9Vertex* vertexData() const { return vertexData_.data(); }

private:
    void updateTextureCoords(CGRect rectInPixels);
    void updateVertices();
    void updateColor();
    void updateBlendFunc();

    CGSize capSize_{0, 0};
    CGSize spriteSize_{0, 0};
    CGSize capSizeInPixels_{0, 0};
    CGSize spriteSizeInPixels_{0, 0};
    std::array<ccScale9Vertex, kVertexCount> vertexData_{};
    ccBlendFunc blendFunc_{};
    CCTexture2D* texture_ = nullptr;  // retained
    CGRect rect_{};
    CGRect rectInPixels_{};
    uint8_t opacity_ = 255;
    ccColor3B color_{255, 255, 255};
    ccColor3B colorUnmodified_{255, 255, 255};
    bool opacityModifyRGB_ = true;
};

}  // namespace glimward
