/*
 * Builds the libcrypto function table from the header's name list.
 */
#include "platform/crypto/CryptoLibrary.h"

namespace cryptoapi {

LOADED_LIBRARY_TABLE(Functions, "libcrypto.so.3", TOLVARIN_CRYPTO_FUNCTIONS)

} // namespace cryptoapi
