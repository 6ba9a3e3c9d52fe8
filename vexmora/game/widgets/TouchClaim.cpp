/*
 * Cancels the touch for every handler through the dispatcher, with `cancelling` raised only during
 * that call. The touch is then added to the claimer's targeted handler, so later moves and the end
 * still reach the claimer.
 */
#include "TouchClaim.h"

#include "CCDirector.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "CCTouchHandler.h"

using namespace engine;

void claimTouchFromOthers(CCTouchDelegate* claimer, CCTouch* touch, bool& cancelling) {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    cancelling = true;
    CCSet* touches = new CCSet();
    touches->addObject(touch);
    dispatcher->touchesCancelled(touches, nullptr);
    touches->release();
    cancelling = false;
    // Only a targeted handler keeps claimed touches; the check avoids adding the touch twice.
    if (CCTargetedTouchHandler* handler = dynamic_cast<CCTargetedTouchHandler*>(dispatcher->findHandler(claimer))) {
        if (!handler->getClaimedTouches()->containsObject(touch)) handler->getClaimedTouches()->addObject(touch);
    }
}
