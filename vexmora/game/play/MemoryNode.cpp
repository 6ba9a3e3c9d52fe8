/*
 * A cell is a square sprite with a child light sprite that stays hidden while the cell is dark.
 * lit holds the logical state, while actions animate the light. Colour IDs are clamped to 1..8 and
 * name the light and digit frames by number. turnOnDelayed marks the cell lit at once and runs a
 * tagged delayed turnOn on the node itself, which turnOff cancels by that tag. Marks from a check
 * are extra child sprites that animateMark pops in, shrinks out and removes.
 */
#include "MemoryNode.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCLog.h"
#include "CCSpriteFrameCache.h"
#include "PlayContext.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Tag of the pending delayed turn-on, so a turn-off can cancel it.
constexpr int kDelayedTurnOnTag = 0x4c4f4e;

std::string frameName(const char* format, int number) {
    char name[32];
    // For example, "light_%02d_001.png" with 3 gives "light_03_001.png". A name longer than the
    // 32-byte buffer is cut short.
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

// The light's turn-off timing, stretched by factor: fade late, shrink with ease-in.
CCFiniteTimeAction* shrinkOut(float factor) {
    // With a factor of 1, the fade starts at 0.09 s and lasts 0.03 s, and the shrink to 0.1 takes
    // 0.12 s, so both end at 0.12 s. The factor scales every time.
    CCFiniteTimeAction* fade =
        CCSequence::createWithTwoActions(CCDelayTime::create(0.09f * factor), CCFadeOut::create(0.03f * factor));
    CCFiniteTimeAction* shrink = CCEaseIn::create(CCScaleTo::create(0.12f * factor, 0.1f), 2.0f);
    return CCSpawn::createWithTwoActions(fade, shrink);
}

}  // namespace

MemoryNode* MemoryNode::create(bool checker, int colorID) {
    auto* node = new MemoryNode();
    if (!node->init(checker, colorID)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool MemoryNode::init(bool checker, int color) {
    const std::string square = frameName("square_%02d_001.png", checker ? 2 : 1);
    if (!initWithSpriteFrameName(square.c_str())) {
        CCLog("MemoryNode: missing frame %s", square.c_str());
        return false;
    }
    // Clamping happens before the frame lookup, so a colour of 10 uses the light_08 frame.
    colorID = clampColor(color);
    light = CCSprite::createWithSpriteFrameName(lightFrameName(colorID).c_str());
    if (!light) {
        CCLog("MemoryNode: missing frame %s", lightFrameName(colorID).c_str());
        return false;
    }
    addChild(light, 1);
    light->setPosition(centre());
    // The digit is made only when colour-blind digits are on while the cell is being built.
    updateNumberOverlay(colorID);
    // Every cell starts dark, whatever its colour.
    lit = false;
    light->setVisible(false);
    return true;
}

int MemoryNode::clampColor(int color) { return std::clamp(color, kMinColor, kMaxColor); }

std::string MemoryNode::lightFrameName(int color) { return frameName("light_%02d_001.png", clampColor(color)); }

std::string MemoryNode::digitFrameName(int color) { return frameName("vx_num_%02d_001.png", clampColor(color)); }

CCPoint MemoryNode::centre() {
    const CCSize size = getContentSize();
    return CCPoint(size.width / 2, size.height / 2);
}

void MemoryNode::updateNumberOverlay(int color) {
    // With digits off, an overlay made earlier is left exactly as it is.
    if (!PlayContext::colorBlindActive()) return;
    const std::string name = digitFrameName(color);
    // An existing overlay only swaps its frame. If the frame is missing, the old digit stays.
    if (numberOverlay) {
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()))
            numberOverlay->setDisplayFrame(frame);
        return;
    }
    numberOverlay = CCSprite::createWithSpriteFrameName(name.c_str());
    if (!numberOverlay) return;
    // As a child of the light, the digit shows, hides and scales along with it.
    light->addChild(numberOverlay);
    const CCSize lightSize = light->getContentSize();
    numberOverlay->setPosition(CCPoint(lightSize.width / 2, lightSize.height / 2));
}

void MemoryNode::changeColor(int color) {
    const int clamped = clampColor(color);
    // A missing frame leaves the old image, but colorID still changes.
    if (CCSpriteFrame* frame =
            CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(lightFrameName(clamped).c_str()))
        light->setDisplayFrame(frame);
    colorID = clamped;
    updateNumberOverlay(clamped);
}

