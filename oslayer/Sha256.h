// SHA-256 and HMAC-SHA-256, for the network session's join password: the password is checked by a
// challenge and a keyed answer, never sent as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace os {

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void Add(std::span<const uint8_t> bytes);
    Sha256Digest Finish();

private:
    void Block(const uint8_t* p);

    std::array<uint32_t, 8> fState;
    std::array<uint8_t, 64> fBuffer{};
    size_t fBuffered = 0;
    uint64_t fTotal = 0; // bytes added
};

Sha256Digest HashSha256(std::span<const uint8_t> bytes);
Sha256Digest HmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message);
// The digest as 64 lower-case hex digits, its first byte first.
std::string HexOf(const Sha256Digest& digest);

} // namespace os
