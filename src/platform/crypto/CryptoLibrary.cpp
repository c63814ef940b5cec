#include "platform/crypto/CryptoLibrary.h"

namespace cryptoapi {

LOADED_LIBRARY_TABLE(Functions, "libcrypto.so.3", TOLVARIN_CRYPTO_FUNCTIONS)

const Sha256Block* sha256Block()
{
    static const Sha256Block* const loaded = []() -> const Sha256Block* {
        static Sha256Block block;
        return load() && theLibrary().resolve("SHA256_Transform", block.transform) ? &block : nullptr;
    }();
    return loaded;
}

} // namespace cryptoapi
