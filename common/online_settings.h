// The online side's settings in "online.cfg": whether the player takes part, the scores
// server, the name to play under and the player's key. A file of its own, so that
// "corvanth.cfg" and every other shared file keep their formats.
//
// The file: one `key=value` a line, `take_part=0|1`, `server=URL`, `name=NAME` (UTF-8) and
// `player_key=` 32 lowercase hexadecimal digits. A missing or damaged line means its default:
// not taking part, no server, no name, no key.
#pragma once

#include "common/file_io.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace crv {

constexpr const char* onlineSettingsFileName = "online.cfg";
/// A few lines of a short address, a 39-byte name and a key take far less; longer is damaged.
constexpr std::size_t onlineSettingsBytesMax = 4096;
/// A player's key: a random 128-bit token, as hexadecimal digits.
constexpr std::size_t playerKeyDigits = 32;

struct OnlineSettings {
    bool takePart = false;
    std::string server; // "" until the player names one
    std::string name;   // at most 39 bytes of UTF-8, as a table's row holds it
    std::string playerKey;
};

/// Reads the file's text leniently: each known line that holds a good value sets it, any
/// other line is skipped and counted in `damagedLines`, if given.
OnlineSettings parseOnlineSettings(std::string_view text, int* damagedLines = nullptr);

/// The file's text for `settings`, every key on its line.
std::string formatOnlineSettings(const OnlineSettings& settings);

/// "online.cfg" of the working directory: defaults when it is missing; a file that cannot be
/// read, is too long, or has damaged lines gives what it holds that is good, with one line on
/// standard error.
OnlineSettings readOnlineSettings();

/// Writes "online.cfg" with the safe writer.
FileStatus writeOnlineSettings(const OnlineSettings& settings);

/// A new player's key from the system's secure random source; "" when it gave none.
std::string makePlayerKey();

/// Whether `key` is 32 lowercase hexadecimal digits.
bool isPlayerKey(std::string_view key);

/// Whether the front end may talk to `address`: an `https://` address, or `http://` to a
/// loopback address (127.0.0.0/8, [::1] or localhost) for a server on this machine. False with
/// the reason in words for the player.
bool checkServerAddress(std::string_view address, std::string& why);

} // namespace crv
