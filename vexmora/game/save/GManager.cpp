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
    saveData(document.get(), fileName);
    saving = false;
}

void GManager::saveData(PlistDictionary* document, const std::string& fileName) {
    // Encrypted and written on the save writer's thread; the outcome is logged from there.
    writeEncryptedFileInBackground(document->saveRootSubDictToString(), fileName, [fileName](SaveWriteResult result) {
        if (result == SaveWriteResult::Written)
            CCLog("%s Saved", fileName.c_str());
        else if (result == SaveWriteResult::FailedPreviousKept)
            CCLog("%s could not be saved; the previous save is kept", fileName.c_str());
        else
            CCLog("%s could not be saved", fileName.c_str());
    });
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
