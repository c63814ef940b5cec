// libcrypto (OpenSSL), loaded when a secret is first sealed or opened, a
// signature first checked or a code first hashed (dlopen of libcrypto.so.3) rather than with the
// program: its 4 MB library and its start-up initialisation would cost every
// run time and memory, and most runs need neither. The program calls libcrypto
// only through this table; the types and constants are OpenSSL's own.
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include "platform/system/LoadedLibrary.h"

#define TOLVARIN_CRYPTO_FUNCTIONS(F)                                                                \
    F(BIO_free) F(BIO_new_mem_buf) F(EVP_CIPHER_CTX_ctrl) F(EVP_CIPHER_CTX_free)                     \
    F(EVP_CIPHER_CTX_new) F(EVP_DecryptFinal_ex) F(EVP_DecryptInit_ex) F(EVP_DecryptUpdate)          \
    F(EVP_DigestVerify) F(EVP_DigestVerifyInit) F(EVP_EncryptFinal_ex) F(EVP_EncryptInit_ex)         \
    F(EVP_EncryptUpdate) F(EVP_MD_CTX_free) F(EVP_MD_CTX_new) F(EVP_PKEY_free)                       \
    F(EVP_PKEY_get_base_id) F(EVP_aes_256_gcm) F(EVP_sha256) F(PEM_read_bio_PUBKEY) F(RAND_bytes)   \
    F(EVP_DigestInit_ex) F(EVP_DigestUpdate) F(EVP_DigestFinal_ex) F(PKCS5_PBKDF2_HMAC)

namespace cryptoapi {

struct Functions {
    TOLVARIN_CRYPTO_FUNCTIONS(LOADED_LIBRARY_POINTER)
};

const Functions* load();
const Functions& fn();
QString loadError();

} // namespace cryptoapi
