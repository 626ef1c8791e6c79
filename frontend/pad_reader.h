// Gamepads for the front end's dialogs: SDL's game controllers read without a window.
//
// Does: starts SDL's game controller alone (no video, so it needs no window and no focus),
// adds the player's extra mappings, opens every pad SDL announces (those present at the start
// and those plugged in later) and closes the ones pulled out; turns the buttons and the left
// stick (with a dead zone) of every open pad into one stream of presses and releases, a
// button held when its pad opens counting only once let go; closes everything on stop, so
// another program can take the pads.
// Does not: repeat held directions or know about widgets (PadNavigation does), read the right
// stick or the triggers, or rumble.
#pragma once

#include <memory>
#include <vector>

namespace crv {

/// What a pad says to a dialog, whichever pad it came from.
enum class PadInput {
    Up,
    Down,
    Left,
    Right,
    Accept,          // A
    Cancel,          // B
    Start,           // Start
    Menu,            // Back
    PreviousControl, // left shoulder
    NextControl,     // right shoulder
    Other,           // a button with no part in the dialogs (X, Y, the guide button, ...)
};

struct PadEvent {
    PadInput input;
    bool pressed; // false: released
    int button;   // SDL's game-controller button, or noPadButton for the stick
};

constexpr int noPadButton = -1;

class PadReader {
  public:
    PadReader();
    ~PadReader();
    PadReader(const PadReader&) = delete;
    PadReader& operator=(const PadReader&) = delete;

    /// Starts SDL's game controller and loads the extra mappings; the pads present are
    /// announced to the next poll. False, with one line on standard error, where SDL cannot
    /// start it. Starting a running reader does nothing.
    bool start();

    /// Closes every pad and SDL's game controller. Stopping a stopped reader does nothing.
    void stop();

    bool running() const { return m_running; }

    /// Takes every event SDL holds: opens and closes pads, and appends the presses and
    /// releases to `events` in the order they came.
    void poll(std::vector<PadEvent>& events);

    /// The pads open now.
    int openPads() const;

  private:
    struct Pads;
    std::unique_ptr<Pads> m_pads;
    bool m_running = false;
};

} // namespace crv
