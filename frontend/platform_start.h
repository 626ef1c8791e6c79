// Qt's window system at start-up: a front end with no display says so in one line and exits 1.
//
// Does: holds what Qt says while QApplication connects to the window system; when Qt finds no
// platform it can use, prints "corvanth: cannot open the main menu: REASON" and exits with
// status 1 instead of Qt's own advice and abort; once connected, passes the held messages on.
// Does not: choose the platform (QT_QPA_PLATFORM, -platform and Qt's defaults decide).
#pragma once

namespace crv {

/// The exit status when there is no display to show the menu on, as the game's.
constexpr int noDisplayStatus = 1;

/// Before QApplication is made: takes over Qt's messages until `endPlatformStart`.
void beginPlatformStart();

/// Once QApplication is made: Qt's messages go where they went before, the held ones first.
void endPlatformStart();

} // namespace crv
