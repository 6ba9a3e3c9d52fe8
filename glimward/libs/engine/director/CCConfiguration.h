#pragma once
// What the GL context can do, probed once with the view's context current.
#include <string>

#include "base/NSObject.h"

namespace glimward {

class CCConfiguration : public NSObject {
public:
    static CCConfiguration* sharedConfiguration();
    static void purgeSharedConfiguration();
    bool init() override;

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
    // Multisampled framebuffers are not available on this platform: always 0.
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
    int maxSamplesAllowed_ = 0;
};

}  // namespace glimward
