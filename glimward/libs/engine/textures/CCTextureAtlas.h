#pragma once
// An array of textured quads over one texture, drawn in any contiguous run with one indexed GL
// call. The quads live in CPU memory and are mirrored in a dynamic vertex buffer; a static index
// buffer makes each quad the triangles (tl, bl, tr) and (br, tr, bl). 16-bit indices limit an
// atlas to 16384 quads. Main thread only.
#include <string>

#include "base/NSObject.h"
#include "base/ccTypes.h"

namespace glimward {

class CCTexture2D;

class CCTextureAtlas : public NSObject {
public:
    static constexpr unsigned kMaxCapacity = 16384;

    // Autoreleased; null when there is no texture or the capacity is above kMaxCapacity.
    static CCTextureAtlas* textureAtlasWithFile(const std::string& file, unsigned capacity);
    static CCTextureAtlas* textureAtlasWithTexture(CCTexture2D* texture, unsigned capacity);
    bool initWithFile(const std::string& file, unsigned capacity);
    bool initWithTexture(CCTexture2D* texture, unsigned capacity);
    ~CCTextureAtlas() override;
    std::string description() const override;

    // Index errors are programming errors. Every edit but removeAllQuads marks the atlas dirty.
    // Writing past the quads in use extends the run; skipped slots keep what they held.
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned index);
    void insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned index);
    // Moves one quad; those between shift one place towards the old index.
    void insertQuadFromIndex(unsigned oldIndex, unsigned newIndex);
    void removeQuadAtIndex(unsigned index);
    void removeAllQuads();
    // Quads beyond a smaller capacity are dropped. False above kMaxCapacity (atlas unchanged) or
    // when memory runs out (atlas left empty).
    bool resizeCapacity(unsigned newCapacity);
    // For callers that wrote into quads() themselves.
    void dirtify();

    // Every draw first uploads all quads changed since the last upload.
    void drawQuads();
    void drawNumberOfQuads(unsigned n);
    void drawNumberOfQuads(unsigned n, unsigned start);

    unsigned totalQuads() const { return totalQuads_; }
    unsigned capacity() const { return capacity_; }
    CCTexture2D* texture() const { return texture_; }
    void setTexture(CCTexture2D* texture);
    ccV3F_C4B_T2F_Quad* quads() const { return quads_; }
    // The atlas frees what it holds (malloc'd) when destroyed; the setter frees nothing.
    void setQuads(ccV3F_C4B_T2F_Quad* quads) { quads_ = quads; }

private:
    void initIndices();
    void markDirty(unsigned from, unsigned to);

    unsigned totalQuads_ = 0;
    unsigned capacity_ = 0;
    ccV3F_C4B_T2F_Quad* quads_ = nullptr;
    uint16_t* indices_ = nullptr;
    CCTexture2D* texture_ = nullptr;
    unsigned buffersVBO_[2] = {0, 0};
    bool dirty_ = false;
    // Quads [dirtyFrom_, dirtyTo_) changed since the last upload.
    unsigned dirtyFrom_ = 0;
    unsigned dirtyTo_ = 0;
};

}  // namespace glimward
