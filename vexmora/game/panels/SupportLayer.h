#pragma once
// The support panel, opened from the options: a button that prepares a support mail and the
// maker's and the engine's logos, which open their web sites. The addresses are settings
// (supportMail, makerWebsite, engineWebsite).
#include "SlideInLayer.h"

#include <string>

class SupportLayer : public SlideInLayer {
public:
    static SupportLayer* create();

    void customSetup() override;
    void disableUI() override;
    void enableUI() override;

    void onEmailSupport(engine::CCObject* sender);
    void onDeveloperLogo(engine::CCObject* sender);
    void onEngineLogo(engine::CCObject* sender);

    // The prepared mail's text for this installation.
    static std::string supportMailBody();

    engine::CCMenu* getMailMenu() { return m_mailMenu; }
    engine::CCMenu* getLogoMenu() { return m_logoMenu; }

private:
    void addLogo(const char* captionFrame, const char* logoFrame, float captionY, engine::SEL_MenuHandler selector);
    void openSetting(const char* key);

    engine::CCMenu* m_mailMenu = nullptr;
    engine::CCMenu* m_logoMenu = nullptr;
};
