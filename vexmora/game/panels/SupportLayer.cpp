/*
 * Builds the support panel's content inside the slide-in panel's internal layer: a framed area, a
 * one-button mail menu, and a second menu of two captioned logos. The mail button gathers a body
 * with the device identifier and platform and hands it to the mail sender, with the address read
 * from the settings. Each logo opens a web address looked up in the settings under its own key.
 * Only the mail menu's touch is switched by disableUI and enableUI; the logo menu is not touched
 * there.
 */
#include "SupportLayer.h"

#include "AppServices.h"
#include "ButtonSprite.h"
#include "CCApplication.h"
#include "CCDirector.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCSprite.h"
#include "PlatformBridge.h"
#include "GameSettings.h"
#include "PanelVolumeControls.h"
#include "Toolbox.h"

#include <cstdio>

using namespace engine;

SupportLayer* SupportLayer::create() { return createPanel<SupportLayer>("SupportLayer"); }

void SupportLayer::customSetup() {
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float f = director->getIPadScaleFactor();
    CCLayer* inner = getInternalLayer();

    // The options panel's frame: its art's corners in points times f, so the pad's frame is whole too.
    PanelVolumeControls::addFrame(inner);

    m_mailMenu = CCMenu::create();
    // If the button sprite cannot be made, the menu stays empty but is still added, so disableUI
    // and enableUI always have a menu to switch.
    if (ButtonSprite* label = ButtonSprite::create("E-Mail Support", static_cast<int>(200 * f), 0, 1.0f, true))
        m_mailMenu->addChild(
            CCMenuItemSpriteExtra::create(label, nullptr, this, menu_selector(SupportLayer::onEmailSupport)));
    m_mailMenu->alignItemsVerticallyWithPadding(30 * f);
    // The single button sits 40 points (times f) above the window's middle; the logos start 100
    // points below it.
    m_mailMenu->setPosition(CCPoint(win.width / 2, win.height / 2 + 40 * f));
    inner->addChild(m_mailMenu, 1);

    m_logoMenu = CCMenu::create();
    // Created before addLogo runs, because addLogo converts points into this menu's space and adds
    // its items to it.
    inner->addChild(m_logoMenu, 2);
    const float developedY = win.height / 2 - 100 * f;
    addLogo("developedBy_001.png", "varnoklogo_small.png", developedY, menu_selector(SupportLayer::onDeveloperLogo));
    // The second caption and logo row sits 60 points (times f) below the first, so on iPad (f = 2)
    // the rows are 120 points apart.
    addLogo("poweredBy_001.png", "engineLogo.png", developedY - 60 * f, menu_selector(SupportLayer::onEngineLogo));
}

// Lays out one row: the caption 55f left of the centre and the logo 45f right of it, both at
// captionY. A missing caption is skipped, while a missing logo stops the row with its caption
// already shown.
void SupportLayer::addLogo(const char* captionFrame, const char* logoFrame, float captionY, SEL_MenuHandler selector) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    if (CCSprite* caption = CCSprite::createWithSpriteFrameName(captionFrame)) {
        caption->setPosition(CCPoint(win.width / 2 - 55 * f, captionY));
        getInternalLayer()->addChild(caption, 0);
    }
    CCSprite* logo = CCSprite::createWithSpriteFrameName(logoFrame);
    if (!logo) return;
    CCMenuItemSpriteExtra* item = CCMenuItemSpriteExtra::create(logo, nullptr, this, selector);
    // The menu keeps its own position, so the window point is converted into the menu's space
    // before the item is placed.
    item->setPosition(m_logoMenu->convertToNodeSpace(CCPoint(win.width / 2 + 45 * f, captionY)));
    m_logoMenu->addChild(item);
}

void SupportLayer::disableUI() {
    m_mailMenu->setTouchEnabled(false);
    SlideInLayer::disableUI();
}

void SupportLayer::enableUI() {
    m_mailMenu->setTouchEnabled(true);
    SlideInLayer::enableUI();
}

// The body is cut to 255 characters by snprintf if the device identifier is very long.
std::string SupportLayer::supportMailBody() {
    // Platform 1 also when no application object runs (tests).
    AppServices* app = AppServices::get();
    char body[256];
    std::snprintf(body, sizeof body, "\n\nGame: Vexmora\n\nUserID: %s\n\nPlatform: %i", getDeviceIdentifier().c_str(),
                  app ? app->getPlatform() : 1);
    return body;
}

void SupportLayer::onEmailSupport(CCObject*) {
    // Nothing is sent when checkNetworkWithAlert returns false.
    if (!checkNetworkWithAlert()) return;
    sendMail("Vexmora Support", supportMailBody(), GameSettings::shared().get("supportMail"));
}

void SupportLayer::openSetting(const char* key) {
    const std::string address = GameSettings::shared().get(key);
    // When there is no application object, the address is still read but no page is opened.
    if (CCApplication* app = CCApplication::sharedApplication()) app->openURL(address.c_str());
}

void SupportLayer::onDeveloperLogo(CCObject*) { openSetting("makerWebsite"); }

void SupportLayer::onEngineLogo(CCObject*) { openSetting("engineWebsite"); }