void MemoryNode::turnOn() {
    light->setVisible(true);
    lit = true;
    // Stopping first cancels a running turn-off, whose hideLight call would otherwise hide the
    // light again. The light then starts at scale 0.1 and fully transparent.
    light->stopAllActions();
    light->setScale(0.1f);
    light->setOpacity(0);
    // The light fades in over 0.15 s while its scale eases out to 1 over 0.3 s.
    light->runAction(CCSpawn::createWithTwoActions(CCFadeIn::create(0.15f),
                                                   CCEaseExponentialOut::create(CCScaleTo::create(0.3f, 1.0f))));
}

void MemoryNode::turnOff() {
    // The cell counts as dark at once, even while the light is still shrinking.
    lit = false;
    // A light still waiting to pop in must not come on after the cell went dark.
    stopActionByTag(kDelayedTurnOnTag);
    light->stopAllActions();
    // hideLight runs only at the end of the shrink. A turnOn before then stops this sequence, so
    // the light stays visible.
    light->runAction(CCSequence::createWithTwoActions(
        shrinkOut(1.0f), CCCallFunc::create(this, callfunc_selector(MemoryNode::hideLight))));
}

void MemoryNode::toggleLight() {
    if (lit)
        turnOff();
    else
        turnOn();
}

void MemoryNode::turnOnDelayed(float delay) {
    lit = true;
    // A second call replaces the first pending turn-on instead of adding another.
    stopActionByTag(kDelayedTurnOnTag);
    CCAction* action = CCSequence::createWithTwoActions(
        CCDelayTime::create(delay), CCCallFunc::create(this, callfunc_selector(MemoryNode::turnOn)));
    action->setTag(kDelayedTurnOnTag);
    // This runs on the node, not on the light, so the light's stopAllActions in turnOff leaves it
    // alone and only the tag can cancel it.
    runAction(action);
}

void MemoryNode::hideLight() { light->setVisible(false); }

void MemoryNode::addMarkFrame(const char* name, float duration) {
    CCSprite* mark = CCSprite::createWithSpriteFrameName(name);
    if (!mark) return;
    // z 10 puts the mark above the light, which is at z 1. A missing frame shows nothing.
    addChild(mark, 10);
    mark->setPosition(centre());
    animateMark(mark, duration);
}

void MemoryNode::showWrongMark(float duration) { addMarkFrame("redCircle_001.png", duration); }

void MemoryNode::showMissingMark(float duration) { addMarkFrame("greenCircle_001.png", duration); }

void MemoryNode::showCorrectColor(int color, float duration) {
    const int clamped = clampColor(color);
    CCSprite* expected = CCSprite::createWithSpriteFrameName(lightFrameName(clamped).c_str());
    if (expected) {
        // The digit appears only while colour-blind digits are on.
        if (PlayContext::colorBlindActive()) {
            if (CCSprite* digit = CCSprite::createWithSpriteFrameName(digitFrameName(clamped).c_str())) {
                expected->addChild(digit, 10);
                const CCSize size = expected->getContentSize();
                digit->setPosition(CCPoint(size.width / 2, size.height / 2));
            }
        }
        addChild(expected, 10);
        expected->setPosition(centre());
        animateMark(expected, duration);
    }
    // The green mark is shown even when the expected light's frame is missing.
    showMissingMark(duration);
}

void MemoryNode::animateMark(CCSprite* mark, float d) {
    mark->setOpacity(0);
    mark->setScale(0.0f);
    mark->stopAllActions();
    // For d = 0.5 the pop-in is 0.15 s and the fade 0.075 s. Any d above 1 uses 0.3 s.
    const float popIn = d > 1.0f ? 0.3f : 0.3f * d;
    CCFiniteTimeAction* appear = CCSpawn::createWithTwoActions(
        CCFadeIn::create(popIn / 2), CCEaseElasticOut::create(CCScaleTo::create(popIn, 1.0f), 0.5f));
    // For d = 2 the mark takes 0.3 s to appear, holds for 1 s, shrinks for 0.24 s and is then
    // removed from its parent.
    mark->runAction(CCSequence::create(appear, CCDelayTime::create(d / 2), shrinkOut(d),
                                       CCCallFunc::create(mark, callfunc_selector(CCNode::removeFromParent)), nullptr));
}
