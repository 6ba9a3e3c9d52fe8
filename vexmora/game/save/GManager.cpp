#include "GManager.h"

#include <memory>

#include "CCLog.h"
#include "PlatformBridge.h"
#include "PlistDictionary.h"

using engine::CCLog;

void GManager::load() { loadDataFromFile(fileName); }

void GManager::save() {
    if (saving) return;
    saving = true;
    saveGMTo(fileName);
}

void GManager::saveGMTo(const std::string& fileName) {
    std::unique_ptr<PlistDictionary> document(new PlistDictionary());
    encodeDataTo(document.get());
    bool written = saveData(document.get(), fileName);
    saving = false;
    if (written)
        CCLog("%s Saved", fileName.c_str());
    else
        CCLog("%s could not be saved; the previous save is kept", fileName.c_str());
}

bool GManager::saveData(PlistDictionary* document, const std::string& fileName) {
    return writeEncryptedFile(document->saveRootSubDictToString(), fileName);
}

void GManager::loadDataFromFile(const std::string& fileName) {
    std::unique_ptr<PlistDictionary> document(new PlistDictionary());
    CCLog("Load iOS");
    std::string text = readEncryptedFile(fileName);
    if (document->loadRootSubDictFromString(text)) {
        CCLog("Loaded %s", fileName.c_str());
        dataLoaded(document.get());
        return;
    }
    // Keep what could not be read, so the next save does not destroy it.
    if (saveFileExists(fileName)) setAsideBadSaveFile(fileName);
    CCLog("First time loading %s", fileName.c_str());
    firstLoad();
}
