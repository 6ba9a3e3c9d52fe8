/*
 * Shows a dimmed full-window backdrop with a panel, a coloured "<title> Cleared!" label and a
 * picture, all placed on an inner layer. init builds the pieces and starts showLayer right away:
 * the inner layer springs up from a tenth of its size while the backdrop fades in. hideLayer runs
 * the reverse and removes the whole layer from its parent once the shrink has finished.
 */
#include "AreaClearedLayer.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"

using namespace engine;

AreaClearedLayer* AreaClearedLayer::create(const ccColor3B& color, const std::string& title) {
    AreaClearedLayer* layer = new AreaClearedLayer();
    if (layer->init(color, title)) {
        layer->autorelease();
        return layer;
    }
    // A failed init frees the object here, so callers only ever get an autoreleased layer or null.
    delete layer;
    return nullptr;
}

bool AreaClearedLayer::init(const ccColor3B& color, const std::string& title) {
    // The backdrop is black at alpha 175 of 255, which is the same value showLayer fades back up
    // to.
    if (!CCLayerColor::initWithColor(ccColor4B{0, 0, 0, 175})) return false;
    // Kept apart from the backdrop so the pop animations scale the panel and text while the
    // dimming covers the window at full size.
    innerLayer = CCLayer::create();
    if (!innerLayer) return false;
    addChild(innerLayer);
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float s = director->getIPadScaleFactor();
    const CCPoint panelAt(win.width / 2, win.height / 2 + 60 * s);
    if (auto* panel = extension::CCScale9Sprite::create("finishBg_001.png", CCRect(0, 0, 90 * s, 90 * s))) {
        panel->setContentSize(CCSize(245 * s, 220 * s));
        panel->setPosition(panelAt);
        innerLayer->addChild(panel, -1);
    }
    const std::string text = title + " Cleared!";
    if (CCLabelBMFont* label = CCLabelBMFont::create(text.c_str(), "vx1Font.fnt")) {
        // Places the label 80 points (times s) above the panel's centre, from (220 / 2 − 30), near
        // the panel's top edge.
        label->setPosition(CCPoint(panelAt.x, panelAt.y + (220 / 2 - 30) * s));
        label->setColor(color);
        const float width = label->getContentSize().width;
        // A label wider than 210s shrinks to exactly that width; for example, with s = 1 a
        // 300-point label gets a scale of 0.7. Any narrower label is shown at 0.8.
        label->setScale(width > 210 * s ? 210 * s / width : 0.8f);
        innerLayer->addChild(label);
    }
    if (CCSprite* picture = CCSprite::createWithSpriteFrameName("areaComplete.png")) {
        picture->setPosition(CCPoint(win.width / 2, panelAt.y - 20 * s));
        picture->setScale(1.2f);
        innerLayer->addChild(picture, 1);
    }
    showLayer();
    return true;
}

void AreaClearedLayer::showLayer() {
    innerLayer->setScale(0.1f);
    innerLayer->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f), 0.6f));
    setOpacity(0);
    runAction(CCFadeTo::create(0.14f, 175));
}

void AreaClearedLayer::hideLayer() {
    // The callback targets the layer itself, so the backdrop goes along with the inner layer after
    // the 0.3 s shrink.
    innerLayer->runAction(
        CCSequence::createWithTwoActions(CCEaseExponentialIn::create(CCScaleTo::create(0.3f, 0.1f)),
                                         CCCallFunc::create(this, callfunc_selector(CCNode::removeFromParent))));
    // The 0.2 s fade runs in parallel and finishes before the removal at 0.3 s.
    runAction(CCFadeTo::create(0.2f, 0));
}
