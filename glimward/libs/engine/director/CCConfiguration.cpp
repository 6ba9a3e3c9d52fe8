#include "director/CCConfiguration.h"

#include <GLES/gl.h>

#include <cstdio>

#include "platform/Log.h"

namespace glimward {

namespace {
CCConfiguration* shared_ = nullptr;
}

CCConfiguration* CCConfiguration::sharedConfiguration() {
    if (!shared_) {
        shared_ = new CCConfiguration();
        shared_->init();
    }
    return shared_;
}

void CCConfiguration::purgeSharedConfiguration() {
    if (shared_) shared_->release();
    shared_ = nullptr;
}

bool CCConfiguration::init() {
    const GLubyte* text = glGetString(GL_EXTENSIONS);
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
    maxSamplesAllowed_ = 0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "CCConfiguration: max texture size %d, model-view stack %d, NPOT %d (uploads %d), discard %d, "
                  "multisampling not supported",
                  maxTextureSize_, maxModelviewStackDepth_, supportsNPOT_, uploadsNPOT_, supportsDiscardFramebuffer_);
    platform::logLine(line);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::snprintf(line, sizeof line, "OpenGL error 0x%04X in %s", error, "CCConfiguration::init");
        platform::logLine(line);
    }
    return true;
}

bool CCConfiguration::extensionListHas(const std::string& extensions, const std::string& name) {
    size_t start = 0;
    while (start <= extensions.size()) {
        size_t end = extensions.find(' ', start);
        if (end == std::string::npos) end = extensions.size();
        if (extensions.compare(start, end - start, name) == 0 && end - start == name.size()) return true;
        start = end + 1;
    }
    return false;
}

bool CCConfiguration::checkForGLExtension(const std::string& name) const { return extensionListHas(extensions_, name); }

}  // namespace glimward
