/*
 * Provides free helpers that screens share. createFadeScaleDelayAction builds on
 * createFadeScaleAction and adds a pause and a follow-up action. alignItemsHorizontally measures
 * the row first, then places each node. checkNetworkWithAlert shows an alert only on failure.
 * endScissorClip ends the clip that beginScissorClip starts.
 */
#include "Toolbox.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCArray.h"
#include "CCClipping.h"
#include "CCDirector.h"
#include "CCNode.h"
#include "MVAlertLayer.h"
#include "PlatformBridge.h"

using namespace engine;

// The fade and the scale share one duration and run side by side. The selector is used only when a
// target is given.
CCSequence* createFadeScaleAction(float delay, float duration, float scale, CCObject* target, SEL_CallFunc selector) {
    CCSpawn* appear = CCSpawn::createWithTwoActions(CCEaseExponentialIn::create(CCFadeIn::create(duration)),
                                                    CCEaseExponentialIn::create(CCScaleTo::create(duration, scale)));
    CCSequence* sequence = CCSequence::createWithTwoActions(CCDelayTime::create(delay), appear);
    if (target) sequence = CCSequence::createWithTwoActions(sequence, CCCallFunc::create(target, selector));
    return sequence;
}

CCSequence* createFadeScaleDelayAction(float delay, float duration, float scale, CCFiniteTimeAction* callAction,
                                       float pause) {
    // The whole sequence lasts delay + duration + pause; then callAction runs.
    CCSequence* appear = createFadeScaleAction(delay, duration, scale, nullptr, nullptr);
    return CCSequence::createWithTwoActions(CCSequence::createWithTwoActions(appear, CCDelayTime::create(pause)),
                                            callAction);
}

namespace {

// A node 100 wide at scale 0.5 counts as 50.
float scaledWidth(CCNode* node) { return node->getContentSize().width * node->getScaleX(); }

}  // namespace

void alignItemsHorizontally(CCArray* nodes, float gap, const CCPoint& offset) {
    if (!nodes || nodes->count() == 0) return;
    const unsigned int count = nodes->count();
    // Starting at -gap gives n widths only n-1 gaps. For widths 40 and 60 with gap 10, the total
    // is 110, x starts at -55, and the centres land at -35 and 25.
    float total = -gap;
    for (unsigned int i = 0; i < count; ++i) {
        CCNode* node = static_cast<CCNode*>(nodes->objectAtIndex(i));
        // A NULL entry ends both loops, so only the nodes before it are measured and placed.
        if (!node) break;
        total += gap + scaledWidth(node);
    }
    float x = -total / 2;
    for (unsigned int i = 0; i < count; ++i) {
        CCNode* node = static_cast<CCNode*>(nodes->objectAtIndex(i));
        if (!node) break;
        const float width = scaledWidth(node);
        node->setPosition(CCPoint(x + width / 2 + offset.x, offset.y));
        x += gap + width;
    }
}

bool checkNetworkWithAlert() {
    if (isNetworkAvailable()) return true;
    // The alert appears only if it could be created; the result is false either way.
    if (MVAlertLayer* alert = MVAlertLayer::create(nullptr, "Error", "No Internet Connection.", "OK", nullptr))
        alert->show();
    return false;
}

// Returns true unconditionally.
bool isIOSPlatform() { return true; }

void beginScissorClip(CCNode* node, const CCRect& rect, CCNode* layer) {
    if (!node || !node->isVisible()) return;
    // With no layer and no parent, the rect origin is used without conversion.
    if (!layer) layer = node->getParent();
    // The size is in design points; the screen factor brings it to world points.
    const float k = CCDirector::sharedDirector()->getScreenScaleFactor();
    const CCPoint world = layer ? layer->convertToWorldSpace(rect.origin) : rect.origin;
    // Only the origin is converted to world space. The size is only scaled, so 100 x 50 with a
    // factor of 2 clips 200 x 100.
    ccBeginClip(CCRect(world.x, world.y, rect.size.width * k, rect.size.height * k));
}

void endScissorClip() { ccEndClip(); }
