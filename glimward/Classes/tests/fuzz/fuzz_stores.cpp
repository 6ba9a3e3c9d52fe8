// Save slots and the encrypted stores come from the Documents folder: whatever a file holds, the
// game loads it or sets it aside and takes the defaults, and what it then writes reads back.
// The first byte picks the file; the encrypted stores get the rest encrypted with the store key
// (so the archive reader is reached), or as it stands when the byte's high bit is set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWorld.h"
#include "GameManager.h"
#include "GameStatsManager.h"
#include "GameStoreManager.h"
#include "support/KeyedUnarchiver.h"
#include "base/NSAutoreleasePool.h"
#include "platform/SaveCipher.h"

namespace {

using namespace glimward;

void writeStore(const char* name, const std::uint8_t* data, std::size_t size, bool raw) {
    std::string cipher;
    if (raw || !platform::SaveCipher::encrypt(std::string(reinterpret_cast<const char*>(data), size),
                                              GManager::storeKey(), cipher))
        return fuzz::writeScratch(name, data, size);
    fuzz::writeScratch(name, reinterpret_cast<const std::uint8_t*>(cipher.data()), cipher.size());
}

// What a store wrote must decrypt and read as an archive.
void expectReadable(const GManager& store, const char* name) {
    std::string plain;
    KeyedUnarchiver coder;
    if (!store.getDataForFile(name, plain) || !coder.initForReadingWithData(plain, name)) std::abort();
}

void slots(GameManager& game, const std::string& name) {
    game.loadGeneralInfo();
    game.loadSaveNumber(1);
    game.addGoldToPlayer(3);
    game.saveCurrentGame();
    game.saveGeneralInfo();
    KeyedUnarchiver coder;
    if (!coder.initForReadingWithFile(fuzz::scratchFolder() + "/" + name)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = fuzz::setUpOnce();
    (void)ready;
    if (size < 1) return 0;
    const bool raw = data[0] & 0x80;
    const int which = (data[0] & 0x7f) % 4;
    static GameManager* game = [] {
        auto* made = new GameManager();
        made->init();
        return made;
    }();
    NSAutoreleasePool pool;
    switch (which) {
    case 0:
        fuzz::writeScratch("GameManager.dat", data + 1, size - 1);
        slots(*game, "GameManager.dat");
        break;
    case 1:
        fuzz::writeScratch(GameManager::slotFileName(1), data + 1, size - 1);
        slots(*game, GameManager::slotFileName(1));
        break;
    case 2: {
        writeStore(GameStoreManager::kDataFile, data + 1, size - 1, raw);
        GameStoreManager store(game);
        store.init();
        store.load();
        if (store.playerGold() < 0) std::abort();
        store.unlockFeature("fuzz");
        store.save();
        expectReadable(store, GameStoreManager::kDataFile);
        break;
    }
    default: {
        writeStore(GameStatsManager::kDataFile, data + 1, size - 1, raw);
        GameStatsManager stats(game);
        stats.init();
        stats.load();
        stats.increaseStat("fuzz", 1);
        stats.playerDeath("fuzz");
        stats.save();
        expectReadable(stats, GameStatsManager::kDataFile);
        break;
    }
    }
    return 0;
}
