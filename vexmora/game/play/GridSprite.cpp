#include "GridSprite.h"

#include "CCApplication.h"
#include "CCDirector.h"
#include "CCClipping.h"
#include "MemoryGrid.h"

using namespace engine;

namespace {

// Clips to a rectangle of the parent's space whose size is already in world points.
void beginClip(CCNode* node, const CCRect& rect) {
    if (!node->isVisible() || !node->getParent()) return;
    CCDirector* director = CCDirector::sharedDirector();
    const CCPoint origin = node->getParent()->convertToWorldSpace(rect.origin);
    const float screen = director->getScreenScaleFactor();
    ccBeginClip(CCRect(origin.x, origin.y, rect.size.width * screen, rect.size.height * screen));
}

void endClip() { ccEndClip(); }

}  // namespace

GridSprite* GridSprite::create() {
    GridSprite* sprite = new GridSprite();
    if (sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

float GridSprite::windowSide() { return 3 * (320 - 40) / 5.0f * CCDirector::sharedDirector()->getIPadScaleFactor(); }

bool GridSprite::init() {
    if (!CCSprite::init()) return false;
    grid = MemoryGrid::create(5);
    if (!grid) return false;
    const float c = grid->getCellSize();
    const float s = CCDirector::sharedDirector()->getIPadScaleFactor();
    CCPoint at(c / 2 - grid->getGridLeft() - 168 * s, c / 2 - grid->getGridTop() + 112 * s);
    if (CCApplication::sharedApplication()->getTargetPlatform() == kTargetIpad) at = CCPoint(at.x + 3, at.y + 3);
    grid->setPosition(at);
    addChild(grid, -1);
    // Row colours 3, 1, 2, 3, 1; the hidden border repeats the window's opposite edge, so a slide
    // by one cell looks like the rotation the challenge applies.
    grid->applyPatternColors("3333311111222223333311111");
    grid->showPattern("0001001001001001001001001", false);
    return true;
}

void GridSprite::visit() {
    // The popup's internal layer scales while it pops in; the clip follows it.
    CCNode* scaled = this;
    for (int i = 0; i < 3 && scaled; ++i) scaled = scaled->getParent();
    const float k = scaled ? scaled->getScale() : 1.0f;
    const float d = windowSide();
    beginClip(this, CCRect(-d / 2, -d / 2, d * k, d * k));
    CCSprite::visit();
    endClip();
}
