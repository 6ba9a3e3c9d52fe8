#pragma once
// Where one part sprite of a multi-part character goes in one frame: position, scale, flip,
// rotation, z order, tag, and optionally another image. Missing keys read as zero.
#include <cstdint>

#include "base/CGGeometry.h"
#include "base/NSObject.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCSpriteFrame;

// The fields of a description, copied out for the sprite that applies them.
struct SpriteTransformValues {
    float posX = 0, posY = 0;
    float scaleX = 0, scaleY = 0;
    float flipX = 0, flipY = 0;
    float rotation = 0;
    int32_t zOrder = 0;
    int32_t tag = 0;
    bool usesCustomTag = false;
    CCSpriteFrame* customTexture = nullptr;  // not held
};

class SpriteDescription : public NSObject {
public:
    // Autoreleased. "position", "flipped", "scale" as "{x, y}"; "rotation", "zValue", "tag";
    // "usesCustomTag" with the sprite frame named by "texture" from the shared frame cache.
    static SpriteDescription* createDescription(const platform::PlistValue& part);
    ~SpriteDescription() override;
    bool initDescription(const platform::PlistValue& part);

    void getTransformValues(SpriteTransformValues* values) const;

    CGPoint position() const { return position_; }
    CGPoint scale() const { return scale_; }
    CGPoint flip() const { return flip_; }
    float rotation() const { return rotation_; }
    int32_t zOrder() const { return zOrder_; }
    int32_t tag() const { return tag_; }
    bool usesCustomTag() const { return usesCustomTag_; }
    CCSpriteFrame* customTexture() const { return customTexture_; }

private:
    CGPoint position_;
    CGPoint scale_;
    CGPoint flip_;
    float rotation_ = 0;
    int32_t zOrder_ = 0;
    int32_t tag_ = 0;
    bool usesCustomTag_ = false;
    CCSpriteFrame* customTexture_ = nullptr;  // retained
};

}  // namespace glimward
