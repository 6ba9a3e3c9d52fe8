#pragma once
// The save-file cipher: AES-256 in ECB mode with PKCS#7 padding, no IV, the whole file being the
// ciphertext. The key text's bytes go into a zero-filled 32-byte buffer (longer keys are cut).
// Keys are never logged. The file helpers the save files are written and read with come along.
#include <cstddef>
#include <string>

#include "platform/FileIO.h"

namespace platform {

class SaveCipher {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;

    // On failure: false, out empty, and one line "Error: NSData: Could not encrypt data: <reason>"
    // (or "decrypt"); bad padding (wrong key, damaged file) reads "Decode error".
    static bool encrypt(const std::string& plain, const std::string& key, std::string& out);
    static bool decrypt(const std::string& cipher, const std::string& key, std::string& out);

    // Maps the cipher's library and runs its one-time set-up, so that the first save or load that
    // follows does not pay for them. A library that cannot be loaded is logged as by that one.
    static void prepare();

    // Encrypts and replaces the file atomically; nothing is written when encryption fails.
    static bool writeEncryptedFile(const std::string& path, const std::string& text, const std::string& key);
    // The decrypted text; "" when the file is missing, cannot be decrypted or is not UTF-8.
    static std::string readEncryptedFile(const std::string& path, const std::string& key);
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const std::string& text);

}  // namespace platform
