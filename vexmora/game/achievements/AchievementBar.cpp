#include "AchievementBar.h"

#include "AchievementNotifier.h"
#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCScene.h"
#include "platform/Log.h"

using namespace engine;

AchievementBar* AchievementBar::create(const char* title, const char* description, const char* icon) {
    AchievementBar* bar = new AchievementBar();
    if (!bar->init(title, description, icon)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool AchievementBar::init(const char* title, const char* description, const char* icon) {
    m_title = title ? title : "";
    m_description = description ? description : "";
    m_icon = icon ? icon : "";
    m_pStrip = CCNode::create();
    m_pStrip->setContentSize(CCSize(kDefaultWidth, kHeight));
    addChild(m_pStrip);
    return true;
}

void AchievementBar::show() {
    CCNode* scene = m_pTargetScene ? m_pTargetScene : CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        platform::logLine("Achievement banner: no scene to show \"" + m_title + "\" on");
        AchievementNotifier::sharedState()->achievementDisplayFinished();
        return;
    }
    CCSize sceneSize = scene->getContentSize();
    if (sceneSize.width > 0) m_pStrip->setContentSize(CCSize(sceneSize.width, kHeight));
    // The strip waits just above the top edge and slides into view.
    m_pStrip->setPosition(0.0f, sceneSize.height);
    scene->addChild(this, kZOrder);

    CCActionInterval* down = CCEaseInOut::create(CCMoveBy::create(kSlideTime, CCPoint(0, -kHeight)), kEaseRate);
    CCActionInterval* up = CCEaseInOut::create(CCMoveBy::create(kSlideTime, CCPoint(0, kHeight)), kEaseRate);
    m_pStrip->runAction(CCSequence::create(down, CCDelayTime::create(kHoldTime), up,
                                           CCCallFunc::create(this, callfunc_selector(AchievementBar::displayFinished)),
                                           nullptr));
}

void AchievementBar::displayFinished() { AchievementNotifier::sharedState()->achievementDisplayFinished(); }
