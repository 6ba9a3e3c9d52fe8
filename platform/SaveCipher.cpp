/*
 * Encrypts and decrypts whole save texts with AES-256-ECB through functions reached via
 * CryptoLibrary, and reads and writes the encrypted files. Both directions share one routine. It
 * checks the size, gets the library, copies the key into a self-wiping 32-byte buffer, and runs
 * init, update and final into a buffer one block larger than the input. On any failure it logs one
 * reason line and leaves the output empty. Reading also refuses text that fails the strict UTF-8
 * check at the end, and prepare pays the library's first-use cost ahead of time.
 */
#include "SaveCipher.h"

#include <openssl/err.h>
#include <openssl/proverr.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string.h>

#include "platform/CryptoLibrary.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Zero-filled key buffer that wipes itself, so the key does not linger in freed memory.
class KeyBuffer {
public:
    // A short key fills only the front of the buffer and the rest stays zero: a 5-byte key fills
    // bytes 0 to 4. A longer key keeps only its first 32 bytes.
    explicit KeyBuffer(const std::string& key) {
        bytes_.fill(0);
        std::memcpy(bytes_.data(), key.data(), std::min(key.size(), bytes_.size()));
    }
    // explicit_bzero is not removed as a dead store the way a plain memset before destruction can
    // be.
    ~KeyBuffer() { explicit_bzero(bytes_.data(), bytes_.size()); }
    const unsigned char* data() const { return bytes_.data(); }

private:
    std::array<unsigned char, SaveCipher::kKeySize> bytes_;
};

// This deleter frees the context through the loaded library on every return path of crypt.
struct CtxFree {
    const CryptoLibrary* crypto;
    void operator()(EVP_CIPHER_CTX* ctx) const { crypto->cipher_ctx_free(ctx); }
};

void logCipherError(bool decrypting, const char* reason) {
    logLine(std::string("Error: NSData: Could not ") + (decrypting ? "decrypt" : "encrypt") + " data: " + reason);
}

const char* reasonForOpenSslError(const CryptoLibrary& crypto) {
    // Peeks at the newest queued error without removing it, and the caller clears the queue
    // afterwards.
    unsigned long err = crypto.err_peek_last_error();
    // The cipher itself runs in the default provider, which reports bad padding under its own library.
    int lib = ERR_GET_LIB(err), reason = ERR_GET_REASON(err);
    if ((lib == ERR_LIB_EVP && reason == EVP_R_BAD_DECRYPT) || (lib == ERR_LIB_PROV && reason == PROV_R_BAD_DECRYPT))
        return "Decode error";
    return "Unknown error";
}

bool crypt(const std::string& in, const std::string& key, bool decrypting, std::string& out) {
    out.clear();
    // Lengths pass to the library as int and the output grows by one block, so inputs above
    // INT_MAX - 16 are refused before either can overflow.
    if (in.size() > static_cast<std::size_t>(INT_MAX) - SaveCipher::kBlockSize) {
        logCipherError(decrypting, "Param error");
        return false;
    }
    // A ciphertext is whole blocks; anything else was cut or padded by someone else.
    if (decrypting && in.size() % SaveCipher::kBlockSize != 0) {
        logCipherError(decrypting, "Alignment error");
        return false;
    }
    const CryptoLibrary* crypto = CryptoLibrary::get();
    if (!crypto) {
        logCipherError(decrypting, "Unknown error");
        return false;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(crypto->cipher_ctx_new(), CtxFree{crypto});
    if (!ctx) {
        logCipherError(decrypting, "Memory failure");
        return false;
    }
    KeyBuffer keyBytes(key);
    // Errors left by earlier calls on this thread are cleared, so a failure's reason belongs to
    // this run.
    crypto->err_clear_error();
    // Encryption adds 1 to 16 bytes of padding, so 32 plain bytes become 48. A decryption's output
    // is never longer than its input.
    std::string buffer(in.size() + SaveCipher::kBlockSize, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(&buffer[0]);
    int produced = 0, tail = 0;
    // Each step runs only if the one before returned 1, and the last init argument picks decrypt
    // (0) or encrypt (1). Final writes the padding on encryption, and on decryption checks and
    // strips it, which is where a wrong key usually fails.
    bool ok = crypto->cipher_init_ex(ctx.get(), crypto->aes_256_ecb(), nullptr, keyBytes.data(), nullptr,
                                     decrypting ? 0 : 1) == 1 &&
              crypto->cipher_ctx_set_padding(ctx.get(), 1) == 1 &&
              crypto->cipher_update(ctx.get(), outBytes, &produced, reinterpret_cast<const unsigned char*>(in.data()),
                                    static_cast<int>(in.size())) == 1 &&
              crypto->cipher_final_ex(ctx.get(), outBytes + produced, &tail) == 1;
    if (!ok) {
        logCipherError(decrypting, reasonForOpenSslError(*crypto));
        crypto->err_clear_error();
        // Decryption may already have written plain text into the buffer, so it is wiped before
        // being dropped.
        explicit_bzero(&buffer[0], buffer.size());
        return false;
    }
    // For example, decrypting 48 bytes can give 32 from update and 5 from final, when the last
    // block carried 11 padding bytes, leaving 37.
    buffer.resize(static_cast<std::size_t>(produced + tail));
    out = std::move(buffer);
    return true;
}

}  // namespace

bool SaveCipher::encrypt(const std::string& plain, const std::string& key, std::string& out) {
    return crypt(plain, key, false, out);
}

bool SaveCipher::decrypt(const std::string& cipher, const std::string& key, std::string& out) {
    return crypt(cipher, key, true, out);
}

void SaveCipher::prepare() {
    // A library that cannot be loaded says so once, here; the throwaway block's own lines are dropped.
    const CryptoLibrary* crypto = CryptoLibrary::get();
    if (!crypto) return;
    LogHold quiet;
    std::string out;
    crypt(std::string(kBlockSize, '\0'), std::string(), false, out);
    quiet.take();
    // Only the library's shared set-up is wanted: this thread's state goes now (see SaveWriter).
    crypto->thread_stop();
}

bool SaveCipher::writeEncryptedFile(const std::string& path, const std::string& text, const std::string& key) {
    std::string cipher;
    // Short-circuit evaluation means the file is untouched when encryption fails.
    return encrypt(text, key, cipher) && writeFileAtomically(path, cipher);
}

std::string SaveCipher::readEncryptedFile(const std::string& path, const std::string& key) {
    std::string cipher, text;
    // Every failure returns the same empty string, so the caller cannot tell a missing file from a
    // damaged one.
    if (!readFile(path, cipher, kMaxSaveFileBytes)) return std::string();
    if (!decrypt(cipher, key, text)) return std::string();
    // A wrong key or damaged file can still pass the padding check, so decrypted text that is not
    // UTF-8 is refused as well.
    if (!isValidUtf8(text)) {
        logLine("Save file " + path + " does not decrypt to UTF-8 text");
        return std::string();
    }
    return text;
}

// Each lead byte fixes how many continuation bytes follow and the smallest code point allowed for
// that length, and the assembled value is then range-checked.
bool isValidUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned cp, min;
        // For example, C3 A9 gives cp 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80
        // and is accepted. C0 80 assembles to 0, an overlong form, and is refused.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            // Stray continuation bytes (10xxxxxx) and lead bytes F8 to FF are refused here.
            return false;
        }
        // The lead byte plus extra continuation bytes must fit, so at least extra + 1 bytes have
        // to remain from p.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // This refuses anything past U+10FFFF (for example F4 90 80 80) and the UTF-16 surrogates
        // D800 to DFFF.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace platform
