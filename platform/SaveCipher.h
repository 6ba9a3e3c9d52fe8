#pragma once
// The save-file cipher: AES-256 in ECB mode with PKCS#7 padding, no IV, the whole file being the
// ciphertext. The key text's bytes go into a zero-filled 32-byte buffer (longer keys are cut).
// Keys are never logged. Also the file helpers the save files are written and read with.
#include <cstddef>
#include <string>

namespace platform {

class SaveCipher {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;

    // On failure: false, out empty, and one line "Error: NSData: Could not encrypt data: <reason>"
    // (or "decrypt"); bad padding (wrong key, damaged file) reads "Decode error".
    static bool encrypt(const std::string& plain, const std::string& key, std::string& out);
    static bool decrypt(const std::string& cipher, const std::string& key, std::string& out);

    // Encrypts and replaces the file atomically; nothing is written when encryption fails.
    static bool writeEncryptedFile(const std::string& path, const std::string& text, const std::string& key);
    // The decrypted text; "" when the file is missing, cannot be decrypted or is not UTF-8.
    static std::string readEncryptedFile(const std::string& path, const std::string& key);
};

// Writes to a temporary file in the same folder, syncs it and renames it over the old file, so a
// reader (or a crash) sees either the whole old file or the whole new one. The file is private
// to the user (mode 0600). False and one log line on failure, with the old file untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

// The whole file; false (errno set, nothing logged) when it cannot be read, as a missing save is normal.
bool readFile(const std::string& path, std::string& bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const std::string& text);

}  // namespace platform
