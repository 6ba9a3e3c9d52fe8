#pragma once
// OpenSSL's libcrypto, opened the first time a save is encrypted or decrypted instead of at
// launch: the menu never needs it, and mapping it costs start-up time and over a megabyte of
// memory. The entry points keep OpenSSL's own types.
#include <openssl/evp.h>

namespace platform {

struct CryptoLibrary {
    EVP_CIPHER_CTX* (*cipher_ctx_new)();
    void (*cipher_ctx_free)(EVP_CIPHER_CTX* ctx);
    int (*cipher_init_ex)(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, ENGINE* engine, const unsigned char* key,
                          const unsigned char* iv, int encrypting);
    int (*cipher_ctx_set_padding)(EVP_CIPHER_CTX* ctx, int padding);
    int (*cipher_update)(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outLength, const unsigned char* in,
                         int inLength);
    int (*cipher_final_ex)(EVP_CIPHER_CTX* ctx, unsigned char* out, int* outLength);
    const EVP_CIPHER* (*aes_256_ecb)();
    unsigned long (*err_peek_last_error)();
    void (*err_clear_error)();
    void (*thread_stop)();

    // Loaded on the first call from any thread and kept to the end; null, with one log line, when
    // the library cannot be loaded.
    static const CryptoLibrary* get();
    // Null unless something has loaded the library already (a save, or libcurl's TLS).
    static const CryptoLibrary* ifLoaded();
};

}  // namespace platform
