// What the game needs to know of the desktop its window lives on.
#pragma once

#include <SDL.h>

namespace crv {

/// Whether someone manages the window's size and place: true under Wayland and on an X
/// display with a window manager, false on a bare X server, where a request for full screen
/// changes nothing and the game must size its window itself.
bool windowIsManaged(SDL_Window* window);

/// Whether full screen may switch the display to the chosen mode. Not under Wayland: its
/// modes other than the output's own are only scaled by the compositor, which may leave the
/// picture unscaled in a corner; there the window covers the output and the game scales.
bool switchesDisplayModes(const char* videoDriver);

/// The window's size for a picture of the chosen size on a desktop whose usable area is
/// `availableWidth` x `availableHeight` (the window's frame taken off): the chosen size where
/// it fits, else the largest size of its shape that does, so no part of the picture lies
/// off the screen.
SDL_Point fittedWindowSize(int chosenWidth, int chosenHeight, int availableWidth,
                           int availableHeight);

/// The desktop's scale of its logical pixels, as X resources give it to every toolkit: Xft.dpi
/// over 96 in `resources` (the text of the RESOURCE_MANAGER property), from 1 up to
/// desktopScaleMax; 1 where it is missing, smaller or not a number.
float desktopScaleFromResources(const char* resources);

/// The largest desktop scale followed: a scale beyond is more likely a mistake than a screen.
constexpr float desktopScaleMax = 4.0f;

/// The scale of the X desktop the window is on (desktopScaleFromResources of its display's
/// resources); 1 elsewhere: under Wayland SDL sizes the window in logical pixels itself.
float desktopScale(SDL_Window* window);

} // namespace crv
