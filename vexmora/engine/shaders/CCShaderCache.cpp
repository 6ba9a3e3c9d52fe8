/*
 * Keeps one shared cache of the built-in programs in a dictionary keyed by name. programForKey
 * looks in the dictionary first and, on a miss, builds the matching built-in. buildDefaultShader
 * records the attempt in m_uTriedBuiltIns before it tries, so a program that failed is not built
 * again and its name keeps returning null. loadDefaultShader holds the build steps: sources,
 * attribute bindings, link and uniforms.
 */
#include "CCShaderCache.h"

#include "CCDictionary.h"
#include "CCGLProgram.h"
#include "CCLog.h"
#include "ccGLStateCache.h"
#include "ccShaders.h"

#include <string>

namespace engine {

const char* const kCCShader_PositionTextureColor = "ShaderPositionTextureColor";
const char* const kCCShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
const char* const kCCShader_PositionColor = "ShaderPositionColor";
const char* const kCCShader_PositionTexture = "ShaderPositionTexture";
const char* const kCCShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
const char* const kCCShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
const char* const kCCShader_Position_uColor = "ShaderPosition_uColor";

namespace {

// One row per built-in. The source fields point at the strings from ccShaders.cpp, and the two
// flags say which attributes are bound besides position.
struct BuiltIn {
    const char* name;
    const char* const* vertex;
    const char* const* fragment;
    bool color;
    bool texCoord;
};

// Indexed by the kCCShaderType_ values, so the rows must stay in the enum's order.
const BuiltIn kBuiltIns[kCCShaderType_MAX] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag, true, true},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert, &ccPositionTextureColorAlphaTest_frag,
     true, true},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag, true, false},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag, false, true},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_uColor_vert, &ccPositionTexture_uColor_frag, false, true},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureA8Color_vert, &ccPositionTextureA8Color_frag, true, true},
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag, false, false},
};

CCShaderCache* sharedCache = nullptr;

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
    // Each built-in program is built when first asked for: the driver's compile is costly at launch.
    if (!sharedCache)
        sharedCache = new CCShaderCache();
    return sharedCache;
}

// Releases the shared cache and clears the pointer, so the next sharedShaderCache call creates a
// new one.
void CCShaderCache::purgeSharedShaderCache() {
    if (sharedCache)
        sharedCache->release();
    sharedCache = nullptr;
}

CCShaderCache::CCShaderCache() : m_pPrograms(new CCDictionary()) {}

CCShaderCache::~CCShaderCache() { m_pPrograms->release(); }

void CCShaderCache::loadDefaultShaders() {
    for (int type = 0; type < kCCShaderType_MAX; ++type)
        buildDefaultShader(type);
}

CCGLProgram* CCShaderCache::buildDefaultShader(int type) {
    // Marked before building so that a failure is recorded too; e.g. type 2 sets the bit of value
    // 4.
    m_uTriedBuiltIns |= 1u << type;
    CCGLProgram* program = new CCGLProgram();
    CCGLProgram* built = nullptr;
    if (loadDefaultShader(program, type)) {
        m_pPrograms->setObject(program, kBuiltIns[type].name);
        built = program;
    }
    // The local reference is dropped whether or not the dictionary took the program.
    program->release();
    return built;
}

bool CCShaderCache::loadDefaultShader(CCGLProgram* program, int type) {
    if (type < 0 || type >= kCCShaderType_MAX)
        return false;
    const BuiltIn& builtIn = kBuiltIns[type];
    // A failed compile does not stop the remaining steps; its result is combined into ok with the
    // link result.
    bool ok = program->initWithVertexShaderByteArray(*builtIn.vertex, *builtIn.fragment);
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    if (builtIn.color)
        program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    if (builtIn.texCoord)
        program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    ok = program->link() && ok;
    program->updateUniforms();
    if (!ok)
        CCLog("ShaderCache: %s could not be built", builtIn.name);
    return ok;
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
    if (!key)
        return nullptr;
    const std::string name(key);
    if (auto* program = static_cast<CCGLProgram*>(m_pPrograms->objectForKey(name)))
        return program;
    for (int type = 0; type < kCCShaderType_MAX; ++type) {
        // A built-in name that was already tried but is missing from the dictionary failed
        // earlier, so the loop moves past it and the call returns null.
        if (name != kBuiltIns[type].name || (m_uTriedBuiltIns & (1u << type)))
            continue;
        // Building binds the new program; a caller may be between binding its own and drawing.
        GLint bound = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
        CCGLProgram* program = buildDefaultShader(type);
        // Restored through the state cache, not glUseProgram: building bound the new program
        // through ccGLUseProgram, so the cache's record must follow this restore, or a later
        // ccGLUseProgram of the new program would be skipped.
        ccGLUseProgram(static_cast<GLuint>(bound));
        return program;
    }
    return nullptr;
}

void CCShaderCache::releaseCompiler() { glReleaseShaderCompiler(); }

}  // namespace engine
