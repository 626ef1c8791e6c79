// Who sent a game, without accounts: the name a player plays under and the key that claims it.
#pragma once

#include <string>
#include <string_view>

namespace crv::scores {

/// The longest name in bytes, as the score tables' rows hold it (40 bytes with the end).
constexpr std::size_t maxNameBytes = 39;
/// A player's key: a random 128-bit token as 32 lowercase hexadecimal digits.
constexpr std::size_t playerKeyDigits = 32;

/// Whether `name` may stand in a table: 1 to 39 bytes of valid UTF-8 (no overlong forms, no
/// surrogates), no control characters (C0, DEL, C1) and not only spaces. False with the reason
/// in words for the player.
bool checkPlayerName(std::string_view name, std::string& why);

/// Whether `key` is 32 lowercase hexadecimal digits.
bool checkPlayerKey(std::string_view key);

/// SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

} // namespace crv::scores
