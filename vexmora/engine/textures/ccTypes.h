#pragma once
// Vertex and texture types shared by textures, atlases and sprites (colours and blending: CCProtocols.h).
#include <GLES2/gl2.h>

// ccColor4B, ccBlendFunc and CCBlendProtocol come from the node protocols.
#include "CCProtocols.h"

namespace engine {

class CCTexture2D;

struct ccTex2F {
    GLfloat u, v;
};

struct ccVertex3F {
    GLfloat x, y, z;
};

struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// Corners in the order the atlas indices expect.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};
static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96, "atlas buffers assume 96-byte quads");

struct ccTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

inline const ccColor3B ccWHITE = {255, 255, 255};

class CCTextureProtocol : public CCBlendProtocol {
public:
    virtual CCTexture2D* getTexture() = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};

}  // namespace engine
