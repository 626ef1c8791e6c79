// The game's sound cues through SDL2_mixer.
//
// Does: loads the four cue files once at start-up; plays each cue at once on a single
// channel, so a new cue cuts off the one still playing; plays a short built-in beep for
// a cue whose file is missing, as a desktop's default sound would.
// Does not: report a cue that will not play. Without an audio device the game is silent,
// after one line on standard error.
#pragma once

#include "game/rules/game.h"

#include <cstdint>
#include <vector>

struct Mix_Chunk;

namespace crv {

struct SoundCues {
    bool open = false;
    Mix_Chunk* chunks[soundCueCount] = {};
    Mix_Chunk* beep = nullptr;
    /// The beep's samples in the device's format; the beep chunk plays from them in place.
    std::vector<std::uint8_t> beepSamples;
};

/// Opens the audio device and loads the cues from the working directory, to play at
/// `volumePercent` (0 to 100) of their own loudness; false means silence, with SDL's reason on
/// standard error.
bool openSoundCues(SoundCues& cues, int volumePercent = 100);

/// Starts the cue without waiting; the beep when its file could not be loaded.
void playCue(SoundCues& cues, SoundCue cue);

/// Stops playback and releases the device.
void closeSoundCues(SoundCues& cues);

} // namespace crv
