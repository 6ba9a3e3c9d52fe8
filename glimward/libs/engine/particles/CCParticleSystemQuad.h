#pragma once
// Particles drawn as textured, coloured, optionally turned squares: one quad a particle in one
// vertex buffer, drawn with one indexed call. Texture coordinates are written once per texture
// change, not per frame.
#include <string>

#include "particles/CCParticleSystem.h"

namespace glimward {

class CCSpriteFrame;

// Six indices a quad for count quads: two triangles, bottom-left, bottom-right, top-left and
// top-right, top-left, bottom-right.
void ccFillQuadIndices(uint16_t* indices, unsigned count);

class CCParticleSystemQuad : public CCParticleSystem {
public:
    // Autoreleased; null (one log line) when the file is missing or not a usable description.
    static CCParticleSystemQuad* particleWithFile(const std::string& path);
    static CCParticleSystemQuad* particleWithDictionary(const platform::PlistValue& dictionary);

    ~CCParticleSystemQuad() override;
    bool initWithTotalParticles(unsigned numberOfParticles) override;

    // The whole texture.
    void setTexture(CCTexture2D* texture) override;
    // A rectangle of the texture, in points.
    void setTexture(CCTexture2D* texture, CGRect rect);
    // The frame's texture, whole; a frame with an offset is a programming error.
    void setDisplayFrame(CCSpriteFrame* frame);
    // Texture coordinates of every quad of the pool for a rectangle in points.
    void initTexCoordsWithRect(CGRect rect);
    void initIndices();

    void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) override;
    void postStep() override;
    void draw() override;

    // One quad a particle of the pool: bottom-left, bottom-right, top-left, top-right.
    ccV2F_C4B_T2F_Quad* quads() const { return quads_.get(); }
    const uint16_t* indices() const { return indices_.get(); }

private:
    std::unique_ptr<ccV2F_C4B_T2F_Quad[], FreeDeleter> quads_;
    std::unique_ptr<uint16_t[], FreeDeleter> indices_;
    unsigned quadsID_ = 0;
};

}  // namespace glimward
