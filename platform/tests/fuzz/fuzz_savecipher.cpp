// Arbitrary bytes as a save file: decrypt, then parse what comes out, as loading a save does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/Plist.h"
#include "platform/SaveCipher.h"

namespace {
const char kKey[] = "FuzzSaveKey-0123";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string plain;
    if (platform::SaveCipher::decrypt(bytes, kKey, plain)) {
        platform::PlistValue value;
        platform::Plist::readData(plain, value, "fuzz-save");
    } else if (!plain.empty()) {
        std::abort();
    }
    // The other direction: any bytes encrypt and come back unchanged.
    std::string cipher, back;
    if (!platform::SaveCipher::encrypt(bytes, kKey, cipher) || cipher.size() != (size / 16 + 1) * 16 ||
        !platform::SaveCipher::decrypt(cipher, kKey, back) || back != bytes)
        std::abort();
    return 0;
}
