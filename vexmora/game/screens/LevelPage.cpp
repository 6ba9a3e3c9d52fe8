/*
 * Builds one page of a level select: a tinted title with a glowing line under it, then either a
 * "Coming Soon!" placeholder or a grid of level icons. A grid page also gets a star total in the
 * top-right corner. The bonus pattern mode's page is covered by a rating overlay until the game
 * has been rated. Tapping a level checks its lock again, then either shows a "Locked" alert or
 * fades to that level. onRate records the rating, and unlockIfRated removes the overlay once the
 * flag is set.
 */
#include "LevelPage.h"

#include "ButtonSprite.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCLayerColor.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "CCTransitionFade.h"
#include "GameManager.h"
#include "LevelIcon.h"
#include "MVAlertLayer.h"
#include "PlatformBridge.h"
#include "PlayLayer.h"
#include "TextArea.h"
#include "Toolbox.h"

#include <GLES2/gl2.h>

using namespace engine;
using engine::extension::CCScale9Sprite;

namespace {

// The mode whose pages need the game to be rated first.
constexpr int kPatternMode = 7;
// The widest the title may be, in points times the iPad factor; wider titles are scaled down.
constexpr float kTitleMaxWidth = 160;
const ccColor3B kFullCountColor{255, 230, 0};

}  // namespace

