/*
 * Tracks one touch at a time across the item boxes and the three quick-slot circles: began either
 * selects a box or presses a circle, moved hovers the tracked touch over the circles, and ended or
 * cancelled frees the tracking. Box and circle lookups scan their containers in order, so the
 * first hit wins.
 */
#include "PauseLayerTabOne.h"

#include "ItemBoxSprite.h"
#include "ItemCircleSprite.h"

namespace glimward {

bool PauseLayerTabOne::initTabWithParent(CCNode* parent) {
    return initKindWithParent(parent);
}

bool PauseLayerTabOne::selectBoxAt(CGPoint at) {
    for (ItemBoxSprite* box : itemBoxContainer_) {
        if (!box->item() || !CGRectContainsPoint(box->boundingBox(), at)) continue;
        // An activated box under the point stops the search; began then tries the circles at that
        // point.
        if (box->activated()) return false;
        // The old selection gets its plain frame back; with none yet, showFrame does nothing.
        showFrame(activeItemBox_, itemBoxBtn);
        activeItemBox_ = box;
        showFrame(box, itemBoxSelected);
        return true;
    }
    return false;
}

void PauseLayerTabOne::ccTouchesBegan(const NSSet& touches, UIEvent*) {
    for (UITouch* touch : touches) {
        // Once a touch is held, the rest of this set and any later touches are ignored.
        if (touchHash_) return;
        const CGPoint at = locationOf(touch);
        if (selectBoxAt(at)) {
            touchHash_ = touch;
        } else if (ItemCircleSprite* circle = getItemCircleForPoint(at)) {
            activeItemCircle_ = circle;
            // The pressed circle is kept as the switch, which moved never resets.
            activeItemSwitch_ = circle;
            showFrame(circle, itemCircleHover);
            touchHash_ = touch;
        }
    }
}

void PauseLayerTabOne::ccTouchesMoved(const NSSet& touches, UIEvent*) {
    for (UITouch* touch : touches) {
        if (touch != touchHash_) continue;
        if (ItemCircleSprite* circle = getItemCircleForPoint(locationOf(touch))) {
            activeItemCircle_ = circle;
            showFrame(circle, itemCircleHover);
        } else {
            // Leaving the circles restores the last hovered one, but the pressed circle keeps its
            // hover frame.
            if (activeItemCircle_ && activeItemCircle_ != activeItemSwitch_) showFrame(activeItemCircle_, itemCircleBtn);
            activeItemCircle_ = nullptr;
        }
    }
}

void PauseLayerTabOne::ccTouchesEnded(const NSSet& touches, UIEvent*) {
    for (UITouch* touch : touches)
        if (touch == touchHash_) touchHash_ = nullptr;
}

void PauseLayerTabOne::ccTouchesCancelled(const NSSet& touches, UIEvent* event) { ccTouchesEnded(touches, event); }

ItemCircleSprite* PauseLayerTabOne::getItemCircleForPoint(CGPoint point) const {
    for (ItemCircleSprite* circle : itemCircleContainer_)
        if (CGRectContainsPoint(circle->boundingBox(), point)) return circle;
    return nullptr;
}

ItemBoxSprite* PauseLayerTabOne::getItemBoxWithItem(ItemInstance* item) const {
    if (!item) return nullptr;
    for (ItemBoxSprite* box : itemBoxContainer_)
        if (box->item() == item) return box;
    return nullptr;
}

ItemCircleSprite* PauseLayerTabOne::getItemCircle(int number) const {
    return number == 1 ? itemCircle1 : number == 2 ? itemCircle2 : number == 3 ? itemCircle3 : nullptr;
}

int PauseLayerTabOne::getCircleNumber(ItemCircleSprite* circle) const {
    if (!circle) return 0;
    return circle == itemCircle1 ? 1 : circle == itemCircle2 ? 2 : circle == itemCircle3 ? 3 : 0;
}

}  // namespace glimward
