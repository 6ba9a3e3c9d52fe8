#pragma once
// A node that shows part of an image by a percentage (0 to 100): a pie swept around the image
// centre from 12 o'clock (radial types) or a rectangle growing from one edge (bar types). The
// sprite only holds the image, its colour, opacity, flips and blend function; the timer builds
// its own few vertices from the sprite's texture and draws them. The geometry is built at the
// first percentage change and after a change of type or sprite; the vertex colour is taken from
// the sprite only when the vertex array is made anew (updateColor refreshes it).
#include <string>
#include <vector>

#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCSprite;
class CCTexture2D;

enum CCProgressTimerType {
    kCCProgressTimerTypeRadialCCW = 0,
    kCCProgressTimerTypeRadialCW = 1,
    kCCProgressTimerTypeHorizontalBarLR = 2,
    kCCProgressTimerTypeHorizontalBarRL = 3,
    kCCProgressTimerTypeVerticalBarBT = 4,
    kCCProgressTimerTypeVerticalBarTB = 5,
};

class CCProgressTimer : public CCNode {
public:
    // Autoreleased; null when the image gives no texture.
    static CCProgressTimer* progressWithFile(const std::string& filename);
    static CCProgressTimer* progressWithTexture(CCTexture2D* texture);
    bool initWithFile(const std::string& filename);
    bool initWithTexture(CCTexture2D* texture);
    ~CCProgressTimer() override;
    // Answers "percentage" besides the node's names.
    bool setValueForKey(const std::string& key, float value) override;

    float percentage() const { return percentage_; }
    // Stored clamped to 0..100 when it differs from the stored value; rebuilds the geometry.
    void setPercentage(float percentage);
    int type() const { return type_; }
    // Drops the geometry; it is rebuilt at the next percentage change.
    void setType(int type);
    CCSprite* sprite() const { return sprite_; }
    // Drops the geometry; the content size stays.
    void setSprite(CCSprite* sprite);

    // The sprite's colour and opacity on every vertex (premultiplied for premultiplied textures).
    void updateColor();
    void draw() override;

    // The geometry, for drawing and inspection.
    const std::vector<ccV2F_C4B_T2F>& vertexData() const { return vertexData_; }
    int vertexDataCount() const { return static_cast<int>(vertexData_.size()); }

private:
    void updateProgress();
    void updateRadial();
    void updateBar();
    // Allocates count vertices and colours them; false when the array already had that count.
    bool allocateVertices(size_t count);
    ccTex2F textureScale() const;
    ccVertex2F vertexFromTexCoord(CGPoint texCoord) const;
    CGPoint boundaryTexCoord(int index) const;
    void setVertex(size_t index, CGPoint texCoord);

    CCSprite* sprite_ = nullptr;
    int type_ = kCCProgressTimerTypeRadialCCW;
    float percentage_ = 0;
    std::vector<ccV2F_C4B_T2F> vertexData_;
};

}  // namespace glimward
