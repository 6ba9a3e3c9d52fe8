#include "GManager.h"

#include <cerrno>

#include "CCFileUtils.h"
#include "GameSettings.h"
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/SaveCipher.h"

namespace glimward {

namespace {

// Used when the settings give none; 44 printable characters, of which the cipher takes 32.
const char kDefaultStoreKey[] = "r4?M9!WC5Q^WAzh#=5l:R+L1I:smHJ4~eWbUIaDcvrWF";
static_assert(sizeof(kDefaultStoreKey) - 1 == 44, "the store key text has 44 characters");

// Damaged copies kept beside a store before the oldest goes.
constexpr int kKeptBadFiles = 3;

}  // namespace

GManager::~GManager() { joinSaveThread(); }

bool GManager::init() {
    if (!CCNode::init()) return false;
    usesEncryption_ = true;
    saving_.store(false, std::memory_order_release);
    return true;
}

std::string GManager::storeKey() {
    const std::string key = GameSettings::shared().get("storeKey", kDefaultStoreKey);
    return key.empty() ? kDefaultStoreKey : key;
}

std::string GManager::documentsFile(const std::string& fileName) {
    return CCFileUtils::documentsPath() + "/" + fileName;
}

void GManager::setup() { load(); }

void GManager::save() {
    bool idle = false;
    if (!saving_.compare_exchange_strong(idle, true, std::memory_order_acq_rel)) return;
    saveGMTo(dataFile_);
    saving_.store(false, std::memory_order_release);
}

void GManager::saveAsync() {
    if (saving()) return;
    joinSaveThread();
    saveThread_ = std::thread([this] { startSaveAsync(); });
}

// The thread only writes a file: it draws nothing, so it needs no GL context.
void GManager::startSaveAsync() { save(); }

void GManager::joinSaveThread() {
    if (saveThread_.joinable() && saveThread_.get_id() != std::this_thread::get_id()) saveThread_.join();
}

bool GManager::saveGMTo(const std::string& fileName) {
    KeyedArchiver coder;
    encodeDataTo(coder);
    std::string data;
    if (!coder.archivedData(data)) {
        platform::logLine("GManager: could not archive " + fileName + "; the old file stays");
        return false;
    }
    return saveData(data, fileName);
}

bool GManager::saveData(const std::string& data, const std::string& fileName) {
    const std::string path = documentsFile(fileName);
    bool written = false;
    if (usesEncryption_) {
        std::string cipher;
        if (platform::SaveCipher::encrypt(data, storeKey(), cipher)) written = platform::writeFileAtomically(path, cipher);
    } else {
        written = platform::writeFileAtomically(path, data);
    }
    if (!written) platform::logLine("GManager: saving " + fileName + " failed; the old file stays");
    return written;
}

void GManager::load() { loadDataFromFile(dataFile_); }

bool GManager::getDataForFile(const std::string& fileName, std::string& out) const {
    bool missing = false;
    return readData(fileName, out, missing);
}

bool GManager::readData(const std::string& fileName, std::string& out, bool& missing) const {
    out.clear();
    std::string bytes;
    missing = false;
    if (!platform::readFile(documentsFile(fileName), bytes, platform::kMaxSaveFileBytes)) {
        missing = errno == ENOENT;
        return false;
    }
    if (!usesEncryption_) {
        out.swap(bytes);
        return true;
    }
    return platform::SaveCipher::decrypt(bytes, storeKey(), out);
}

void GManager::loadDataFromFile(const std::string& fileName) {
    std::string data;
    bool missing = false;
    const bool read = readData(fileName, data, missing);
    if (read) {
        KeyedUnarchiver coder;
        if (coder.initForReadingWithData(data, fileName)) {
            dataLoaded(coder);
            return;
        }
    }
    if (!missing) {
        // Defaults would overwrite it: keep the unreadable file aside for whoever wants it back.
        const std::string aside = platform::setFileAside(documentsFile(fileName), kKeptBadFiles);
        if (!aside.empty()) platform::logLine("GManager: " + fileName + " is unreadable; set aside as " + aside);
    }
    firstLoad();
}

}  // namespace glimward
