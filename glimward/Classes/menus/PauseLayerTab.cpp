/*
 * Gives every tab kind one init path: the factory runs the virtual init, and kinds that override
 * it go through initKindWithParent, which keeps the parent before setupTab builds the page.
 */
#include "PauseLayerTab.h"

#include "sprites/CCSprite.h"
#include "base/ccCreate.h"

namespace glimward {

PauseLayerTab* PauseLayerTab::createTabWithParent(CCNode* parent) {
    auto* tab = new PauseLayerTab();
    return ccAutoreleased(tab, tab->initTabWithParent(parent));
}

bool PauseLayerTab::initTabWithParent(CCNode*) { return CCLayer::init(); }

bool PauseLayerTab::initKindWithParent(CCNode* parent) {
    // Qualified so it skips the kind's own override, which calls back into this method.
    if (!PauseLayerTab::initTabWithParent(parent)) return false;
    pParent_ = parent;
    setupTab();
    return true;
}

CGPoint PauseLayerTab::locationOf(UITouch* touch) {
    return convertTouchToNodeSpace(touch);
}

void PauseLayerTab::showFrame(CCSprite* sprite, CCSpriteFrame* frame) {
    if (sprite && frame) sprite->setDisplayFrame(frame);
}

}  // namespace glimward
