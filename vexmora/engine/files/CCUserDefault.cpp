/*
 * Keeps one libxml2 document of the store in memory. sharedUserDefault first makes sure the file
 * exists, writing an empty root element if it does not, and on its first call creates the object
 * and parses the file. flush writes the document back over the file. The destructor flushes, frees
 * the document and clears both shared pointers, so after purgeSharedUserDefault a later
 * sharedUserDefault loads the store from disk again. The path is fixed by the first getXMLFilePath
 * call.
 */
#include "CCUserDefault.h"

#include "CCFileUtils.h"
#include "CCLog.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/stat.h>

#include <cstdio>

#include "platform/FileIO.h"

namespace engine {

namespace {

const char* const kFileName = "UserDefault.xml";
// Name of the root element written into a new, empty file.
const char* const kRootName = "userDefaultRoot";

std::string s_filePath;
xmlDocPtr s_document = nullptr;
CCUserDefault* s_userDefault = nullptr;

// libxml2 would print to standard error; failures are reported through the engine log instead.
void ignoreXmlMessage(void*, const char*, ...) {}

// Installs the silent handler once per process; every sharedUserDefault call passes through here
// first.
void silenceXml() {
    static bool silenced = false;
    if (!silenced) {
        xmlSetGenericErrorFunc(nullptr, ignoreXmlMessage);
        silenced = true;
    }
}

xmlDocPtr loadDocument(const std::string& path) {
    // Through the platform's read: a regular file of a property list's size, never a wait on a FIFO.
    std::string bytes;
    if (!platform::readFile(path, bytes, platform::kMaxPlistFileBytes)) {
        return nullptr;
    }
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        return nullptr;
    }
    // Recover mode reads a damaged file as far as it goes; no network, no entity expansion.
    xmlDocPtr document = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), path.c_str(),
                                           "utf-8",
                                           XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Recover mode can still return a document for a malformed file; wellFormed tells the two
    // apart, and the partial document is kept.
    if (document && !context->wellFormed) {
        CCLog("%s is damaged; keeping what could be read", path.c_str());
    }
    xmlFreeParserCtxt(context);
    return document;
}

// lstat, so a symbolic link at the path counts as present even when it points nowhere.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool createEmptyFile(const std::string& path) {
    xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
    if (!document) {
        return false;
    }
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST kRootName);
    if (!root) {
        xmlFreeDoc(document);
        return false;
    }
    xmlDocSetRootElement(document, root);
    // xmlSaveFile returns the number of bytes written, or -1 on failure.
    const bool saved = xmlSaveFile(path.c_str(), document) >= 0;
    xmlFreeDoc(document);
    if (!saved) {
        CCLog("Cannot create %s", path.c_str());
    }
    return saved;
}

}  // namespace

const std::string& CCUserDefault::getXMLFilePath() {
    // Empty means not yet computed, so the writable path (which already ends in "/") is asked for
    // only once.
    if (s_filePath.empty()) {
        s_filePath = CCFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
    }
    return s_filePath;
}

CCUserDefault* CCUserDefault::sharedUserDefault() {
    silenceXml();
    const std::string& path = getXMLFilePath();
    // The existence check runs on every call, not only the first, so a file deleted while the app
    // runs is recreated empty here.
    if (!fileExists(path) && !createEmptyFile(path)) {
        return nullptr;
    }
    if (!s_userDefault) {
        s_userDefault = new CCUserDefault();
        // A null document still leaves the store object usable; flush then saves nothing.
        s_document = loadDocument(path);
        if (!s_document) {
            CCLog("Cannot read %s; starting from an empty store", path.c_str());
        }
    }
    return s_userDefault;
}

void CCUserDefault::purgeSharedUserDefault() {
    delete s_userDefault;
}

void CCUserDefault::flush() {
    // Nothing is saved without a loaded document, so a failed load never overwrites the file.
    if (s_document && sharedUserDefault() && xmlSaveFile(getXMLFilePath().c_str(), s_document) < 0) {
        CCLog("Cannot save %s", getXMLFilePath().c_str());
    }
}

CCUserDefault::~CCUserDefault() {
    // Flushing comes before the free; flush calls sharedUserDefault, which still returns this
    // object because s_userDefault is cleared only below.
    flush();
    if (s_document) {
        xmlFreeDoc(s_document);
    }
    s_document = nullptr;
    s_userDefault = nullptr;
}

}  // namespace engine
