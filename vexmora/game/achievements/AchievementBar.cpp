/*
 * Builds one achievement banner and plays it. init lays out a panel, an icon and the title and
 * description texts inside a transparent, window-wide container layer, and centres icon and texts
 * as one group. show() attaches the banner to a scene and runs a sequence on the container: move
 * down by the bar height, wait, move back up, then call displayFinished. displayFinished runs the
 * handler installed by whoever queued the banner. With no scene to show on, the handler runs at
 * once.
 */
#include "AchievementBar.h"

#include <algorithm>

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCLayerColor.h"
#include "CCScale9Sprite.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "TextArea.h"
#include "platform/Log.h"

using namespace engine;
using engine::extension::CCScale9Sprite;

// A failed init deletes the object and yields null. A successful one hands it to the autorelease
// pool, so a caller that keeps the banner must retain it.
AchievementBar* AchievementBar::create(const char* title, const char* description, const char* icon) {
    AchievementBar* bar = new AchievementBar();
    if (!bar->init(title, description, icon)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

// A named frame is used only when the sprite frame cache already holds it. An empty name skips the
// lookup without logging.
CCSprite* AchievementBar::makeIcon(const char* icon) {
    if (icon && *icon) {
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(icon))
            return CCSprite::createWithSpriteFrameName(icon);
        platform::logLine(std::string("Achievement banner: no frame ") + icon + ", default icon shown");
    }
    // This fallback can itself be null if the texture fails to load, which is why callers test
    // m_pIcon before using it.
    CCSprite* sprite = CCSprite::create("gk-icon.png");
    if (sprite) sprite->setScale(1.2f);
    return sprite;
}

bool AchievementBar::init(const char* title, const char* description, const char* icon) {
    m_title = title ? title : "";
    CCDirector* director = CCDirector::sharedDirector();
    // f multiplies every layout constant. For example, f = 2 gives a 600 by 160 panel whose centre
    // is 80 above the container's origin.
    const float f = director->getIPadScaleFactor();
    const float w = director->getWinSize().width;

    // The zero height and zero alpha make the container only a moving frame. Its position is the
    // one thing the slide animates.
    m_pContainer = CCLayerColor::create(ccColor4B{0, 0, 0, 0}, w, 0);
    if (!m_pContainer) return false;
    addChild(m_pContainer);
    // Just above the play area, so on a taller screen it drops from the play area's edge.
    m_pContainer->setPosition(CCPoint(0, director->getScreenTop() + 2 * f));
    // The slide distance is 84·f, the 80·f panel plus a 4·f margin. With f = 1 the banner moves 84
    // points down and back.
    m_fBarHeight = 80 * f + 4 * f;

    // If the panel cannot be created, the banner still shows its icon and texts without a backing.
    if (CCScale9Sprite* panel = CCScale9Sprite::create("square03_001.png", CCRect(0, 0, 80 * f, 80 * f))) {
        panel->setContentSize(CCSize(300 * f, 80 * f));
        panel->setPosition(CCPoint(w / 2, 40 * f));
        m_pContainer->addChild(panel, 1);
    }
    m_pIcon = makeIcon(icon);
    if (m_pIcon) m_pContainer->addChild(m_pIcon, 3);

    CCNode* text = CCNode::create();
    m_pContainer->addChild(text, 2);
    CCLabelBMFont* label = CCLabelBMFont::create(m_title.c_str(), "goldFont.fnt");
    TextArea* area = TextArea::create(description ? description : "", 200 * f, 0, CCPoint(0, 1), "chatFont.fnt");
    float titleWidth = 0, titleHeight = 0, areaHeight = 0, areaWidth = 0;
    if (label) {
        text->addChild(label);
        label->setAnchorPoint(CCPoint(0, 0.5f));
        const CCSize size = label->getContentSize();
        // A title wider than 200·f shrinks to fit 200·f; any other title gets 0.7, and the min
        // caps both cases at 0.7. For example, with f = 1, a 400-wide title scales to 0.5 (200
        // wide), and a 250-wide one gives 0.8, capped to 0.7 (175 wide).
        float scale = size.width > 200 * f ? 200 * f / size.width : 0.7f;
        label->setScale(std::min(scale, 0.7f));
        titleWidth = size.width * label->getScale();
        // The title height is kept unscaled and is used below to offset both texts.
        titleHeight = size.height;
    }
    if (area) {
        text->addChild(area);
        area->setAnchorPoint(CCPoint(0, 0.5f));
        // This is a provisional spot; the description is placed again once the title height is
        // known.
        area->setPosition(CCPoint(0, 5 * f));
        area->setLineSpace(16 * f);
        areaHeight = area->getContentSize().height;
        areaWidth = static_cast<float>(area->getTextWidth());
    }
    // Both texts are positioned relative to the text node. The title sits half of (description
    // height + 17·f) above it, and the description sits 15·f minus half the title height.
    if (label) label->setPosition(CCPoint(0, (areaHeight + 17 * f) / 2));
    if (area) area->setPosition(CCPoint(1 * f, 15 * f - titleHeight / 2));

    // Icon and texts are centred together by the wider of title and description.
    const float iconWidth = m_pIcon ? m_pIcon->getContentSize().width * m_pIcon->getScale() : 0;
    const float textWidth = std::max(titleWidth, areaWidth);
    // The group width is taken as 30·f + iconWidth/2 + textWidth + 5 and centred on w/2, then
    // moved right by iconWidth/2 to reach the icon's centre. For example, w = 480, f = 1,
    // iconWidth = 60 and textWidth = 200 give a group width of 265, a left edge of 107.5, an icon
    // at 137.5 and texts at 167.5.
    const float iconX = w / 2 - (30 * f + iconWidth / 2 + textWidth + 5) / 2 + iconWidth / 2;
    if (m_pIcon) m_pIcon->setPosition(CCPoint(iconX, 40 * f));
    // The texts start 30·f right of the icon centre, at the panel's vertical centre of 40·f.
    text->setPosition(CCPoint(iconX + 30 * f, 40 * f));
    return true;
}

void AchievementBar::show() {
    // A target scene set by the notifier wins over whatever the director is running.
    CCNode* scene = m_pTargetScene ? m_pTargetScene : CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        platform::logLine("Achievement banner: no scene to show \"" + m_title + "\" on");
        // Reporting completion without ever being shown keeps the queue moving.
        displayFinished();
        return;
    }
    scene->addChild(this, kZOrder);
    // drop and rise cover the same distance in opposite directions. The whole sequence lasts 1.0 +
    // 1.5 + 1.0 = 3.5 seconds.
    CCActionInterval* drop = CCEaseInOut::create(CCMoveBy::create(kSlideTime, CCPoint(0, -m_fBarHeight)), kEaseRate);
    CCActionInterval* rise = CCEaseInOut::create(CCMoveBy::create(kSlideTime, CCPoint(0, m_fBarHeight)), kEaseRate);
    // The sequence runs on the container, not on the banner, so the banner node itself stays where
    // the scene put it.
    m_pContainer->runAction(
        CCSequence::create(drop, CCDelayTime::create(kHoldTime), rise,
                           CCCallFunc::create(this, callfunc_selector(AchievementBar::displayFinished)), nullptr));
}

void AchievementBar::displayFinished() {
    // With no handler installed, finishing does nothing.
    if (m_finished) m_finished();
}
