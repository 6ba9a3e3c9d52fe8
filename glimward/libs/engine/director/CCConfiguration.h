#pragma once
// What the GL context and the system can do, probed once with the view's context current.
#include <string>

#include "base/NSObject.h"

namespace glimward {

class CCConfiguration : public NSObject {
public:
    static CCConfiguration* sharedConfiguration();
    static void purgeSharedConfiguration();
    // Probes with the running system's version (platform::systemVersion).
    bool init() override;
    bool initWithSystemVersion(const std::string& systemVersion);

    // "4.3.1" -> 0x04030100: one byte per dot-separated component, high to low, each the component's
    // leading digits (at most 255); components after the fourth add nothing.
    static unsigned packSystemVersion(const std::string& text);
    // GL's sample limit is asked only from system 4.0 on and where the multisample extension exists.
    static bool readsMaxSamples(unsigned osVersion, bool multisampleExtension);

    // Whole space-separated words of the extension string only.
    bool checkForGLExtension(const std::string& name) const;
    static bool extensionListHas(const std::string& extensions, const std::string& name);

    int maxTextureSize() const { return maxTextureSize_; }
    int maxModelviewStackDepth() const { return maxModelviewStackDepth_; }
    bool supportsPVRTC() const { return supportsPVRTC_; }
    bool supportsNPOT() const { return supportsNPOT_; }
    // Textures of any side with clamped edges and one level, under any of the GL's NPOT extensions.
    bool uploadsNPOT() const { return uploadsNPOT_; }
    bool supportsBGRA8888() const { return supportsBGRA8888_; }
    bool supportsDiscardFramebuffer() const { return supportsDiscardFramebuffer_; }
    unsigned OSVersion() const { return OSVersion_; }
    // 0 where the driver offers no GL_APPLE_framebuffer_multisample.
    int maxSamplesAllowed() const { return maxSamplesAllowed_; }

private:
    std::string extensions_;
    int maxTextureSize_ = 0;
    int maxModelviewStackDepth_ = 0;
    bool supportsPVRTC_ = false;
    bool supportsNPOT_ = false;
    bool uploadsNPOT_ = false;
    bool supportsBGRA8888_ = false;
    bool supportsDiscardFramebuffer_ = false;
    unsigned OSVersion_ = 0;
    int maxSamplesAllowed_ = 0;
};

}  // namespace glimward
