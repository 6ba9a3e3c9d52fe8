#pragma once
// Quads over one texture, drawn with one indexed call from a vertex and an index buffer.
#include <GLES2/gl2.h>

#include "CCObject.h"
#include "ccTypes.h"

namespace engine {

class CCTexture2D;

class CCTextureAtlas : public CCObject {
public:
    CCTextureAtlas() = default;
    ~CCTextureAtlas() override;

    static CCTextureAtlas* create(const char* file, unsigned int capacity);
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);

    virtual unsigned int getTotalQuads() { return m_uTotalQuads; }
    virtual unsigned int getCapacity() { return m_uCapacity; }
    virtual CCTexture2D* getTexture() { return m_pTexture; }
    virtual void setTexture(CCTexture2D* texture);
    // Marks the atlas dirty: the caller may write into the array.
    virtual ccV3F_C4B_T2F_Quad* getQuads();
    virtual void setQuads(ccV3F_C4B_T2F_Quad* quads) { m_pQuads = quads; }

    // On failure the atlas destroys itself.
    bool initWithFile(const char* file, unsigned int capacity);
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    // Indices outside the capacity are refused (logged, nothing written).
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads() { m_uTotalQuads = 0; }
    bool resizeCapacity(unsigned int newCapacity);
    void swapQuads(unsigned int a, unsigned int b);

    void drawQuads();
    void drawNumberOfQuads(unsigned int n, unsigned int start);

    bool isDirty() const { return m_bDirty; }

private:
    void setupIndices();
    void setupBuffers();
    void releaseBuffers();
    void listenBackToForeground(CCObject* object);

    GLushort* m_pIndices = nullptr;
    GLuint m_pBuffersVBO[2] = {0, 0};
    bool m_bDirty = false;
    unsigned int m_uTotalQuads = 0;
    unsigned int m_uCapacity = 0;
    CCTexture2D* m_pTexture = nullptr;
    ccV3F_C4B_T2F_Quad* m_pQuads = nullptr;
    bool m_bObserving = false;
};

}  // namespace engine
