// Who sent a game, without accounts: the name a player plays under, and the hash that stores
// the key claiming it (a key is checked as the front end makes it: isPlayerKey).
#pragma once

#include "common/score_table.h"

#include <string>
#include <string_view>

namespace crv::scores {

/// Whether `name` may stand in a table: 1 to 39 bytes of valid UTF-8 (no overlong forms, no
/// surrogates), no control characters (C0, DEL, C1) and not only spaces. False with the reason
/// in words for the player.
bool checkPlayerName(std::string_view name, std::string& why);

/// SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

} // namespace crv::scores
