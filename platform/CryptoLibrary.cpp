/*
 * Loads the OpenSSL 3 crypto library at run time with dlopen and binds the cipher, error and
 * thread-cleanup entry points into a CryptoLibrary table. This happens once per process, under a
 * mutex. get opens the library when needed, while ifLoaded binds it only when something has
 * already loaded it. A load failure recorded by get, or a binding failure, is final for both.
 */
#include "CryptoLibrary.h"

#include "DynamicSymbol.h"
#include "Log.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <mutex>

namespace platform {
namespace {

static_assert(OPENSSL_VERSION_MAJOR == 3, "the library's name below carries the headers' major version");
constexpr const char* kLibraryName = "libcrypto.so.3";

bool bindAll(void* library, CryptoLibrary& api) {
    // The && chain stops at the first missing name, and the caller then discards the partly filled
    // table.
    return bindSymbol(library, "EVP_CIPHER_CTX_new", api.cipher_ctx_new) &&
           bindSymbol(library, "EVP_CIPHER_CTX_free", api.cipher_ctx_free) &&
           bindSymbol(library, "EVP_CipherInit_ex", api.cipher_init_ex) &&
           bindSymbol(library, "EVP_CIPHER_CTX_set_padding", api.cipher_ctx_set_padding) &&
           bindSymbol(library, "EVP_CipherUpdate", api.cipher_update) &&
           bindSymbol(library, "EVP_CipherFinal_ex", api.cipher_final_ex) &&
           bindSymbol(library, "EVP_aes_256_ecb", api.aes_256_ecb) &&
           bindSymbol(library, "ERR_peek_last_error", api.err_peek_last_error) &&
           bindSymbol(library, "ERR_clear_error", api.err_clear_error) &&
           bindSymbol(library, "OPENSSL_thread_stop", api.thread_stop);
}

struct Loaded {
    std::mutex mutex;
    bool tried = false;
    const CryptoLibrary* api = nullptr;
};

// The library stays loaded once opened (OpenSSL pins itself anyway), so the table is never freed.
const CryptoLibrary* load(bool openIfNeeded) {
    static Loaded* state = new Loaded();
    std::lock_guard<std::mutex> lock(state->mutex);
    // A recorded failure returns null at once, with no new attempt and no second log line.
    if (state->api || state->tried) return state->api;
    // Lazily bound: the first save is often made on the way out, where binding every call up front costs time.
    void* library = dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL | (openIfNeeded ? 0 : RTLD_NOLOAD));
    if (!library) {
        // ifLoaded finding nothing is not recorded as a failure, so a later get can still open the
        // library.
        if (!openIfNeeded) return nullptr;
        state->tried = true;
        const char* why = dlerror();
        logLine(std::string("Crypto: ") + kLibraryName + " cannot be loaded: " + (why ? why : "unknown error"));
        return nullptr;
    }
    auto* api = new CryptoLibrary{};
    if (!bindAll(library, *api)) {
        state->tried = true;
        logLine(std::string("Crypto: ") + kLibraryName + " lacks an entry point it needs");
        delete api;
        return nullptr;
    }
    // Once it is stored, every later call from either entry point returns this same table.
    state->api = api;
    return api;
}

}  // namespace

const CryptoLibrary* CryptoLibrary::get() { return load(true); }

const CryptoLibrary* CryptoLibrary::ifLoaded() { return load(false); }

}  // namespace platform
