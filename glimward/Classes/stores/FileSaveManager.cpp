/*
 * Builds the shop catalogue on every load, whether or not the stored file loads. The bundle's
 * plist is read, its groups are flattened into one dictionary, and the result is saved straight
 * back to the store. dissolveGroups is static and works on a copy, so it can run on any catalogue
 * without touching shopItems_.
 */
#include "FileSaveManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/CCFileUtils.h"
#include "support/KeyedArchiver.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

FileSaveManager* FileSaveManager::sharedState() {
    // A function-local static set by a lambda runs once even with several first callers, so init
    // happens exactly once before any caller gets the pointer.
    static FileSaveManager* const instance = [] {
        auto* manager = new FileSaveManager;
        manager->init();
        return manager;
    }();
    return instance;
}

bool FileSaveManager::init() {
    if (!GManager::init()) return false;
    dataFile_ = kDataFile;
    return true;
}

// The stored catalogue is never the source: the bundle's is read again.
void FileSaveManager::dataLoaded(const KeyedUnarchiver& coder) { firstLoad(); }

void FileSaveManager::firstLoad() {
    platform::PlistValue catalogue;
    const std::string path = CCFileUtils::fullPathFromRelativePath(kCatalogueFile);
    // A missing file, a parse failure and a root that is not a dictionary all end in an empty
    // catalogue rather than an error.
    if (!platform::Plist::readFile(path, catalogue) || !catalogue.isDict()) {
        platform::logLine(std::string("FileSaveManager: no readable ") + kCatalogueFile + "; the catalogue is empty");
        catalogue = platform::PlistValue::dict();
    }
    shopItems_ = dissolveGroups(catalogue);
    // Writes the catalogue back at once; with no readable plist that is an empty dictionary.
    save();
}

void FileSaveManager::encodeDataTo(KeyedArchiver& coder) { coder.encodeObject(shopItems_, "shopItems"); }

platform::PlistValue FileSaveManager::dissolveGroups(const platform::PlistValue& catalogue) {
    platform::PlistValue items = catalogue.isDict() ? catalogue : platform::PlistValue::dict();
    std::vector<std::string> groups;
    // Group names are gathered first, so the dictionary is not changed while it is walked by
    // index.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items.at(i).getString("category") == "group") groups.push_back(items.keyAt(i));
    std::sort(groups.begin(), groups.end());
    for (const std::string& name : groups) {
        const platform::PlistValue group = items.get(name);
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group.at(i).isDict()) items.set(group.keyAt(i), group.at(i));
        items.remove(name);
    }
    return items;
}

}  // namespace glimward
