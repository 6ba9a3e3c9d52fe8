#pragma once
// Base of the saved managers: each keeps its state in one encrypted keyed archive in Documents.
// The base loads the file at set-up and hands it to the subclass (or asks for defaults when there
// is no usable file), and writes it on request, now or on a thread of its own. A file that exists
// but does not decrypt or parse is set aside (one log line), so the defaults never overwrite it; a
// file that cannot be read (permissions, I/O) is left as it is and nothing is saved over it.
#include <atomic>
#include <string>
#include <thread>

#include "nodes/CCNode.h"

namespace glimward {

class KeyedArchiver;
class KeyedUnarchiver;

class GManager : public CCNode {
public:
    ~GManager() override;
    bool init() override;

    // Loads the file; a subclass that overrides it calls the base first.
    virtual void setup();

    // Writes the file now; nothing when a save is running (its changes go with the next one).
    void save();
    // Writes the file on a new thread, unless a save is running; the thread is joined by
    // joinSaveThread and at teardown, so quitting never loses the write.
    void saveAsync();
    void startSaveAsync();
    void joinSaveThread();
    // Archives the subclass's keys and writes them to the named file; false when nothing was written.
    bool saveGMTo(const std::string& fileName);
    // Encrypts (when usesEncryption) and replaces the named file atomically; the old file stays
    // on any failure.
    bool saveData(const std::string& data, const std::string& fileName);

    void load();
    void loadDataFromFile(const std::string& fileName);
    // The decrypted bytes of the named file, or "" with false.
    bool getDataForFile(const std::string& fileName, std::string& out) const;

    const std::string& dataFile() const { return dataFile_; }
    bool usesEncryption() const { return usesEncryption_; }
    bool saving() const { return saving_.load(std::memory_order_acquire); }

    // The store key's bytes: the storeKey setting (GLIMWARD_STORE_KEY), else the built-in default.
    static std::string storeKey();
    static std::string documentsFile(const std::string& fileName);

protected:
    virtual void encodeDataTo(KeyedArchiver& coder) {}
    virtual void dataLoaded(const KeyedUnarchiver& coder) {}
    virtual void firstLoad() {}

    std::string dataFile_;
    bool usesEncryption_ = true;

private:
    enum class FileRead { Ok, Missing, Damaged, Unreadable };
    FileRead readData(const std::string& fileName, std::string& out) const;

    std::atomic<bool> saving_{false};
    // Off while the file could not be read (a read error, not damage): saving would replace it.
    std::atomic<bool> savingAllowed_{true};
    std::thread saveThread_;
};

}  // namespace glimward
