#pragma once
// A texture with chosen dimensions and flags but no GL object, for sprite and frame tests that
// need no context.
#include "textures/CCTexture2D.h"

namespace glimward::test {

class TextureStub : public CCTexture2D {
public:
    // Owned by the caller. `name` stands in for a GL name: textures compare by it.
    static TextureStub* make(unsigned wide, unsigned high, int resolutionType = 0, bool premultiplied = false,
                             unsigned name = 0) {
        TextureStub* t = new TextureStub();
        t->width_ = wide;
        t->height_ = high;
        t->size_ = CGSize{static_cast<float>(wide), static_cast<float>(high)};
        t->resolutionType_ = resolutionType;
        t->hasPremultipliedAlpha_ = premultiplied;
        t->name_ = name;
        return t;
    }
    // No GL object to delete.
    ~TextureStub() override { name_ = 0; }
};

}  // namespace glimward::test
