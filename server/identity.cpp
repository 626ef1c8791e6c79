// Who sent a game: names, keys, and the hash that stores a key and tells replays apart.
#include "server/identity.h"

#include <array>
#include <cstdint>

namespace crv::scores {

namespace {

/// The code point of the UTF-8 sequence at `at`, and its length; false for a sequence that is
/// not valid UTF-8.
bool nextCodePoint(std::string_view text, std::size_t at, std::uint32_t& codePoint,
                   std::size_t& length) {
    // Bytes are read through uint8_t so that lead and continuation bytes of 0x80 and above compare
    // as positive values rather than as negative chars. The caller must pass `at` below
    // text.size(), because the first byte is read before any length check.
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t first = byte(at);
    // The smallest code point each sequence length may carry. A value below it is an overlong form
    // and is rejected at the end: 0xC0 0x80 decodes to 0, which is below 0x80.
    std::uint32_t minimum = 0;
    if (first < 0x80) {
        codePoint = first;
        length = 1;
        return true;
    }
    // A 110xxxxx lead starts two bytes and keeps its low five bits. For example, 0xC3 0xA9 becomes
    // (0x03 << 6) | 0x29 = 0xE9, which passes the minimum of 0x80.
    if ((first & 0xe0) == 0xc0) {
        codePoint = first & 0x1f;
        length = 2;
        minimum = 0x80;
    } else if ((first & 0xf0) == 0xe0) {
        codePoint = first & 0x0f;
        length = 3;
        minimum = 0x800;
    } else if ((first & 0xf8) == 0xf0) {
        codePoint = first & 0x07;
        length = 4;
        minimum = 0x10000;
    } else {
        return false;
    }
    // A sequence cut short by the end of the text fails here, before any continuation byte past
    // the end is read. The subtraction cannot wrap, since `at` is below the size.
    if (text.size() - at < length) {
        return false;
    }
    // Each following byte must match 10xxxxxx and adds six bits below those already gathered.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            return false;
        }
        codePoint = codePoint << 6 | (byte(at + i) & 0x3f);
    }
    // After decoding, the value must not be overlong, must not exceed U+10FFFF, and must not be a
    // UTF-16 surrogate (D800..DFFF).
    return codePoint >= minimum && codePoint <= 0x10ffff &&
           !(codePoint >= 0xd800 && codePoint <= 0xdfff);
}

// SHA-256 as FIPS 180-4 gives it.
constexpr std::array<std::uint32_t, 64> roundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass shift counts from 2 to 25 only. A count of 0 or 32 would make `32 - bits` shift a
// 32-bit value by its full width.
std::uint32_t rotateRight(std::uint32_t value, int bits) {
    return value >> bits | value << (32 - bits);
}

// Mixes one 64-byte block into the running eight-word state. Blocks must be fed in message order,
// and the final padded block or blocks must come last.
void compressBlock(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
    std::uint32_t w[64];
    // The first 16 schedule words are the block read as big-endian 32-bit words.
    for (int i = 0; i < 16; ++i) {
        w[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 |
               static_cast<std::uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<std::uint32_t>(block[4 * i + 2]) << 8 |
               static_cast<std::uint32_t>(block[4 * i + 3]);
    }
    // The remaining 48 schedule words are each derived from four earlier ones. Unsigned arithmetic
    // wraps modulo 2^32, which the hash relies on.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The 64 rounds work on copies, so the state is changed only by the additions at the end.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + roundConstants[i] + w[i];
        const std::uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding the round results onto the state, rather than replacing it, chains each block onto
    // all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace

// Checks run from cheapest to dearest: empty, then byte length, then a decode of every code point.
// `why` is written only when the result is false.
bool checkPlayerName(std::string_view name, std::string& why) {
    if (name.empty()) {
        why = "a name is needed";
        return false;
    }
    // The length is counted in bytes, not characters, so a name of multi-byte characters reaches
    // the limit sooner.
    if (name.size() > nameBytesMax) {
        why = "the name is " + std::to_string(name.size()) + " bytes long; at most " +
              std::to_string(nameBytesMax) + " fit in a table";
        return false;
    }
    bool onlySpaces = true;
    // The index moves by each sequence's decoded length, so it always lands on a lead byte.
    for (std::size_t at = 0; at < name.size();) {
        std::uint32_t codePoint = 0;
        std::size_t length = 0;
        if (!nextCodePoint(name, at, codePoint, length)) {
            why = "the name is not valid UTF-8";
            return false;
        }
        // This rejects C0 (below U+0020) and DEL through C1 (U+007F..U+009F). Tabs and newlines
        // therefore fail here, before the spaces test.
        if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) {
            why = "the name holds a control character";
            return false;
        }
        // Only U+0020 counts as a space. A name made solely of, say, U+00A0 passes.
        onlySpaces = onlySpaces && codePoint == ' ';
        at += length;
    }
    if (onlySpaces) {
        why = "a name is needed, not only spaces";
        return false;
    }
    return true;
}

// Full blocks are hashed straight from the input. Only the remainder is copied into a padded tail.
std::string sha256Hex(std::string_view bytes) {
    std::array<std::uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // This rounds down to a multiple of 64. For 130 bytes, whole is 128 and rest is 2.
    std::size_t whole = bytes.size() / 64 * 64;
    for (std::size_t at = 0; at < whole; at += 64) {
        compressBlock(state, data + at);
    }
    // The rest, the 0x80 that ends the message and its length in bits, in one or two blocks.
    std::uint8_t tail[128] = {};
    const std::size_t rest = bytes.size() - whole;
    for (std::size_t i = 0; i < rest; ++i) {
        tail[i] = data[whole + i];
    }
    // Rest is at most 63, so the 0x80 marker always fits in the 128-byte tail.
    tail[rest] = 0x80;
    // The marker plus an 8-byte length needs rest + 9 bytes. With rest = 55 that is 64, so one
    // block suffices; with rest = 56 it needs two. Empty input gives rest = 0 and one block.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    // The bit length fills the tail's last eight bytes, most significant byte first.
    for (int i = 0; i < 8; ++i) {
        tail[tailSize - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    for (std::size_t at = 0; at < tailSize; at += 64) {
        compressBlock(state, tail + at);
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // Each state word yields eight digits, high nibble first, for 64 characters in all.
    for (const std::uint32_t word : state) {
        for (int shift = 28; shift >= 0; shift -= 4) {
            hex.push_back(digits[(word >> shift) & 0xf]);
        }
    }
    return hex;
}

} // namespace crv::scores
