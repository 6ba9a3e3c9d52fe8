/*
 * Declares the GLSL source strings for the engine's built-in programs, one vertex and one fragment
 * source per vertex layout.
 */
#pragma once
// Sources of the engine's built-in programs, handed to GL unchanged.

namespace engine {

// Names pair by suffix, _vert with _frag; the alpha-test fragment source has no vertex source of
// its own among these.
extern const char* const ccPositionTextureColor_vert;
extern const char* const ccPositionTextureColor_frag;
extern const char* const ccPositionTextureColorAlphaTest_frag;
extern const char* const ccPositionColor_vert;
extern const char* const ccPositionColor_frag;
extern const char* const ccPositionTexture_vert;
extern const char* const ccPositionTexture_frag;
extern const char* const ccPositionTexture_uColor_vert;
extern const char* const ccPositionTexture_uColor_frag;
extern const char* const ccPositionTextureA8Color_vert;
extern const char* const ccPositionTextureA8Color_frag;
extern const char* const ccPosition_uColor_vert;
extern const char* const ccPosition_uColor_frag;

}  // namespace engine
