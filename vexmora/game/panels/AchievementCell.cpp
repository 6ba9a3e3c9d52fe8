/*
 * Builds and draws one row of the achievements list. loadFromDictionary clears the content layer
 * and asks the shared AchievementManager whether the entry's identifier is earned and how far
 * along it is. It then adds the icon (dimmed when not earned), a node holding the title and
 * description beside the icon and, for partial progress, a percent label. Every size and position
 * is multiplied by the director's iPad scale factor. draw adds a separator line at the row's top
 * edge.
 */
#include "AchievementCell.h"

#include <algorithm>

#include "AchievementManager.h"
#include "CCDictionary.h"
#include "CCDirector.h"
#include "CCDrawingPrimitives.h"
#include "CCLabelBMFont.h"
#include "CCLayerColor.h"
#include "CCSprite.h"
#include "CCString.h"
#include "TextArea.h"
#include "ccGLStateCache.h"

#include <GLES2/gl2.h>

using namespace engine;

namespace {

float iPadFactor() { return CCDirector::sharedDirector()->getIPadScaleFactor(); }

// A missing key or a non-string value gives an empty string.
std::string textForKey(CCDictionary* entry, const char* key) {
    CCString* value = dynamic_cast<CCString*>(entry->objectForKey(key));
    return value ? value->m_sString : std::string();
}

}  // namespace

AchievementCell::AchievementCell(const char* reuseIdentifier, float width, float height)
    : CCTableViewCell(reuseIdentifier, width, height) {
    // The row colours must show, so the background is opaque here.
    m_pBackground->setOpacity(255);
}

void AchievementCell::updateBGColor(int index) {
    // Odd indices get 194,114,62 and even indices get 161,88,44.
    m_pBackground->setColor(index % 2 ? ccColor3B{194, 114, 62} : ccColor3B{161, 88, 44});
}

void AchievementCell::loadFromDictionary(CCDictionary* entry) {
    // Cells are reused, so the previous entry's children are removed first; a null entry leaves
    // the row empty.
    m_pContentLayer->removeAllChildrenWithCleanup(true);
    if (!entry) return;
    const float f = iPadFactor();
    const std::string id = textForKey(entry, "identifier");
    AchievementManager* achievements = AchievementManager::sharedState();
    const bool earned = achievements->isAchievementEarned(id);

    const CCPoint iconAt(35 * f, 40 * f);
    if (CCSprite* icon = CCSprite::create("gk-icon.png")) {
        icon->setPosition(iconAt);
        icon->setScale(1.2f);
        if (!earned) {
            icon->setColor(ccColor3B{75, 75, 75});
            icon->setOpacity(100);
        }
        m_pContentLayer->addChild(icon);
    }

    CCNode* text = CCNode::create();
    text->setPosition(CCPoint(iconAt.x + 32 * f, iconAt.y));
    m_pContentLayer->addChild(text);
    float titleHeight = 0, areaHeight = 0;
    CCLabelBMFont* title = CCLabelBMFont::create(textForKey(entry, "title").c_str(), "goldFont.fnt");
    if (title) {
        text->addChild(title);
        title->setAnchorPoint(CCPoint(0, 0.5f));
        const float width = title->getContentSize().width;
        // The scale never exceeds 0.7, and it only shrinks further for titles wider than about
        // 286*f: with f=1, a width of 250 gives min(0.8, 0.7) = 0.7, and a width of 400 gives 0.5.
        title->setScale(std::min(width > 200 * f ? 200 * f / width : 0.7f, 0.7f));
        titleHeight = title->getContentSize().height;
    }
    TextArea* area = TextArea::create(" ", 190 * f, 0, CCPoint(0, 1), "chatFont.fnt");
    if (area) {
        text->addChild(area);
        area->setAnchorPoint(CCPoint(0, 0.5f));
        area->setPosition(CCPoint(0, 5 * f));
        area->setLineSpace(16 * f);
        // The text is set before the height is read, because the vertical layout below depends on
        // how many lines the chosen description needs.
        area->setString(textForKey(entry, earned ? "achievedDescription" : "unachievedDescription"));
        areaHeight = area->getContentSize().height;
        area->setPosition(CCPoint(0, 17 * f - titleHeight / 2));
    }
    // Title and description stacked around the row's middle line.
    if (title) title->setPosition(CCPoint(0, (titleHeight + areaHeight + 17 * f) / 2 - titleHeight / 2 + 2 * f));

    const int percent = achievements->percentForAchievement(id);
    // Shown only for strictly partial progress on an unearned achievement; 0 and 100 show no
    // label.
    if (percent != 0 && percent != 100 && !earned) {
        CCString* shown = CCString::createWithFormat("%i%%", percent);
        if (CCLabelBMFont* label = CCLabelBMFont::create(shown->getCString(), "goldFont.fnt")) {
            label->setPosition(CCPoint(iconAt.x + 2 * f, iconAt.y - 3 * f));
            label->setScale(0.6f);
            // Z order 10 keeps the label above the icon it overlaps.
            m_pContentLayer->addChild(label, 10);
        }
    }
}

void AchievementCell::draw() {
    const float f = iPadFactor();
    ccLineWidth(2 * f);
    ccDrawColor4B(255, 179, 112, 255);
    // The line lies at y = 80*f, the row height, and spans a fixed 300*f rather than the cell
    // width.
    ccDrawLine(CCPoint(1, 80 * f), CCPoint(300 * f - 1, 80 * f));
    // Restores width 1 so later drawing is not done at 2*f.
    ccLineWidth(1);
}
