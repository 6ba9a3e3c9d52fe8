/*
 * Holds the player's achievement state. Descriptions are read once from a plist in the bundle into
 * a retained dictionary of per-achievement dictionaries. Reported percents are kept as CCString
 * values keyed by id. reportAchievementWithID stores a report only when it raises the stored
 * percent, forwards it through reportGameCenterAchievement, and asks the notifier for a banner
 * once 100 is reached. The singleton retains both dictionaries and releases them in its
 * destructor.
 */
#include "AchievementManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <vector>

#include "AchievementNotifier.h"
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCString.h"
#include "PlatformBridge.h"
#include "GameFolders.h"
#include "platform/Log.h"
#include "platform/Plist.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCObject;
using engine::CCString;

namespace {

// Both purgeSharedState and the destructor clear this, so it never outlives the object.
AchievementManager* gSharedState = nullptr;

const char* const kDescriptionFile = "AchievementsDesc.plist";

// Scalars become CCStrings, as the game reads every description value as text.
CCDictionary* dictionaryFromPlist(const platform::PlistValue& value) {
    // Nested dictionaries are converted recursively. Arrays, data and null entries are dropped.
    // Every other value is kept as a CCString of its text form under the same key.
    CCDictionary* dictionary = CCDictionary::create();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const platform::PlistValue& item = value.at(i);
        if (item.isDict())
            dictionary->setObject(dictionaryFromPlist(item), value.keyAt(i));
        else if (!item.isArray() && !item.isData() && !item.isNull())
            dictionary->setObject(CCString::create(item.toText()), value.keyAt(i));
    }
    return dictionary;
}

// A text that is not a number sorts last, so the comparison stays a strict weak order.
float orderOf(CCDictionary* description) {
    // NaN compares false against everything, which would break the sort's ordering rule. Infinity
    // is greater than every finite order. A real infinite order ties with these entries, and the
    // stable sort then keeps their relative order.
    float order = description->valueForKey("order")->floatValue();
    return std::isnan(order) ? std::numeric_limits<float>::infinity() : order;
}

}  // namespace

// Creation is lazy: the first call builds the object, and init reads the plist then.
AchievementManager* AchievementManager::sharedState() {
    if (!gSharedState) {
        gSharedState = new AchievementManager();
        gSharedState->init();
    }
    return gSharedState;
}

// This release balances the reference from new. The destructor runs only if nothing else still
// retains the manager.
void AchievementManager::purgeSharedState() {
    if (gSharedState) gSharedState->release();
    gSharedState = nullptr;
}

AchievementManager::~AchievementManager() {
    if (m_pDescriptions) m_pDescriptions->release();
    if (m_pReportedAchievements) m_pReportedAchievements->release();
    if (gSharedState == this) gSharedState = nullptr;
}

bool AchievementManager::init() {
    // Made with new, so the manager holds its reference from the start; the destructor releases
    // it.
    m_pReportedAchievements = new CCDictionary();
    loadDescriptions();
    return true;
}

void AchievementManager::loadDescriptions() {
    std::string path = GameFolders::bundleDirectory() + "/" + kDescriptionFile;
    platform::PlistValue root;
    // A missing file, or a root that is not a dictionary, yields an empty dictionary.
    // m_pDescriptions is therefore never null after init, and every lookup simply finds nothing.
    if (!platform::Plist::readFile(path, root) || !root.isDict()) {
        platform::logLine(std::string("Achievements: no descriptions in ") + kDescriptionFile);
        root = platform::PlistValue::dict();
    }
    m_pDescriptions = dictionaryFromPlist(root);
    // dictionaryFromPlist returns an autoreleased dictionary. This retain keeps it alive past the
    // pool.
    m_pDescriptions->retain();
}

void AchievementManager::setReportedAchievements(CCDictionary* reported) {
    // The same-pointer check avoids releasing an object that is about to be kept. Retaining the
    // new value before releasing the old one covers the case where the old dictionary holds the
    // only other reference to the new one. A null argument is allowed and reads as no progress.
    if (reported == m_pReportedAchievements) return;
    if (reported) reported->retain();
    if (m_pReportedAchievements) m_pReportedAchievements->release();
    m_pReportedAchievements = reported;
}

int AchievementManager::percentForAchievement(const std::string& identifier) {
    if (!m_pReportedAchievements) return 0;
    // A missing id, or a value that is not a CCString, counts as 0 percent.
    CCString* stored = dynamic_cast<CCString*>(m_pReportedAchievements->objectForKey(identifier));
    return stored ? stored->intValue() : 0;
}

bool AchievementManager::isAchievementEarned(const std::string& identifier) {
    return percentForAchievement(identifier) >= 100;
}

bool AchievementManager::areAchievementsEarned(CCArray* identifiers) {
    CCObject* item = nullptr;
    CCARRAY_FOREACH(identifiers, item) {
        CCString* identifier = dynamic_cast<CCString*>(item);
        // A non-string item makes the whole answer false.
        if (!identifier || !isAchievementEarned(identifier->getCString())) return false;
    }
    return true;
}

void AchievementManager::reportAchievementWithID(const std::string& identifier, int percent) {
    // For example, with 40 stored, a report of 70 stores "70" and sends it without a banner. A
    // later 100 stores "100", sends it and shows the banner. Any report after that returns at the
    // next line. A report of 30 over a stored 70 changes nothing.
    int stored = percentForAchievement(identifier);
    if (stored > 99) return;
    if (stored < percent) {
        // The setter may have cleared the dictionary. Creating a fresh one through the setter
        // makes the manager retain it.
        if (!m_pReportedAchievements) setReportedAchievements(CCDictionary::create());
        m_pReportedAchievements->setObject(CCString::createWithFormat("%i", percent), identifier);
        reportGameCenterAchievement(identifier, percent);
    }
    // Reaching here with 100 or more means the stored value was at most 99. So the banner is asked
    // for only on the report that first crosses 100.
    if (percent >= 100) notifyAchievement(identifier);
}

CCDictionary* AchievementManager::descriptionForAchievement(const std::string& identifier) {
    return dynamic_cast<CCDictionary*>(m_pDescriptions->objectForKey(identifier));
}

void AchievementManager::notifyAchievement(const std::string& identifier) {
    CCDictionary* description = descriptionForAchievement(identifier);
    // An id without a description dictionary is stored and reported, but shows no banner.
    if (!description) return;
    AchievementNotifier::sharedState()->notifyAchievement(description->valueForKey("title")->getCString(),
                                                          description->valueForKey("achievedDescription")->getCString(),
                                                          description->valueForKey("icon")->getCString());
}

CCArray* AchievementManager::getAllAchievementsSorted() {
    std::vector<CCDictionary*> descriptions;
    descriptions.reserve(m_pDescriptions->count());
    CCDICT_FOREACH(m_pDescriptions, element) {
        // Only dictionary values are collected; any top-level scalar in the plist is skipped.
        if (CCDictionary* description = dynamic_cast<CCDictionary*>(element->getObject()))
            descriptions.push_back(description);
    }
    // A strict weak order on the float value; stable so equal orders keep the file's order.
    std::stable_sort(descriptions.begin(), descriptions.end(),
                     [](CCDictionary* a, CCDictionary* b) { return orderOf(a) < orderOf(b); });
    // The returned array is autoreleased, while the descriptions stay owned by m_pDescriptions.
    CCArray* sorted = CCArray::createWithCapacity(static_cast<unsigned>(descriptions.size()));
    for (CCDictionary* description : descriptions) sorted->addObject(description);
    return sorted;
}
