#include "GManager.h"

#include <memory>

#include "CCLog.h"
#include "PlatformBridge.h"
#include "PlistDictionary.h"

using engine::CCLog;

void GManager::load() { loadDataFromFile(fileName); }

void GManager::save() {
    if (saving) return;
    if (!savingAllowed) {
        CCLog("%s not saved: it could not be read at start and is left as it is", fileName.c_str());
        return;
    }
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
    else if (saveFileExists(fileName))
        CCLog("%s could not be saved; the previous save is kept", fileName.c_str());
    else
        CCLog("%s could not be saved", fileName.c_str());
}

bool GManager::saveData(PlistDictionary* document, const std::string& fileName) {
    return writeEncryptedFile(document->saveRootSubDictToString(), fileName);
}

void GManager::loadDataFromFile(const std::string& fileName) {
    std::unique_ptr<PlistDictionary> document(new PlistDictionary());
    CCLog("Load iOS");
    SaveFileState state = SaveFileState::Missing;
    std::string text = readEncryptedFile(fileName, &state);
    savingAllowed = state != SaveFileState::Unreadable;
    if (state == SaveFileState::Read && document->loadRootSubDictFromString(text)) {
        CCLog("Loaded %s", fileName.c_str());
        dataLoaded(document.get());
        return;
    }
    if (!savingAllowed) {
        // It may be good progress behind a passing fault: never replace it with defaults.
        CCLog("%s cannot be read and is left as it is; progress is not being saved", fileName.c_str());
    } else if (state != SaveFileState::Missing) {
        // Keep what could not be read, so the next save does not destroy it.
        setAsideBadSaveFile(fileName);
    }
    CCLog("First time loading %s", fileName.c_str());
    firstLoad();
}
