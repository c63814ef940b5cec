/*
 * Hashes messages with SHA-256, 64 bytes at a time. digest() feeds the whole blocks of a message
 * to compress(), then one or two padded blocks made on the stack, and writes the resulting state
 * out big-endian. compress() picks its block function on the first call, by what the processor
 * reports, and keeps it for the rest of the run. Both block functions add their result to the
 * caller's state, so a message's blocks must go in order, starting from kInitial.
 */
#include "platform/crypto/Sha256.h"

#include <QtEndian>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace sha256 {

namespace {

// The alignment is needed by the aligned 16-byte loads of compressShaInstructions(), which fault
// on an address that is not a multiple of 16.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must lie between 1 and 31: at 0 the left shift would be by 32, undefined for a 32-bit value.
constexpr std::uint32_t rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

} // namespace

namespace detail {

void compressPortable(State& state, const unsigned char* block)
{
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = qFromBigEndian<std::uint32_t>(block + 4 * i);
    // The schedule feeds on itself, so it must be filled upwards: w[16], for one, comes from w[0],
    // w[1], w[9] and w[14].
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#if defined(__x86_64__)

bool hasShaInstructions()
{
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d))
            return false;
        // SSSE3 gives the byte shuffle and the byte align, SSE4.1 the blend; the SHA bit alone
        // would not cover them.
        const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
            return false;
        return ssse3 && sse41 && (b & (1u << 29)) != 0;
    }();
    return has;
}

// The rounds four at a time with the SHA extensions: the state is held as
// the two halves the instructions take (ABEF and CDGH), and the message
// schedule is made four words at a time from the four before it.
__attribute__((target("sha,sse4.1,ssse3"))) void compressShaInstructions(State& state,
                                                                          const unsigned char* block)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    // The names read from the highest lane to the lowest. Swapping and reversing lanes first lets
    // one align and one blend put A, B, E, F and C, D, G, H together.
    __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    const __m128i abefBefore = abef, cdghBefore = cdgh;

    __m128i w[16];
    for (int i = 0; i < 4; ++i)
        w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), byteSwap);
    // w[i] holds schedule words 4i to 4i + 3. For w[4], words 16 to 19, the align takes words 9 to
    // 12 out of w[2] and w[3].
    for (int i = 4; i < 16; ++i)
        w[i] = _mm_sha256msg2_epu32(
            _mm_add_epi32(_mm_sha256msg1_epu32(w[i - 4], w[i - 3]), _mm_alignr_epi8(w[i - 1], w[i - 2], 4)),
            w[i - 1]);
    for (int i = 0; i < 16; ++i) {
        __m128i message = _mm_add_epi32(w[i], _mm_load_si128(reinterpret_cast<const __m128i*>(kRound + 4 * i)));
        // Two rounds turn the old ABEF into the new CDGH, so the variables trade roles here and
        // trade back at the second call. Each call reads the two low words of `message`, hence the
        // shuffle between them.
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
        message = _mm_shuffle_epi32(message, 0x0E);
        abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

#else

bool hasShaInstructions()
{
    return false;
}

void compressShaInstructions(State& state, const unsigned char* block)
{
    compressPortable(state, block);
}

#endif

} // namespace detail

void compress(State& state, const unsigned char* block)
{
    static const auto function =
        detail::hasShaInstructions() ? &detail::compressShaInstructions : &detail::compressPortable;
    function(state, block);
}

void storeDigest(const State& state, unsigned char* out)
{
    for (int i = 0; i < 8; ++i)
        qToBigEndian(state[i], out + 4 * i);
}

QByteArray digest(QByteArrayView message)
{
    State state = kInitial;
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    // A message of 150 bytes has 128 in whole blocks and leaves 22 for the tail.
    const qsizetype whole = message.size() / kBlockBytes * kBlockBytes;
    for (qsizetype at = 0; at < whole; at += kBlockBytes)
        compress(state, bytes + at);
    // The rest, the closing bit and the length in bits: one block or two.
    unsigned char tail[2 * kBlockBytes] = {};
    const qsizetype rest = message.size() - whole;
    if (rest > 0)
        std::memcpy(tail, bytes + whole, std::size_t(rest));
    tail[rest] = 0x80;
    // The closing byte and the 8 length bytes need 9 free: a rest of 55 still fits one block, a
    // rest of 56 takes two.
    const int blocks = rest + 1 + 8 > kBlockBytes ? 2 : 1;
    qToBigEndian(quint64(message.size()) * 8, tail + blocks * kBlockBytes - 8);
    for (int i = 0; i < blocks; ++i)
        compress(state, tail + i * kBlockBytes);
    QByteArray out(kDigestBytes, Qt::Uninitialized);
    storeDigest(state, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

} // namespace sha256
