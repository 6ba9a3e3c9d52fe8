/*
 * Queues achievement banners and shows them one at a time. notifyAchievement builds a banner whose
 * finished handler calls back into the singleton. showNextAchievement moves the queue's head into
 * m_pActiveBar, retains it, plays the chime and shows the banner. achievementDisplayFinished
 * detaches and releases the banner, then starts the next one. gBannersInRow counts the banners
 * shown since the queue was last found empty, and it raises the chime's pitch.
 */
#include "AchievementNotifier.h"

#include "AchievementBar.h"
#include "CCArray.h"
#include "GameSoundManager.h"

using engine::CCArray;
using engine::CCNode;

namespace {

AchievementNotifier* gSharedState = nullptr;
// Kept at file scope, so purgeSharedState can reset it together with the singleton.
int gBannersInRow = 0;

const char* const kChimeFile = "getAch001.caf";

}  // namespace

AchievementNotifier* AchievementNotifier::sharedState() {
    if (!gSharedState) {
        gSharedState = new AchievementNotifier();
        gSharedState->init();
    }
    return gSharedState;
}

void AchievementNotifier::purgeSharedState() {
    if (gSharedState) gSharedState->release();
    gSharedState = nullptr;
    // The reset makes a new notifier start its chimes at base pitch.
    gBannersInRow = 0;
}

AchievementNotifier::~AchievementNotifier() {
    if (m_pActiveBar) {
        m_pActiveBar->removeFromParentAndCleanup(true);
        m_pActiveBar->release();
    }
    if (m_pQueue) m_pQueue->release();
    if (gSharedState == this) gSharedState = nullptr;
}

bool AchievementNotifier::init() {
    m_pQueue = new CCArray();
    return true;
}

int AchievementNotifier::getBannersInRow() { return gBannersInRow; }

unsigned int AchievementNotifier::getQueuedCount() const { return m_pQueue->count(); }

void AchievementNotifier::notifyAchievement(const char* title, const char* description, const char* icon) {
    AchievementBar* bar = AchievementBar::create(title, description, icon);
    if (!bar) return;
    // The handler looks the singleton up at call time instead of capturing this.
    bar->setFinishedHandler([] { AchievementNotifier::sharedState()->achievementDisplayFinished(); });
    m_pQueue->addObject(bar);
    // A banner is started only when none is active. Otherwise it waits until
    // achievementDisplayFinished pulls it from the queue.
    if (!m_pActiveBar) showNextAchievement();
}

void AchievementNotifier::showNextAchievement() {
    if (m_pQueue->count() == 0) {
        gBannersInRow = 0;
        return;
    }
    // The pitch is 1 + 0.05 × the banners already in the row: 1.0 for the first, 1.05 for the
    // second and 1.10 for the third.
    GameSoundManager::sharedManager()->playEffect(kChimeFile, 1.0f + kChimePitchStep * gBannersInRow, 0.0f, kChimeGain);
    ++gBannersInRow;

    m_pActiveBar = static_cast<AchievementBar*>(m_pQueue->objectAtIndex(0));
    // The retain comes before the removal from the queue, which drops the queue's reference.
    m_pActiveBar->retain();
    m_pQueue->removeObjectAtIndex(0);
    if (m_pCurrentScene) m_pActiveBar->setTargetScene(m_pCurrentScene);
    m_pActiveBar->show();
}

void AchievementNotifier::achievementDisplayFinished() {
    AchievementBar* finished = m_pActiveBar;
    // Clearing the pointer before the release means no pointer to a released banner is ever held,
    // even while the next banner starts.
    m_pActiveBar = nullptr;
    if (finished) {
        finished->removeFromParentAndCleanup(true);
        finished->release();
    }
    showNextAchievement();
}

void AchievementNotifier::willSwitchToScene(CCNode* scene) {
    m_pCurrentScene = scene;
    // The scene is recorded even when nothing moves, so the next banner targets it.
    if (!m_pActiveBar || !scene || m_pActiveBar->getParent() == scene) return;
    // The extra retain keeps the banner alive between leaving the old parent and joining the new
    // one.
    m_pActiveBar->retain();
    // Without cleanup, so the banner's slide carries on in the new scene.
    m_pActiveBar->removeFromParentAndCleanup(false);
    scene->addChild(m_pActiveBar, AchievementBar::kZOrder);
    m_pActiveBar->setTargetScene(scene);
    m_pActiveBar->release();
}
