#pragma once
// The particle system that draws: one textured quad per particle slot, kept in a client array
// mirrored in a GL vertex buffer, uploaded once per step and drawn with one indexed call.
#include <GLES2/gl2.h>

#include "CCParticleSystem.h"
#include "ccTypes.h"

namespace engine {

class CCGLProgram;

class CCParticleSystemQuad : public CCParticleSystem {
public:
    CCParticleSystemQuad() = default;
    ~CCParticleSystemQuad() override;
    // Autoreleased, or null when the file does not load.
    static CCParticleSystemQuad* create(const char* plistFile);

    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    void setTotalParticles(unsigned int total) override;
    void setTexture(CCTexture2D* texture) override;
    // rect in points; the texture is replaced only when its GL name differs.
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect) override;
    void initTexCoordsWithRect(const CCRect& rect);

    void updateQuadWithParticle(sCCParticle* particle, const CCPoint& newPosition) override;
    void postStep() override;
    void draw() override;

    const ccV3F_C4B_T2F_Quad* getQuads() const { return m_pQuads; }
    const GLushort* getIndices() const { return m_pIndices; }
    GLuint getVertexBuffer() const { return m_pBuffersVBO[0]; }
    GLuint getIndexBuffer() const { return m_pBuffersVBO[1]; }

private:
    bool allocMemory(unsigned int count);
    void initIndices();
    void setupBuffers();
    void deleteBuffers();
    void bindAttributes();
    // The foreground notification: GL objects are made again.
    void listenBackToForeground(CCObject* object);

    ccV3F_C4B_T2F_Quad* m_pQuads = nullptr;
    GLushort* m_pIndices = nullptr;
    GLuint m_uVAOname = 0;
    GLuint m_pBuffersVBO[2] = {0, 0};
    bool m_bUseVAO = false;
    bool m_bObserving = false;
};

}  // namespace engine
