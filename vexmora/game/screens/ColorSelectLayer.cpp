/*
 * Builds the colour mode screen: a background and title, then a 2×2 grid of picture buttons around
 * a point just above the centre. Each enabled button has a star count below it, summed over the
 * four colour areas from the game manager's saved results. The fourth button has no handler, so it
 * is disabled and labelled "Coming Soon!". Picking a mode fades to that mode's level select on its
 * first page. The back arrow and the back key both fade to the main menu.
 */
#include "ColorSelectLayer.h"

#include "AppServices.h"
#include "BackArrow.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCTransitionFade.h"
#include "GameManager.h"
#include "LevelSelectLayer.h"
#include "SceneRoutes.h"

#include <cstdio>

using namespace engine;

namespace {

// An inclusive span of level IDs, passed as-is to the game manager's range queries.
struct AreaRange {
    int first;
    int last;
};
// The four areas of every colour mode, as its level select pages them.
constexpr AreaRange kColorAreas[] = {{1001, 1009}, {2001, 2012}, {3001, 3016}, {4001, 4025}};

// Used when the earned stars equal the maximum, so a fully completed mode stands out.
const ccColor3B kFullCountColor{255, 230, 0};

}  // namespace

// The scene is handed to the app services before the layer is added. If the layer fails to build,
// the scene is still returned, just empty.
CCScene* ColorSelectLayer::scene() {
    CCScene* scene = CCScene::create();
    if (AppServices* app = AppServices::get()) app->setScenePointer(scene);
    if (ColorSelectLayer* layer = ColorSelectLayer::create()) scene->addChild(layer);
    return scene;
}

ColorSelectLayer* ColorSelectLayer::create() {
    auto* layer = new ColorSelectLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    CCLog("ColorSelectLayer: the colour mode select could not be set up");
    delete layer;
    return nullptr;
}

// Does not depend on the mode, because every mode pages the same four areas. Each range's maximum
// comes from the game manager, and the four results are added together.
int ColorSelectLayer::maxStarsForColorMode() {
    int total = 0;
    for (const AreaRange& area : kColorAreas)
        total += GameManager::sharedState()->getMaxStarsForLevelRange(area.first, area.last);
    return total;
}

// The same four ranges as the maximum, counted only from this mode's results, so the two numbers
// can be compared directly.
int ColorSelectLayer::starsForColorMode(int mode) {
    int total = 0;
    for (const AreaRange& area : kColorAreas)
        total += GameManager::sharedState()->getStarsForLevelRange(area.first, area.last, mode);
    return total;
}

bool ColorSelectLayer::init() {
    if (!CCLayer::init()) return false;
    setKeypadEnabled(true);
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float s = director->getIPadScaleFactor();
    if (CCSprite* background = CCSprite::createWithSpriteFrameName("VX_BG.png")) {
        background->setPosition(CCPoint(win.width / 2, win.height / 2));
        background->setScale(director->getScreenScaleFactorMax());
        addChild(background, 0);
    }
    if (CCLabelBMFont* title = CCLabelBMFont::create("Select Color Mode:", "goldFont.fnt")) {
        title->setPosition(CCPoint(win.width / 2, director->getScreenTop() - 75 * s));
        addChild(title);
    }

    struct Button {
        const char* frame;
        CCPoint offset;
        SEL_MenuHandler selector;
        int mode;
    };
    // Offsets are in points from the centre and are scaled by the iPad factor when used. The mode
    // number is what each handler passes to selectMode: 3, 4 and 5 for the three enabled buttons.
    const Button buttons[] = {{"color2Btn_001.png", CCPoint(-70, 70), menu_selector(ColorSelectLayer::onColor2), 3},
                              {"color3Btn_001.png", CCPoint(70, 70), menu_selector(ColorSelectLayer::onColor3), 4},
                              {"color4Btn_001.png", CCPoint(-70, -70), menu_selector(ColorSelectLayer::onColor4), 5},
                              {"color5Btn_001.png", CCPoint(70, -70), nullptr, 6}};
    // The grid centre sits 10 points (times the factor) above the middle of the screen, so the
    // 70-point offsets give two rows 140 points apart.
    const CCPoint centre(win.width / 2, win.height / 2 + 10 * s);
    CCMenu* menu = CCMenu::create();
    addChild(menu);
    for (const Button& button : buttons) {
        CCSprite* image = CCSprite::createWithSpriteFrameName(button.frame);
        if (!image) continue;
        CCMenuItemSpriteExtra* item = CCMenuItemSpriteExtra::create(image, nullptr, this, button.selector);
        menu->addChild(item);
        const CCPoint screen(centre.x + button.offset.x * s, centre.y + button.offset.y * s);
        // The target point is in screen space, and the menu has its own position, so it is
        // converted into the menu's space.
        item->setPosition(menu->convertToNodeSpace(screen));
        // Sixty points below the button, at its world x. The star count and "Coming Soon!" are
        // both centred on this point.
        const CCPoint below(menu->convertToWorldSpace(item->getPosition()).x, screen.y - 60 * s);
        // Only buttons with a handler get a star count. A null selector is the marker for a mode
        // that is not out yet.
        if (button.selector) {
            addStarCount(below, button.mode);
            continue;
        }
        item->setEnabled(false);
        if (CCLabelBMFont* soon = CCLabelBMFont::create("Coming Soon!", "goldFont.fnt")) {
            soon->setScale(0.5f);
            soon->setPosition(below);
            addChild(soon);
        }
    }
    addBackArrow(this, this, menu_selector(ColorSelectLayer::onBack));
    return true;
}

// Both counts are recomputed here from the saved results, once for each button.
void ColorSelectLayer::addStarCount(const CCPoint& p, int mode) {
    const float s = CCDirector::sharedDirector()->getIPadScaleFactor();
    const int max = maxStarsForColorMode();
    const int earned = starsForColorMode(mode);
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", earned, max);
    CCLabelBMFont* label = CCLabelBMFont::create(text, "vx1Font.fnt");
    if (!label) return;
    label->setScale(0.5f);
    label->setPosition(CCPoint(p.x - 8 * s, p.y));
    // The colour is only changed at a full count, for example 42/42. Any other count keeps the
    // font's own colour.
    if (earned == max) label->setColor(kFullCountColor);
    addChild(label);
    if (CCSprite* star = CCSprite::createWithSpriteFrameName("levelStar_color_001.png")) {
        star->setAnchorPoint(CCPoint(0, 0.5f));
        // The label is centred, so its right edge is at x plus half its scaled width. The star is
        // anchored by its left side 1 point past that edge, and raised 2 points to line up with
        // the text.
        star->setPosition(
            CCPoint(label->getPosition().x + label->getContentSize().width * label->getScale() / 2 + 1 * s,
                    label->getPosition().y + 2 * s));
        addChild(star, 10);
    }
}

void ColorSelectLayer::onColor2(CCObject*) { selectMode(3); }

void ColorSelectLayer::onColor3(CCObject*) { selectMode(4); }

void ColorSelectLayer::onColor4(CCObject*) { selectMode(5); }

// Level select page 0 is the first area of the mode.
void ColorSelectLayer::selectMode(int mode) {
    CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.5f, LevelSelectLayer::scene(mode, 0)));
}

void ColorSelectLayer::onBack(CCObject*) {
    // Disabled first, so a back key pressed during the fade cannot start a second transition.
    setKeypadEnabled(false);
    if (CCScene* menu = SceneRoutes::toMenu())
        CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.5f, menu));
}

void ColorSelectLayer::keyBackClicked() { onBack(nullptr); }
