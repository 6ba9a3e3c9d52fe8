/*
 * Holds, once per process, the dictionaries read from files and the resolved full paths, each
 * keyed by the name the caller passed. Entries that are replaced go into an array instead of being
 * freed. As a result, a pointer returned earlier stays usable until the manager itself is purged.
 */
#include "CCContentManager.h"

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCMacros.h"
#include "CCString.h"

namespace engine {

namespace {
CCContentManager* s_sharedManager = nullptr;
}

CCContentManager* CCContentManager::sharedManager() {
    if (!s_sharedManager) {
        s_sharedManager = new CCContentManager();
        s_sharedManager->init();
    }
    return s_sharedManager;
}

void CCContentManager::purgeSharedManager() {
    CC_SAFE_RELEASE_NULL(s_sharedManager);
}

CCContentManager::~CCContentManager() {
    CC_SAFE_RELEASE(m_pDictionaries);
    CC_SAFE_RELEASE(m_pPaths);
    CC_SAFE_RELEASE(m_pReplaced);
}

bool CCContentManager::init() {
    // Plain new rather than create: the cache may be made before any pool exists.
    m_pDictionaries = new CCDictionary();
    m_pPaths = new CCDictionary();
    m_pReplaced = new CCArray();
    m_pReplaced->init();
    return true;
}

CCDictionary* CCContentManager::dictionaryForFile(const char* fileName) {
    const std::string key = fileName ? fileName : "";
    // A cached entry is returned as it is, even when it was read from a missing file.
    if (CCObject* cached = m_pDictionaries->objectForKey(key)) {
        return static_cast<CCDictionary*>(cached);
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    CCDictionary* dictionary = files->dictionaryWithContentsOfFile(key.c_str());
    m_pDictionaries->setObject(dictionary, key);
    // The cache now holds the dictionary, so the caller receives a borrowed pointer.
    dictionary->release();
    return dictionary;
}

CCDictionary* CCContentManager::reloadDictionaryForFile(const char* fileName) {
    const std::string key = fileName ? fileName : "";
    if (CCObject* cached = m_pDictionaries->objectForKey(key)) {
        // The old dictionary is parked in the replaced array, so callers that still hold it keep a
        // live object.
        m_pReplaced->addObject(cached);
    }
    CCDictionary* dictionary = CCFileUtils::sharedFileUtils()->dictionaryWithContentsOfFile(key.c_str());
    m_pDictionaries->setObject(dictionary, key);
    dictionary->release();
    return dictionary;
}

const char* CCContentManager::fullPathForFile(const char* fileName) {
    const std::string key = fileName ? fileName : "";
    if (CCObject* cached = m_pPaths->objectForKey(key)) {
        auto* path = static_cast<CCString*>(cached);
        // A cached path is reused unless the file utilities now pass over that file. In that case
        // it is parked and the name is resolved again.
        if (!CCFileUtils::sharedFileUtils()->isPassedOver(path->m_sString)) {
            return path->getCString();
        }
        m_pReplaced->addObject(path);
    }
    CCString* path = new CCString(CCFileUtils::sharedFileUtils()->resolveFullPath(key.c_str()));
    m_pPaths->setObject(path, key);
    path->release();
    return path->getCString();
}

}  // namespace engine