LevelPage* LevelPage::create(int firstId, int lastId, int columns, float scale, const ccColor3B& color,
                             const char* title, int mode) {
    auto* page = new LevelPage();
    if (page->init(firstId, lastId, columns, scale, color, title, mode)) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool LevelPage::init(int firstId, int lastId, int columns, float scale, const ccColor3B& color, const char* title,
                     int mode) {
    if (!CCLayer::init()) return false;
    this->mode = mode;
    comingSoon = false;
    addTitle(color, title ? title : "");
    // Both IDs zero marks a placeholder page: no grid, no star count and no rating lock.
    if (firstId == 0 && lastId == 0) {
        addComingSoon();
        return true;
    }
    addLevelGrid(firstId, lastId, columns, scale, color);
    addStarCount();
    // The rating lock is only checked while the page is built. Rating later does not update it on
    // its own; unlockIfRated handles that.
    if (mode == kPatternMode && !GameManager::sharedState()->getDidRateGame()) addRatingLock();
    return true;
}

void LevelPage::addTitle(const ccColor3B& color, const char* title) {
    CCDirector* director = CCDirector::sharedDirector();
    const float s = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();
    CCLabelBMFont* label = CCLabelBMFont::create(title, "vx1Font.fnt");
    if (!label) return;
    label->setColor(color);
    label->setPosition(CCPoint(win.width / 2, director->getScreenTop() - 30 * s));
    const float width = label->getContentSize().width;
    // For example, with a factor of 1 a 200-point title is scaled to 160/200 = 0.8.
    if (width > kTitleMaxWidth * s) label->setScale(kTitleMaxWidth * s / width);
    addChild(label);
    if (CCSprite* line = CCSprite::createWithSpriteFrameName("line_light_white_001.png")) {
        line->setPosition(CCPoint(label->getPosition().x, label->getPosition().y - 30 * s));
        // Additive blending, so the line lightens whatever is behind it.
        line->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
        line->setColor(color);
        addChild(line);
    }
}

void LevelPage::addComingSoon() {
    CCDirector* director = CCDirector::sharedDirector();
    const float s = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();
    comingSoon = true;
    const CCPoint labelPosition(win.width / 2, win.height / 2 + 85 * s);
    if (CCLabelBMFont* label = CCLabelBMFont::create("Coming Soon!", "goldFont.fnt")) {
        label->setPosition(labelPosition);
        addChild(label);
    }
    if (CCSprite* trophy = CCSprite::createWithSpriteFrameName("areaComplete.png")) {
        trophy->setPosition(CCPoint(labelPosition.x, labelPosition.y - 100 * s));
        addChild(trophy, 1);
    }
}

void LevelPage::addLevelGrid(int firstId, int lastId, int columns, float scale, const ccColor3B& color) {
    CCDirector* director = CCDirector::sharedDirector();
    const float s = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();
    levelMenu = CCMenu::create();
    addChild(levelMenu);

    CCSprite* button = CCSprite::createWithSpriteFrameName("levelBtn_001.png");
    // This sprite is used only to measure a button's width. Without it, or with no columns, the
    // page keeps an empty menu and adds no icons.
    if (!button || columns <= 0) {
        CCLog("LevelPage: no level buttons for levels %i to %i", firstId, lastId);
        return;
    }
    // Whole points, as the buttons were laid out on the device.
    const int w = static_cast<int>(scale * button->getContentSize().width);
    const int gap = static_cast<int>(6 * s);
    const int colStep = gap + w;
    const int rowStep = static_cast<int>(16 * s) + w;
    // The whole row, buttons plus gaps, is centred on the window. For example, 4 columns of 60 on
    // a 480-wide window with a gap of 6: (480 − 240 − 18) / 2 = 111.
    const int left0 = static_cast<int>((win.width - w * columns - gap * (columns - 1)) * 0.5f);
    const float top0 = win.height / 2 + 240 * s - 110 * s;

    // Both IDs are inclusive, so the page holds lastId − firstId + 1 levels, filled row by row.
    // With 4 columns, index 5 is row 1, column 1, at x = 30 + 66 + 111 = 207 in that example.
    for (int i = 0; i <= lastId - firstId; ++i) {
        const int id = firstId + i;
        const int row = i / columns;
        const int col = i % columns;
        LevelIcon* icon = LevelIcon::create(id, color, mode);
        if (!icon) continue;
        icon->setScale(scale);
        CCMenuItemSpriteExtra* item =
            CCMenuItemSpriteExtra::create(icon, nullptr, this, menu_selector(LevelPage::onLevel));
        // The tag carries the level ID to onLevel.
        item->setTag(id);
        levelMenu->addChild(item);
        item->setPosition(
            levelMenu->convertToNodeSpace(CCPoint(w / 2.0f + col * colStep + left0, top0 - row * rowStep)));
        // Every icon built adds 3 to the possible total. Locked icons add no lit stars, because
        // init skips addStars for them.
        stars += icon->getStars();
        totalStars += 3;
    }
}

void LevelPage::addStarCount() {
    CCDirector* director = CCDirector::sharedDirector();
    const float s = director->getIPadScaleFactor();
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", stars, totalStars);
    starCount = CCLabelBMFont::create(text, "vx1Font.fnt");
    if (!starCount) return;
    starCount->setScale(0.5f);
    starCount->setAnchorPoint(CCPoint(1, 0.5f));
    starCount->setPosition(CCPoint(director->getScreenRight() - 25 * s, director->getScreenTop() - 20 * s));
    // Only a fully starred page, for example 15/15, gets the highlight colour.
    if (stars == totalStars) starCount->setColor(kFullCountColor);
    addChild(starCount);
    if (CCSprite* star = CCSprite::createWithSpriteFrameName("levelStar_color_001.png")) {
        star->setAnchorPoint(CCPoint(0, 0.5f));
        // The label is anchored by its right edge, so the star starts 1 point after the text.
        star->setPosition(CCPoint(starCount->getPosition().x + 1 * s, starCount->getPosition().y + 2 * s));
        addChild(star, 10);
    }
}

void LevelPage::addRatingLock() {
    CCDirector* director = CCDirector::sharedDirector();
    const float s = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();
    // The grid stops taking taps while the overlay is up. The overlay only dims and shows the
    // prompt and the Rate button.
    if (levelMenu) levelMenu->setEnabled(false);
    lockLayer = CCLayerColor::create(ccColor4B{0, 0, 0, 125});
    if (!lockLayer) return;
    addChild(lockLayer);
    const float y0 = win.height / 2 - 50 * s;

    if (ButtonSprite* rate = ButtonSprite::create("Rate")) {
        CCMenuItemSpriteExtra* item =
            CCMenuItemSpriteExtra::create(rate, nullptr, this, menu_selector(LevelPage::onRate));
        CCMenu* menu = CCMenu::create();
        menu->addChild(item);
        lockLayer->addChild(menu);
        item->setPosition(menu->convertToNodeSpace(CCPoint(win.width / 2, y0 + 25 * s)));
    }
    const CCPoint labelPosition(win.width / 2, y0 + 165 * s);
    if (CCLabelBMFont* label = CCLabelBMFont::create("Rating required!", "goldFont.fnt")) {
        label->setPosition(labelPosition);
        lockLayer->addChild(label, 1);
    }
    if (CCScale9Sprite* panel = CCScale9Sprite::create("square02_001.png", CCRect(0, 0, 80 * s, 80 * s))) {
        panel->setOpacity(150);
        panel->setContentSize(CCSize(290 * s, 200 * s));
        panel->setPosition(CCPoint(labelPosition.x, labelPosition.y - 70 * s));
        lockLayer->addChild(panel, -1);
    }
    if (TextArea* text = TextArea::create("Rate <cg>Vexmora</c> and let us know what you think to <cl>unlock</c> the "
                                          "<cg>Bonus levels</c>. We really appreciate your support! "
                                          "<cy>Thank you!</c>",
                                          240 * s, 0, CCPoint(0.5f, 1), "chatFont.fnt")) {
        text->setAnchorPoint(CCPoint(0.5f, 1));
        text->setPosition(CCPoint(labelPosition.x, labelPosition.y - 55 * s));
        lockLayer->addChild(text, 4);
    }
}

void LevelPage::onLevel(CCObject* sender) {
    const int id = static_cast<CCNode*>(sender)->getTag();
    CCLog("Touched: %i", id);
    // The lock is checked again at tap time, not read from the icon, so progress made since the
    // page was built counts.
    if (LevelIcon::isLevelLocked(id, mode)) {
        if (MVAlertLayer* alert = MVAlertLayer::create(
                nullptr, "Locked", "Complete <cl>previous</c> levels to <cg>unlock</c> this level.", "OK", nullptr))
            alert->show();
        return;
    }
    CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.5f, PlayLayer::scene(id, mode)));
}

void LevelPage::onRate(CCObject*) {
    // Without a network nothing happens, and the page stays locked.
    if (!checkNetworkWithAlert()) return;
    showRatingPrompt();
    GameManager::sharedState()->setDidRateGame(true);
}

void LevelPage::unlockIfRated() {
    // Applies only to a pattern-mode grid page, and only after the rated flag is set. Other pages
    // never built the lock.
    if (mode != kPatternMode || comingSoon || !GameManager::sharedState()->getDidRateGame()) return;
    if (levelMenu) levelMenu->setEnabled(true);
    if (lockLayer) lockLayer->setVisible(false);
}
