#pragma once
// Process-wide memory of resolved resource paths and of property lists read from files, so a
// repeated lookup costs one dictionary lookup. Keys are the names exactly as callers pass them;
// nothing is ever freed before the cache: a path or dictionary replaced (after a damaged "-hd"
// file was passed over) stays alive for callers that still hold it.
#include "CCObject.h"

namespace engine {

class CCArray;
class CCDictionary;

class CCContentManager : public CCObject {
public:
    static CCContentManager* sharedManager();
    // Drops every cached path and dictionary, as when a view of another resolution replaces the last.
    static void purgeSharedManager();

    CCContentManager() = default;
    ~CCContentManager() override;
    bool init();

    // Shared with the cache: read it, do not change it. Empty (and cached) when the file is missing.
    CCDictionary* dictionaryForFile(const char* fileName);
    // Stays valid as long as the cache lives.
    const char* fullPathForFile(const char* fileName);
    // Reads the file again under its name, as after its "-hd" variant was passed over.
    CCDictionary* reloadDictionaryForFile(const char* fileName);

private:
    CCDictionary* m_pDictionaries = nullptr;
    CCDictionary* m_pPaths = nullptr;
    CCArray* m_pReplaced = nullptr;
};

}  // namespace engine
