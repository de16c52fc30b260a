// SHA-256 (FIPS 180-4) and HMAC (RFC 2104) over it.
#include "oslayer/Sha256.h"

#include <cstring>

namespace os {

namespace {

// Computes SHA-256 over data given in pieces, and builds HMAC and hex text on top of it. Add
// gathers bytes into a 64-byte buffer and runs Block on each full one, which mixes it into the
// eight state words. Finish sends its padding through the same Add, then writes the state out as
// the digest. It does not reset the object, so each message needs a fresh Sha256.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31: at 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

} // namespace

Sha256::Sha256()
    : fState{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}
{
}

void Sha256::Block(const uint8_t* p)
{
    uint32_t w[64];
    // Words are read with the high byte first whatever the machine's own order: bytes 61 62 63 80
    // become 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(p[4 * i]) << 24) | (uint32_t(p[4 * i + 1]) << 16) | (uint32_t(p[4 * i + 2]) << 8) |
               uint32_t(p[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = fState[0], b = fState[1], c = fState[2], d = fState[3];
    uint32_t e = fState[4], f = fState[5], g = fState[6], h = fState[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        const uint32_t ch = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + ch + kRound[i] + w[i];
        const uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        const uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + maj;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The old state is added to the mixed one, so each block's result depends on all blocks before
    // it. Sums wrap at 32 bits, as the algorithm wants.
    fState[0] += a;
    fState[1] += b;
    fState[2] += c;
    fState[3] += d;
    fState[4] += e;
    fState[5] += f;
    fState[6] += g;
    fState[7] += h;
}

void Sha256::Add(std::span<const uint8_t> bytes)
{
    fTotal += bytes.size();
    for (uint8_t byte : bytes) {
        fBuffer[fBuffered++] = byte;
        if (fBuffered == fBuffer.size()) {
            Block(fBuffer.data());
            // Emptying the buffer here keeps fBuffered below 64 between calls, so there is always
            // room for the next byte.
            fBuffered = 0;
        }
    }
}

Sha256Digest Sha256::Finish()
{
    // Must be taken before padding, since the Add calls below raise fTotal too.
    const uint64_t bits = fTotal * 8;
    const uint8_t one = 0x80, zero = 0;
    // The 0x80 byte and zeros fill up to byte 56, leaving 8 for the length. A 3-byte message takes
    // 52 zeros and ends in one block; with 60 bytes the padding runs over into a second.
    Add({&one, 1});
    while (fBuffered != 56) Add({&zero, 1});
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (56 - 8 * i));
    Add(length);
    Sha256Digest out{};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k) out[4 * i + k] = uint8_t(fState[i] >> (24 - 8 * k));
    return out;
}

Sha256Digest HashSha256(std::span<const uint8_t> bytes)
{
    Sha256 h;
    h.Add(bytes);
    return h.Finish();
}

Sha256Digest HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message)
{
    std::array<uint8_t, 64> block{};
    // A key over 64 bytes is replaced by its 32-byte digest; a shorter one is used as it is, with
    // zeros after it.
    if (key.size() > block.size()) {
        const Sha256Digest k = HashSha256(key);
        std::memcpy(block.data(), k.data(), k.size());
    } else if (!key.empty()) {
        std::memcpy(block.data(), key.data(), key.size());
    }
    std::array<uint8_t, 64> inner{}, outer{};
    for (size_t i = 0; i < block.size(); ++i) {
        inner[i] = block[i] ^ 0x36;
        outer[i] = block[i] ^ 0x5c;
    }
    // The inner hash covers the masked key and the message; the outer covers the other masked key
    // and that result.
    Sha256 a;
    a.Add(inner);
    a.Add(message);
    const Sha256Digest innerHash = a.Finish();
    Sha256 b;
    b.Add(outer);
    b.Add(innerHash);
    return b.Finish();
}

std::string HexOf(const Sha256Digest& digest)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : digest) {
        // High half first, so 0x0a gives "0a" and each byte takes two digits.
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

} // namespace os
