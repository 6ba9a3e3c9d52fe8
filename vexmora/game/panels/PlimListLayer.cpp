/*
 * Builds a framed list panel. create runs init and autoreleases the result, or deletes it and
 * returns null on failure. init makes a brown colour layer of 300 by 280 points times the iPad
 * factor, adds the edge sprites and a titled tab around it, and puts the list inside.
 */
#include "PlimListLayer.h"

#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCSprite.h"
#include "PlimListView.h"

using namespace engine;

PlimListLayer* PlimListLayer::create(PlimListView* list, const char* title) {
    PlimListLayer* layer = new PlimListLayer();
    if (!layer->init(list, title)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PlimListLayer::init(PlimListView* list, const char* title) {
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    if (!initWithColor(ccColor4B{161, 88, 44, 255}, 300 * f, 280 * f)) return false;
    auto addFrame = [this](const char* frame, const CCPoint& at, int z) {
        CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame);
        // A missing sprite frame skips that piece and hands null back to the caller.
        if (!sprite) return sprite;
        sprite->setPosition(at);
        addChild(sprite, z);
        return sprite;
    };
    addFrame("blueBottomBar_001.png", CCPoint(150 * f, -10 * f), 10);
    if (CCSprite* top = addFrame("highscore_hr_top_001.png", CCPoint(150 * f, 280 * f), 10))
        top->setAnchorPoint(CCPoint(0.5f, 1));
    if (CCSprite* left = addFrame("highscore_hr_side_001.png", CCPoint(0, 0), 9)) {
        left->setAnchorPoint(CCPoint(0, 0));
        // Stretches the side edge to the panel height: at factor 1, a 140-point image gets scale
        // 2. The right edge reuses this scale and is added only together with the left one.
        const float scaleY = 280 * f / left->getContentSize().height;
        left->setScaleY(scaleY);
        if (CCSprite* right = addFrame("highscore_hr_side_001.png", CCPoint(300 * f, 0), 9)) {
            right->setAnchorPoint(CCPoint(1, 0));
            right->setScaleY(scaleY);
            right->setFlipX(true);
        }
    }
    // The tab's centre sits 13 points times the factor above the top edge.
    const CCPoint tabAt(150 * f, 280 * f + 13 * f);
    addFrame("fullTabBG_001.png", tabAt, 0);
    if (CCLabelBMFont* label = CCLabelBMFont::create(title ? title : "", "goldFont.fnt", kCCLabelAutomaticWidth, 0)) {
        label->setPosition(CCPoint(tabAt.x, tabAt.y - 1 * f));
        addChild(label, 0);
    }
    // z 6 puts the list over the background and the tab but under the edges at z 9 and 10.
    if (list) addChild(list, 6);
    return true;
}
