// The player's comfort options in "comfort.cfg": the cues' volume, the pause when the game's
// window is left, and the colour aid. A file of its own beside "controls.cfg", so that
// "corvanth.cfg" keeps its format; the front end writes it, the game reads it at start-up.
//
// The file: one `key = value` a line, `volume = 0..100` (per cent), `pause_when_away = yes|no`
// and `colour_aid = yes|no`; blank lines and lines starting with "#" are skipped. A missing or
// damaged line means its default: full volume, pausing when away, no colour aid.
#pragma once

#include "common/file_io.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace crv {

constexpr const char* comfortFileName = "comfort.cfg";
/// Three short lines take under 100 bytes; a file far longer is damaged.
constexpr std::size_t comfortFileBytesMax = 4096;
constexpr int volumePercentMax = 100;

struct Comfort {
    int volumePercent = volumePercentMax;
    bool pauseWhenAway = true;
    bool colourAid = false;
};

inline bool operator==(const Comfort& a, const Comfort& b) {
    return a.volumePercent == b.volumePercent && a.pauseWhenAway == b.pauseWhenAway &&
           a.colourAid == b.colourAid;
}

/// The options `text` gives: each good line sets its option; a line with an unknown key, a bad
/// value, or a key named again is skipped and adds one line to `complaints` (without a
/// trailing newline) when given.
Comfort parseComfort(std::string_view text, std::string* complaints = nullptr);

/// The file's text: every option on its line.
std::string formatComfort(const Comfort& comfort);

/// "comfort.cfg" of the working directory: defaults when it is missing; each complaint of
/// parseComfort, and a file that cannot be read, as one line on standard error. Never writes.
Comfort readComfort(const char* fileName = comfortFileName);

/// Replaces the file with formatComfort's text through replaceFile.
FileStatus writeComfort(const Comfort& comfort, const char* fileName = comfortFileName);

} // namespace crv
