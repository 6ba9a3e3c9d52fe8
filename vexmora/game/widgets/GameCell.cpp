/*
 * Builds rows for the maker's games list. downloadLink checks the game code and joins it to the
 * configured server host. setupWithGame uses that link and the code's promo picture to build a
 * centred button, and openLink opens the link. draw and drawCellSeparator paint the row's top
 * line.
 */
#include "GameCell.h"

#include "CCApplication.h"
#include "CCDirector.h"
#include "CCDrawingPrimitives.h"
#include "CCSprite.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "PlatformBridge.h"
#include "GameSettings.h"
#include "ccGLStateCache.h"
#include "platform/Log.h"

#include <cctype>

using namespace engine;

namespace {

// This application's number in the maker's download links.
const int kPlatformNumber = 1;

// A code is accepted only if it is non-empty, at most 64 characters long and made only of letters
// and digits.
bool isGameCode(const std::string& code) {
    if (code.empty() || code.size() > 64) return false;
    for (char c : code) {
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

void drawCellSeparator(float width, float height, const ccColor4B& color) {
    ccLineWidth(2 * CCDirector::sharedDirector()->getIPadScaleFactor());
    ccDrawColor4B(color.r, color.g, color.b, color.a);
    ccDrawLine(CCPoint(1, height), CCPoint(width - 1, height));
    // The line width goes back to 1 so that later drawing does not keep the thick line.
    ccLineWidth(1);
}

std::string GameCell::downloadLink(const std::string& code) {
    // The code goes into a URL and a file name: letters and digits only.
    if (!isGameCode(code)) return "";
    std::string server = GameSettings::shared().get("serverHost");
    while (!server.empty() && server.back() == '/') server.pop_back();
    if (server.empty()) return "";
    // For example, code ab12 gives the host, then /download/ab12, then the platform number.
    return server + "/download/" + code + std::to_string(kPlatformNumber);
}

void GameCell::setupWithGame(const char* code) {
    // Clearing first stops a repeated setup from stacking buttons, and a refused code leaves the
    // row empty.
    m_pContentLayer->removeAllChildrenWithCleanup(true);
    const std::string text = code ? code : "";
    // The link is set before the check, so a refused code leaves m_link empty and openLink does
    // nothing.
    m_link = downloadLink(text);
    if (!isGameCode(text)) {
        platform::logLine("GameCell: refused a game code that is not letters and digits");
        return;
    }
    std::string file = "promo_" + text + ".png";
    CCSprite* sprite = loadPromoSprite(file);
    // Without a picture the row has no button.
    if (!sprite) return;
    CCMenuItemSpriteExtra* item =
        CCMenuItemSpriteExtra::create(sprite, nullptr, this, menu_selector(GameCell::openLink));
    if (!item) return;
    item->setShouldDarken(true);
    item->setShouldAnimate(false);
    item->setScale(0.98f);
    // Setting the original scale to the same 0.98 keeps the button at 0.98 when it is at rest.
    item->setOriginalScale(0.98f);
    CCMenu* menu = CCMenu::createWithItem(item);
    m_pContentLayer->addChild(menu);
    menu->setPosition(CCPoint(m_fWidth * 0.5f, m_fHeight * 0.5f));
}

void GameCell::openLink(CCObject* sender) {
    if (m_link.empty()) return;
    if (CCApplication* app = CCApplication::sharedApplication()) app->openURL(m_link.c_str());
}

// Each game row gets the same faint black line.
void GameCell::draw() { drawCellSeparator(m_fWidth, m_fHeight, ccColor4B{0, 0, 0, 75}); }
