// SHA-256 of our own, for the log-in's code check: the check runs at every
// log-in, and loading libcrypto for it would keep that 4 MB library's pages
// resident for the rest of the run. The block function uses the processor's
// SHA instructions where it has them (about 60 ns a block, as fast as
// libcrypto's), and plain C++ elsewhere.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace sha256 {

using State = std::array<std::uint32_t, 8>;
constexpr int kBlockBytes = 64;
constexpr int kDigestBytes = 32;

// The starting state (FIPS 180-4, 5.3.3).
constexpr State kInitial{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// One 64-byte block hashed into `state`.
void compress(State& state, const unsigned char* block);

// The digest of a whole message.
QByteArray digest(QByteArrayView message);

// `state` as the digest's 32 bytes.
void storeDigest(const State& state, unsigned char* out);

namespace detail {
// The two block functions behind compress(), for the tests that hold them
// to each other; the SHA-instruction one only where hasShaInstructions().
void compressPortable(State& state, const unsigned char* block);
void compressShaInstructions(State& state, const unsigned char* block);
bool hasShaInstructions();
} // namespace detail

} // namespace sha256
