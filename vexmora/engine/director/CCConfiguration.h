#pragma once
// What the GL implementation can do, probed once, so texture loading can refuse what the
// device cannot show. The first call needs a current GL context.
#include "CCObject.h"

#include <string>

namespace engine {

class CCConfiguration : public CCObject {
public:
    static CCConfiguration* sharedConfiguration();
    // The next sharedConfiguration() probes again.
    static void purgeConfiguration();

    bool init();

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxModelviewStackDepth() const { return m_nMaxModelviewStackDepth; }
    bool isSupportsPVRTC() const { return m_bSupportsPVRTC; }
    bool isSupportsNPOT() const { return m_bSupportsNPOT; }
    bool isSupportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool isSupportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool isSupportsShareableVAO() const { return m_bSupportsShareableVAO; }
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    // True when `name` occurs anywhere in the extension string.
    bool checkForGLExtension(const char* name) const;

    // Probes `extensions` as if GL had reported it, leaving the GL integers as they are.
    void applyExtensions(const char* extensions);

private:
    int m_nMaxTextureSize = 0;
    int m_nMaxModelviewStackDepth = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    int m_nMaxSamplesAllowed = 0;
    int m_nMaxTextureUnits = 0;
    bool m_bHasExtensions = false;
    // Copied, so the record stays valid whatever the driver does with its string.
    std::string m_sGLExtensions;
};

}  // namespace engine
