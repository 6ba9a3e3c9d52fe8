#pragma once
// A sprite batch that knows the sheet it was made from and the level layer it belongs to; a sheet
// of type "bg" draws with blending off (its pictures are opaque backdrops).
#include <string>

#include "sprites/CCSpriteBatchNode.h"

namespace glimward {

class CCSpriteSheetPlus : public CCSpriteBatchNode {
public:
    // Autoreleased; the file form gives null when the file yields no texture.
    static CCSpriteSheetPlus* batchNodeWithTexture(CCTexture2D* texture,
                                                   uint32_t capacity = kDefaultSpriteBatchCapacity);
    static CCSpriteSheetPlus* batchNodeWithFile(const std::string& filename,
                                                uint32_t capacity = kDefaultSpriteBatchCapacity);

    // Blending goes off for a "bg" sheet and is on again afterwards.
    void draw() override;

    const std::string& sheetName() const { return sheetName_; }
    void setSheetName(const std::string& name) { sheetName_ = name; }
    const std::string& sheetType() const { return sheetType_; }
    void setSheetType(const std::string& type) { sheetType_ = type; }

private:
    std::string sheetName_;
    std::string sheetType_;
};

}  // namespace glimward
