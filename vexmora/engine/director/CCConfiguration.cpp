/*
 * Probes the GL implementation once and keeps the results in one shared record. init reads the
 * texture limits and passes the extension string to applyExtensions, which sets the support flags.
 * It asks for the multisample limit only when checkForGLExtension finds Apple's extension.
 * sharedConfiguration creates and probes the record on its first call, and purgeConfiguration
 * drops it so the next call probes again.
 */
#include "CCConfiguration.h"

#include "CCLog.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace engine {

namespace {

// GL_MAX_SAMPLES_APPLE; only asked for when the driver offers Apple's multisampling.
constexpr GLenum kMaxSamplesApple = 0x8D57;

// Created on the first sharedConfiguration call and set back to null by purgeConfiguration.
CCConfiguration* sharedConfiguration = nullptr;

}  // namespace

CCConfiguration* CCConfiguration::sharedConfiguration() {
    if (!::engine::sharedConfiguration) {
        ::engine::sharedConfiguration = new CCConfiguration();
        ::engine::sharedConfiguration->init();
    }
    return ::engine::sharedConfiguration;
}

void CCConfiguration::purgeConfiguration() {
    // Null is checked first, so purging twice, or before any probe, only leaves the pointer null.
    if (::engine::sharedConfiguration)
        ::engine::sharedConfiguration->release();
    ::engine::sharedConfiguration = nullptr;
}

bool CCConfiguration::init() {
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_nMaxTextureSize);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_nMaxTextureUnits);
    applyExtensions(reinterpret_cast<const char*>(extensions));
    // Stays 0 unless the driver reports the multisample extension.
    m_nMaxSamplesAllowed = 0;
    if (checkForGLExtension("GL_APPLE_framebuffer_multisample"))
        glGetIntegerv(kMaxSamplesApple, &m_nMaxSamplesAllowed);
    CCLog("GL max texture size %d, texture units %d, PVRTC %s, BGRA8888 %s, VAO %s", m_nMaxTextureSize,
          m_nMaxTextureUnits, m_bSupportsPVRTC ? "yes" : "no", m_bSupportsBGRA8888 ? "yes" : "no",
          m_bSupportsShareableVAO ? "yes" : "no");
    return true;
}

void CCConfiguration::applyExtensions(const char* extensions) {
    // A null string leaves every later check false, because checkForGLExtension tests this flag
    // before searching.
    m_bHasExtensions = extensions != nullptr;
    m_sGLExtensions = extensions ? extensions : "";
    // NPOT is reported as supported whatever the extension string holds.
    m_bSupportsNPOT = true;
    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
}

bool CCConfiguration::checkForGLExtension(const char* name) const {
    // Uses a plain substring search, so the name may match anywhere in the string. A null name, or
    // a driver that gave no string, yields false.
    return m_bHasExtensions && name && std::strstr(m_sGLExtensions.c_str(), name) != nullptr;
}

}  // namespace engine
