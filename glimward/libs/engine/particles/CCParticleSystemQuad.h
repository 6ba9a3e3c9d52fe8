#pragma once
// Particles drawn as textured, coloured, optionally turned squares: one quad a particle in one
// vertex buffer (made at the first step), drawn with one indexed call. Texture coordinates are
// written once per texture change, not per frame.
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
    bool makePool() override;

    // The whole texture.
    void setTexture(CCTexture2D* texture) override;
    // A rectangle of the texture, in points.
    void setTexture(CCTexture2D* texture, CGRect rect);
    // The frame's texture, whole; a frame with an offset is a programming error.
    void setDisplayFrame(CCSpriteFrame* frame);
    // Texture coordinates of every quad of the pool for a rectangle in points (kept for a pool made
    // later).
    void initTexCoordsWithRect(CGRect rect);

    void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) override;
    void postStep() override;
    void draw() override;

    // One quad a particle of the pool: bottom-left, bottom-right, top-left, top-right; both are
    // made on the first look (null without memory).
    ccV2F_C4B_T2F_Quad* quads();
    const uint16_t* indices();
    // Whether the quads exist yet: a batch skips a system that never emitted.
    bool hasQuads() const { return quads_ != nullptr; }

private:
    bool makeQuads();
    void writeTexCoords();

    std::unique_ptr<ccV2F_C4B_T2F_Quad[], FreeDeleter> quads_;
    std::unique_ptr<uint16_t[], FreeDeleter> indices_;
    unsigned quadsID_ = 0;
    CGRect texRect_;  // of initTexCoordsWithRect
    bool hasTexRect_ = false;
};

}  // namespace glimward
