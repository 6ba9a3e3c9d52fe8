#pragma once
// Builds each of the engine's seven programs once, when first asked for, and hands them out by name.
#include "CCObject.h"

namespace engine {

class CCDictionary;
class CCGLProgram;

// Program types, in build order.
enum {
    kCCShaderType_PositionTextureColor,
    kCCShaderType_PositionTextureColorAlphaTest,
    kCCShaderType_PositionColor,
    kCCShaderType_PositionTexture,
    kCCShaderType_PositionTexture_uColor,
    kCCShaderType_PositionTextureA8Color,
    kCCShaderType_Position_uColor,
    kCCShaderType_MAX,
};

extern const char* const kCCShader_PositionTextureColor;
extern const char* const kCCShader_PositionTextureColorAlphaTest;
extern const char* const kCCShader_PositionColor;
extern const char* const kCCShader_PositionTexture;
extern const char* const kCCShader_PositionTexture_uColor;
extern const char* const kCCShader_PositionTextureA8Color;
extern const char* const kCCShader_Position_uColor;

class CCShaderCache : public CCObject {
public:
    // Built on first use; needs a current GL context.
    static CCShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    CCShaderCache();
    ~CCShaderCache() override;

    void loadDefaultShaders();
    // False (logged) when the program does not compile or link, or the type is unknown.
    bool loadDefaultShader(CCGLProgram* program, int type);
    // The cache keeps ownership; null for an unknown name or a program that failed to build.
    CCGLProgram* programForKey(const char* key);
    // Built programs stay usable; the driver may free its compiler (megabytes of it) until the next build.
    void releaseCompiler();

private:
    // Builds and stores one built-in program; null (logged) when it does not build, and never tried again.
    CCGLProgram* buildDefaultShader(int type);

    CCDictionary* m_pPrograms;
    unsigned m_uTriedBuiltIns = 0;  // a bit for each built-in type already built or failed
};

}  // namespace engine
