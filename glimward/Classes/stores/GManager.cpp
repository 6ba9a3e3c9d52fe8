/*
 * Does the load and save work shared by every store. A file in Documents is read, decrypted with
 * the store key when usesEncryption_ is set, and handed to the subclass's dataLoaded, with
 * firstLoad giving defaults otherwise. Saving runs the other way, through encodeDataTo, the cipher
 * and an atomic replace. saving_ keeps two saves from overlapping, and savingAllowed_ stops writes
 * over a data file that could not be read. Subclasses set dataFile_ in their init, before setup or
 * save runs.
 */
#include "GManager.h"

#include <cerrno>

#include "support/CCFileUtils.h"
#include "GameSettings.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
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

// Joins any async save so the thread never outlives the object; destroying a joinable std::thread
// would call std::terminate.
GManager::~GManager() { joinSaveThread(); }

bool GManager::init() {
    if (!CCNode::init()) return false;
    usesEncryption_ = true;
    saving_.store(false, std::memory_order_release);
    return true;
}

std::string GManager::storeKey() {
    const std::string key = GameSettings::shared().get("storeKey", kDefaultStoreKey);
    // A setting that is present but empty also falls back to the built-in key.
    return key.empty() ? kDefaultStoreKey : key;
}

std::string GManager::documentsFile(const std::string& fileName) {
    return CCFileUtils::documentsPath() + "/" + fileName;
}

void GManager::setup() { load(); }

void GManager::save() {
    bool idle = false;
    // The compare-exchange claims the flag only when it was false, so of two callers at once one
    // writes and the other returns without saving.
    if (!saving_.compare_exchange_strong(idle, true, std::memory_order_acq_rel)) return;
    saveGMTo(dataFile_);
    saving_.store(false, std::memory_order_release);
}

void GManager::saveAsync() {
    if (saving()) return;
    // A finished earlier thread must be joined before saveThread_ is reassigned; assigning to a
    // joinable std::thread calls std::terminate.
    joinSaveThread();
    saveThread_ = std::thread([this] { startSaveAsync(); });
}

// The thread only writes a file: it draws nothing, so it needs no GL context.
void GManager::startSaveAsync() { save(); }

void GManager::joinSaveThread() {
    // The id check skips the join when called on the save thread itself, where joining would throw
    // a deadlock error.
    if (saveThread_.joinable() && saveThread_.get_id() != std::this_thread::get_id()) saveThread_.join();
}

bool GManager::saveGMTo(const std::string& fileName) {
    // Only this manager's own data file is guarded; writing a copy under another name is still
    // allowed.
    if (fileName == dataFile_ && !savingAllowed_.load(std::memory_order_acquire)) return false;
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
        // A failed encryption leaves written false, so the file on disk is not touched.
        if (platform::SaveCipher::encrypt(data, storeKey(), cipher)) written = platform::writeFileAtomically(path, cipher);
    } else {
        written = platform::writeFileAtomically(path, data);
    }
    if (!written) platform::logLine("GManager: saving " + fileName + " failed; the old file stays");
    return written;
}

void GManager::load() { loadDataFromFile(dataFile_); }

bool GManager::getDataForFile(const std::string& fileName, std::string& out) const {
    return readData(fileName, out) == FileRead::Ok;
}

GManager::FileRead GManager::readData(const std::string& fileName, std::string& out) const {
    out.clear();
    std::string bytes;
    if (!platform::readFile(documentsFile(fileName), bytes, platform::kMaxSaveFileBytes)) {
        // errno from the failed read decides the kind: no file is Missing, platform read errors
        // are Unreadable, and anything else counts as Damaged and is set aside later.
        if (errno == ENOENT) return FileRead::Missing;
        return platform::isReadError(errno) ? FileRead::Unreadable : FileRead::Damaged;
    }
    if (!usesEncryption_) {
        out.swap(bytes);
        return FileRead::Ok;
    }
    // A decryption failure counts as damage, the same as a bad archive.
    return platform::SaveCipher::decrypt(bytes, storeKey(), out) ? FileRead::Ok : FileRead::Damaged;
}

void GManager::loadDataFromFile(const std::string& fileName) {
    std::string data;
    const FileRead read = readData(fileName, data);
    // Only the data file gates saving. An Unreadable read turns saves off, and a later load that
    // is Ok, Missing or Damaged turns them back on.
    if (fileName == dataFile_) savingAllowed_.store(read != FileRead::Unreadable, std::memory_order_release);
    if (read == FileRead::Ok) {
        KeyedUnarchiver coder;
        // A file that decrypts but fails to parse falls through with read still Ok, so it is set
        // aside below like a damaged one.
        if (coder.initForReadingWithData(data, fileName)) {
            dataLoaded(coder);
            return;
        }
    }
    if (read == FileRead::Unreadable) {
        // It may be good progress behind a passing fault: never replace it with defaults.
        platform::logLine("GManager: " + fileName + " cannot be read and is left as it is; progress is not being saved");
    } else if (read != FileRead::Missing) {
        // Defaults would overwrite it: keep the unreadable file aside for whoever wants it back.
        const std::string aside = platform::setFileAside(documentsFile(fileName), kKeptBadFiles);
        if (!aside.empty()) platform::logLine("GManager: " + fileName + " is unreadable; set aside as " + aside);
    }
    // Defaults are asked for even when the file was left in place; with saving off, a subclass's
    // save() from firstLoad then writes nothing over it.
    firstLoad();
}

}  // namespace glimward
