#pragma once
// A quad particle system that does not draw itself: a ParticleManager of a level's particle batch
// gathers its quads with those of every system sharing its texture and blend, and draws them in
// one call. Vertex positions are computed here on the CPU, in the batch's space.
#include <string>

#include "particles/CCParticleSystemQuad.h"

namespace glimward {

class ParticleManager;

class CCParticleSystemQuadExtra : public CCParticleSystemQuad {
public:
    // Autoreleased; null (one log line) when the file is missing or unusable. A "textureFileName"
    // naming a cached sprite frame takes that frame, so systems drawn from one sheet share a texture.
    static CCParticleSystemQuadExtra* particleWithFile(const std::string& path);

    // Writes the positions of this frame's quads; hidden or empty systems zero them.
    void updateTransform();
    // The manager uploads the quads.
    void postStep() override {}
    // Only visible systems simulate.
    void update(float dt) override;
    // Emission goes on without a reset.
    void resumeSystem();

    void setPosition(CGPoint position) override;
    void setPositionInPixels(CGPoint position) override;
    void setRotation(float rotation) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setVertexZ(float vertexZ) override;

    ParticleManager* batchNode() const { return batchNode_; }
    bool usesBatchNode() const { return usesBatchNode_; }
    // The manager that gathers this system, or null.
    void setBatchNode(ParticleManager* manager) {
        batchNode_ = manager;
        usesBatchNode_ = manager != nullptr;
    }
    // The system's transform into the batch's space: a, b, c, d, tx, ty.
    const CGAffineTransform& matrix() const { return matrix_; }

protected:
    bool initTextureWithDictionary(const platform::PlistValue& dictionary, const std::string& textureName) override;

private:
    void refreshMatrix();

    ParticleManager* batchNode_ = nullptr;  // not retained: it holds this system
    bool usesBatchNode_ = false;
    CGAffineTransform matrix_{0, 0, 0, 0, 0, 0};
    bool matrixDirty_ = false;
};

}  // namespace glimward
