// Arbitrary bytes through the save loader's decrypt-and-parse path, then every generic read.
// The first byte picks the input's form: 0 = the file's bytes as they are (ciphertext), anything
// else = plaintext, encrypted with the save key first so the parser sees the fuzzed text itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CCAutoreleasePool.h"
#include "PlatformBridge.h"
#include "PlistDictionary.h"
#include "platform/Log.h"
#include "platform/SaveCipher.h"

namespace {
const char kKey[] = "fuzz-save-key";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("VEXMORA_SAVE_KEY", kKey, 1);
    platform::setLogToStderr(false);
    engine::CCPoolManager::sharedPoolManager()->push();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes;
    if (data[0] == 0)
        bytes = rest;
    else if (!platform::SaveCipher::encrypt(rest, kKey, bytes))
        return 0;

    PlistDictionary document;
    if (document.loadRootSubDictFromString(decryptSaveText(bytes))) {
        document.getDictForKey();
        for (int i = 0; i < document.getNumKeys() && i < 64; ++i) {
            std::string key = document.getKey(i);
            document.getIntegerForKey(key);
            document.getFloatForKey(key);
            document.getBoolForKey(key);
            document.getStringForKey(key);
            document.getArrayForKey(key);
        }
        // Rewriting keys of a loaded document keeps its key index in step with repeats and odd pairs.
        for (int i = 0; i < document.getNumKeys() && i < 64; i += 3) {
            std::string key = document.getKey(i);
            document.setIntegerForKey(key, i);
            document.getDictForKey(key);
        }
        document.getDictForKey();
        document.setIntegerForKey("firstSetup", 1);
        document.saveRootSubDictToString();
    }
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return 0;
}
