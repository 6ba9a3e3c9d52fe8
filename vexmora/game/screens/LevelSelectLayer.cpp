/*
 * Builds the level select scene of one mode. A fixed table of page specs per mode becomes an array
 * of LevelPage objects, with one extra page without levels appended after the last area. The layer
 * retains that array and hands it to a scroll layer. On init the layer registers itself with the
 * GameManager, and its destructor clears that registration only if it still points here. The back
 * key and the back arrow share onBack, which picks its destination by mode; updateRatedPages
 * passes the rating check on to every page.
 */
#include "LevelSelectLayer.h"

#include "AppServices.h"
#include "BackArrow.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCTransitionFade.h"
#include "GameManager.h"
#include "GameMode.h"
#include "LevelDefinition.h"
#include "LevelPage.h"
#include "PlimScrollLayer.h"
#include "SceneRoutes.h"

#include <vector>

using namespace engine;

namespace {

// Ids carry the area in their thousands, so 2001 is the first level of area 2; firstId and lastId
// bound the page's levels, columns sets the grid width and scale sets the button size.
struct PageSpec {
    int firstId;
    int lastId;
    int columns;
    float scale;
};

// The areas of each mode; the page after the last announces the next area.
std::vector<PageSpec> pageSpecsForMode(int mode) {
    switch (mode) {
        case kGameModeArea:
            return {{1001, 1009, 3, 1.0f},
                    {2001, 2012, 3, 1.0f},
                    {3001, 3016, 4, 1.0f},
                    {4001, 4025, 5, 0.8f},
                    {5001, 5030, 6, 0.68f}};
        case kGameModeChallenge: {
            std::vector<PageSpec> specs = {{1001, 1009, 3, 1.0f}, {2001, 2012, 4, 1.0f}, {3001, 3012, 4, 1.0f},
                                           {4001, 4009, 3, 1.0f}, {5001, 5012, 4, 1.0f}, {6001, 6012, 4, 1.0f},
                                           {7001, 7009, 3, 1.0f}};
            // Fills areas 8 to 12 the same way: area 8 gives 8001 to 8012 in four columns, which
            // brings the mode to twelve level pages.
            for (int area = 8; area <= 12; ++area) specs.push_back({area * 1000 + 1, area * 1000 + 12, 4, 1.0f});
            return specs;
        }
        case kGameModeTwoColors:
        case kGameModeThreeColors:
        case kGameModeFourColors:
            return {{1001, 1009, 3, 1.0f}, {2001, 2012, 3, 0.95f}, {3001, 3016, 4, 0.95f}, {4001, 4025, 5, 0.8f}};
        case kGameModePattern: return {{1001, 1009, 3, 1.0f}, {2001, 2012, 3, 1.0f}, {3001, 3016, 4, 1.0f}};
        // Unknown modes get no specs, so pagesForMode returns an empty array and the scroll layer
        // gets no pages.
        default: return {};
    }
}

// The inclusive range counts every mode value from TwoColors to FourColors as a colour mode, so it
// depends on how those constants are ordered.
bool isColorMode(int mode) { return mode >= kGameModeTwoColors && mode <= kGameModeFourColors; }

}  // namespace

CCScene* LevelSelectLayer::scene(int mode, int page) {
    CCScene* scene = CCScene::create();
    // The scene is stored with the app services before its layer is built, so anything the layer's
    // init shows can already find it.
    if (AppServices* app = AppServices::get()) app->setScenePointer(scene);
    if (LevelSelectLayer* layer = LevelSelectLayer::create(mode, page)) scene->addChild(layer);
    return scene;
}

LevelSelectLayer* LevelSelectLayer::create(int mode, int page) {
    auto* layer = new LevelSelectLayer();
    if (layer->init(mode, page)) {
        layer->autorelease();
        return layer;
    }
    // The layer was never autoreleased, so it is deleted directly; its destructor still runs and
    // undoes the registration init made.
    CCLog("LevelSelectLayer: the level select of mode %i could not be set up", mode);
    delete layer;
    return nullptr;
}

CCArray* LevelSelectLayer::pagesForMode(int mode) {
    CCArray* pages = CCArray::create();
    const std::vector<PageSpec> specs = pageSpecsForMode(mode);
    // Returning here keeps specs.back() below from running on an empty vector.
    if (specs.empty()) return pages;
    // colourId picks both the title and the colour. Level pages pass their own first id; the
    // closing page passes the next area's first id.
    auto add = [&](const PageSpec& spec, int colourId) {
        const std::string title = LevelDefinition::nameForLevel(colourId, mode);
        if (LevelPage* page = LevelPage::create(spec.firstId, spec.lastId, spec.columns, spec.scale,
                                                LevelDefinition::colorForLevel(colourId), title.c_str(), mode))
            pages->addObject(page);
    };
    for (const PageSpec& spec : specs) add(spec, spec.firstId);
    // Example: for the five-area table the last firstId is 5001, so nextArea is 5 + 1 = 6 and the
    // closing page is titled and coloured from 6001; its 0, 0 range gives the page without levels.
    const int nextArea = specs.back().firstId / 1000 + 1;
    add(PageSpec{0, 0, 0, 0}, nextArea * 1000 + 1);
    return pages;
}

LevelSelectLayer::~LevelSelectLayer() {
    // Balances the retain in init.
    if (pages) pages->release();
    // A newer level select may already be registered while this one waits to be freed.
    GameManager* manager = GameManager::sharedState();
    if (manager->getLevelSelectLayer() == this) manager->setLevelSelectLayer(nullptr);
}

bool LevelSelectLayer::init(int mode, int page) {
    if (!CCLayer::init()) return false;
    this->mode = mode;
    GameManager::sharedState()->setLevelSelectLayer(this);
    setKeypadEnabled(true);

    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float s = director->getIPadScaleFactor();
    if (CCSprite* background = CCSprite::createWithSpriteFrameName("VX_BG.png")) {
        background->setPosition(CCPoint(win.width / 2, win.height / 2));
        background->setScale(director->getScreenScaleFactorMax());
        addChild(background, 0);
    }

    pages = pagesForMode(mode);
    // pagesForMode returns an autoreleased array; the retain keeps it alive for updateRatedPages
    // and the destructor.
    pages->retain();
    scrollLayer = PlimScrollLayer::create(pages, 0, true);
    // Returning false makes create delete the layer, and the destructor then releases pages and
    // clears the GameManager entry set above.
    if (!scrollLayer) return false;
    addChild(scrollLayer);
    scrollLayer->setDotsPosition(CCPoint(win.width / 2, 65 * s));
    // Page 0 leaves the scroll layer on its first page.
    if (page != 0) scrollLayer->moveToPage(page);
    addBackArrow(this, this, menu_selector(LevelSelectLayer::onBack));
    return true;
}

void LevelSelectLayer::onBack(CCObject*) {
    // Turning the keypad off first stops a second back key press from starting another transition
    // during the 0.5 second fade.
    setKeypadEnabled(false);
    CCScene* next = isColorMode(mode) ? SceneRoutes::toColorSelect() : SceneRoutes::toMenu();
    if (next) CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.5f, next));
}

void LevelSelectLayer::keyBackClicked() { onBack(nullptr); }

void LevelSelectLayer::updateRatedPages() {
    // The cast holds because pagesForMode only ever adds LevelPage objects to the array.
    for (unsigned int i = 0; pages && i < pages->count(); ++i)
        static_cast<LevelPage*>(pages->objectAtIndex(i))->unlockIfRated();
}
