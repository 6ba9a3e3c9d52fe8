#pragma once
// Small helpers the screens share: appear animations, a row layout, the network check that
// tells the player when the internet is unreachable, and scissor clipping to a rectangle.
#include "CCGeometry.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"

namespace engine {
class CCArray;
class CCFiniteTimeAction;
class CCNode;
class CCSequence;
}  // namespace engine

// Delay, then fade in while scaling to `scale` (both easing in); then the call when a target is given.
engine::CCSequence* createFadeScaleAction(float delay, float duration, float scale, engine::CCObject* target,
                                          engine::SEL_CallFunc selector);
// The fade-scale, a pause, then callAction.
engine::CCSequence* createFadeScaleDelayAction(float delay, float duration, float scale,
                                               engine::CCFiniteTimeAction* callAction, float pause);
// One row centred on x = 0 with `gap` between scaled widths, each node then shifted by offset.
void alignItemsHorizontally(engine::CCArray* nodes, float gap, const engine::CCPoint& offset);
// True when the internet is reachable; otherwise shows the "No Internet Connection." alert.
bool checkNetworkWithAlert();
bool isIOSPlatform();
// Clips drawing to rect, given in the space of layer (the node's parent when layer is NULL).
// Nothing happens while the node is invisible.
void beginScissorClip(engine::CCNode* node, const engine::CCRect& rect, engine::CCNode* layer);
void endScissorClip();
