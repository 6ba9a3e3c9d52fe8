/*
 * Turns touches into button presses for the level's HUD. A PlayMenu claims a touch only when it
 * begins on one of its visible, enabled PlayMenuItem children and no ancestor is hidden. It then
 * keeps that item as the tracked one, darkened if the item asks for it, until the touch ends, when
 * the item's selector is called on its target with the item itself, or until it is cancelled. Only
 * one touch is tracked at a time, and leaving the scene drops the tracked item.
 */
#include "PlayMenu.h"

#include "CCArray.h"
#include "CCDirector.h"
#include "CCSprite.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"

using namespace engine;

// The item's anchor is its centre while the sprite sits at the item's origin, so the sprite
// exactly fills the item's content rectangle and the item's position refers to the button's
// middle.
PlayMenuItem* PlayMenuItem::create(CCSprite* sprite, CCObject* target, SEL_CallFuncO selector)
{
    if (!sprite)
        return nullptr;
    PlayMenuItem* item = new PlayMenuItem();
    item->autorelease();
    item->sprite = sprite;
    item->target = target;
    item->handler = selector;
    item->setAnchorPoint(CCPoint(0.5f, 0.5f));
    item->setContentSize(sprite->getContentSize());
    sprite->setAnchorPoint(CCPoint(0, 0));
    sprite->setPosition(CCPoint(0, 0));
    item->addChild(sprite);
    return item;
}

void PlayMenuItem::selected()
{
    if (darken)
        sprite->setColor(ccColor3B{150, 150, 150});
}

void PlayMenuItem::unselected()
{
    if (darken)
        sprite->setColor(ccColor3B{255, 255, 255});
}

// A disabled item, or one without a target or selector, does nothing on release.
void PlayMenuItem::activate()
{
    if (enabled && target && handler)
        (target->*handler)(this);
}

// Edges count as inside, and the test runs in the item's own space, so it follows the item's
// position, scale and anchor.
bool PlayMenuItem::containsWorldPoint(const CCPoint& world)
{
    const CCPoint local = convertToNodeSpace(world);
    const CCSize size = getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

PlayMenu* PlayMenu::create()
{
    PlayMenu* menu = new PlayMenu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool PlayMenu::init()
{
    if (!CCLayer::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void PlayMenu::registerWithTouchDispatcher()
{
    if (registersItself)
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kMenuPriority, true);
}

// Leaving the scene mid-press would otherwise leave the item darkened and keep a pointer to it for
// the next touch.
void PlayMenu::onExit()
{
    if (tracked) {
        tracked->unselected();
        tracked = nullptr;
    }
    CCLayer::onExit();
}

bool PlayMenu::hiddenByAncestor()
{
    for (CCNode* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return true;
    return false;
}

PlayMenuItem* PlayMenu::itemForTouch(CCTouch* touch)
{
    const CCPoint world = CCDirector::sharedDirector()->convertToGL(touch->getLocationInView());
    CCArray* children = getChildren();
    if (!children)
        return nullptr;
    // Walks from the last child down, so where items overlap the one added last wins.
    for (unsigned int i = children->count(); i-- > 0;) {
        PlayMenuItem* item = dynamic_cast<PlayMenuItem*>(children->objectAtIndex(i));
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world))
            return item;
    }
    return nullptr;
}

bool PlayMenu::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    // A second finger while one is tracked is refused, so only the first touch's item can fire.
    if (tracked || !enabled || hiddenByAncestor())
        return false;
    tracked = itemForTouch(touch);
    if (!tracked)
        return false;
    tracked->selected();
    return true;
}

void PlayMenu::ccTouchMoved(CCTouch*, CCEvent*) {}

void PlayMenu::ccTouchEnded(CCTouch*, CCEvent*)
{
    PlayMenuItem* item = tracked;
    tracked = nullptr;
    if (!item)
        return;
    item->unselected();
    // The handler may take the menu down with it.
    item->retain();
    item->activate();
    item->release();
}

void PlayMenu::ccTouchCancelled(CCTouch*, CCEvent*)
{
    if (tracked)
        tracked->unselected();
    tracked = nullptr;
}
