#pragma once
// The shell screens' layout on any window: points of the 480 x 320 phone screen kept centred on a
// larger one, and corner buttons, a one-button menu at a top corner 5 points in from both edges.
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "sprites/CCSprite.h"

namespace glimward {

// A point of the phone screen's layout where it lands on the window, the layout kept centred.
CGPoint onScreen(CGPoint designPoint);

// The item's menu placed at the corner; null for a null item.
CCMenu* placeInCorner(CCMenuItemSprite* item, bool right);

// A button of the frame (and pressed frame, when given) in its corner menu; null (the frame cache
// logs it) when the frame is missing.
template <class T>
CCMenu* cornerButton(const char* frame, T* target, void (T::*action)(NSObject*), bool right,
                     const char* pressedFrame = nullptr) {
    CCSprite* picture = CCSprite::spriteWithSpriteFrameName(frame);
    if (!picture) return nullptr;
    CCSprite* pressed = pressedFrame ? CCSprite::spriteWithSpriteFrameName(pressedFrame) : nullptr;
    return placeInCorner(CCMenuItemSprite::itemFromNormalSprite(picture, pressed, target, action), right);
}

}  // namespace glimward
