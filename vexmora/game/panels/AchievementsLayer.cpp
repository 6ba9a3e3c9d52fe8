/*
 * Builds the achievements panel: customSetup wraps the manager's sorted achievement array in a
 * type-4 CustomListView, puts it in a titled PlimListLayer and centres that in the window.
 */
#include "AchievementsLayer.h"

#include "AchievementManager.h"
#include "CCDirector.h"
#include "CustomListView.h"
#include "PlimListLayer.h"

using namespace engine;

AchievementsLayer* AchievementsLayer::create() { return createPanel<AchievementsLayer>("AchievementsLayer"); }

void AchievementsLayer::customSetup() {
    CCDirector* director = CCDirector::sharedDirector();
    const float f = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();
    CustomListView* list = CustomListView::create(AchievementManager::sharedState()->getAllAchievementsSorted(),
                                                  280 * f, 300 * f, 0, CustomListView::kListTypeAchievements);
    PlimListLayer* panel = PlimListLayer::create(list, "Achievements");
    // If the panel cannot be created, nothing is added to the internal layer.
    if (!panel) return;
    // Centres a 300*f by 280*f panel: a 480x320 window with f=1 places it at (90, 20).
    panel->setPosition(CCPoint((win.width - 300 * f) / 2, (win.height - 280 * f) / 2));
    getInternalLayer()->addChild(panel);
}
