/*
 * Probes the GL context once into a lazily created shared instance. initWithSystemVersion packs
 * the system version, copies the extension string, reads the GL limits, derives each capability
 * flag from whole-word extension matches and logs the result.
 */
#include "director/CCConfiguration.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/Log.h"
#include "platform/SystemVersion.h"

namespace glimward {

namespace {
CCConfiguration* shared_ = nullptr;
}

CCConfiguration* CCConfiguration::sharedConfiguration() {
    if (!shared_) {
        shared_ = new CCConfiguration();
        // The result of init is not checked; it returns true on every path.
        shared_->init();
    }
    return shared_;
}

void CCConfiguration::purgeSharedConfiguration() {
    // After a purge, the next sharedConfiguration call probes again.
    if (shared_) shared_->release();
    shared_ = nullptr;
}

bool CCConfiguration::init() { return initWithSystemVersion(platform::systemVersion()); }

bool CCConfiguration::initWithSystemVersion(const std::string& systemVersion) {
    OSVersion_ = packSystemVersion(systemVersion);
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    // A null extension string leaves the copy empty, so no named extension is found.
    extensions_ = text ? reinterpret_cast<const char*>(text) : "";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxModelviewStackDepth_);
    supportsPVRTC_ = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    supportsNPOT_ = checkForGLExtension("GL_APPLE_texture_2D_limited_npot");
    uploadsNPOT_ = supportsNPOT_ || checkForGLExtension("GL_OES_texture_npot") ||
                   checkForGLExtension("GL_ARB_texture_non_power_of_two");
    supportsBGRA8888_ = checkForGLExtension("GL_IMG_texture_format_BGRA8888") ||
                        checkForGLExtension("GL_APPLE_texture_format_BGRA8888");
    supportsDiscardFramebuffer_ = checkForGLExtension("GL_EXT_discard_framebuffer");
    // Reset first so the value stays 0 whenever the limit is not read.
    maxSamplesAllowed_ = 0;
    if (readsMaxSamples(OSVersion_, checkForGLExtension("GL_APPLE_framebuffer_multisample")))
        glGetIntegerv(GL_MAX_SAMPLES_APPLE, &maxSamplesAllowed_);
    char line[240];
    std::snprintf(line, sizeof line,
                  "CCConfiguration: max texture size %d, model-view stack %d, NPOT %d (uploads %d), discard %d, "
                  "system %s (0x%08X), max samples %d",
                  maxTextureSize_, maxModelviewStackDepth_, supportsNPOT_, uploadsNPOT_, supportsDiscardFramebuffer_,
                  systemVersion.c_str(), OSVersion_, maxSamplesAllowed_);
    platform::logLine(line);
    // A GL error here is only logged; the probe still reports success.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::snprintf(line, sizeof line, "OpenGL error 0x%04X in %s", error, "CCConfiguration::init");
        platform::logLine(line);
    }
    return true;
}

unsigned CCConfiguration::packSystemVersion(const std::string& text) {
    unsigned packed = 0;
    size_t start = 0;
    // Trace of "4.3.1": 4 lands at bit 24, 3 at bit 16 and 1 at bit 8, and the missing fourth
    // component leaves 0, giving 0x04030100.
    for (int shift = 24; shift >= 0 && start <= text.size(); shift -= 8) {
        unsigned component = 0;
        for (size_t i = start; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            component = std::min(component * 10 + unsigned(text[i] - '0'), 255u);
        packed += component << shift;
        const size_t dot = text.find('.', start);
        // With no further dot, the remaining bytes stay zero.
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return packed;
}

bool CCConfiguration::readsMaxSamples(unsigned osVersion, bool multisampleExtension) {
    // 0x04000000 is version 4.0 in packSystemVersion's layout.
    return osVersion >= 0x04000000u && multisampleExtension;
}

bool CCConfiguration::extensionListHas(const std::string& extensions, const std::string& name) {
    size_t start = 0;
    while (start <= extensions.size()) {
        size_t end = extensions.find(' ', start);
        if (end == std::string::npos) end = extensions.size();
        // Both the span and its length must match, so a name that is only a prefix of a longer
        // word, e.g. "GL_OES_texture_npot" inside "GL_OES_texture_npot_ext", does not count.
        if (extensions.compare(start, end - start, name) == 0 && end - start == name.size()) return true;
        // After the last word, start passes the size and the loop ends.
        start = end + 1;
    }
    return false;
}

bool CCConfiguration::checkForGLExtension(const std::string& name) const { return extensionListHas(extensions_, name); }

}  // namespace glimward
