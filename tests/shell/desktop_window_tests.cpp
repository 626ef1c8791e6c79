// The desktop's side of the window: which drivers switch modes, and a window that fits.
#include "game/shell/desktop_window.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopWindowTest, AWindowLargerThanTheDesktopKeepsItsShapeAndFits) {
    const struct {
        int chosenWidth, chosenHeight, availableWidth, availableHeight;
        int width, height;
    } cases[] = {
        {640, 480, 1920, 1040, 640, 480},     // fits: the chosen size
        {1280, 1024, 1280, 1024, 1280, 1024}, // exactly the room there is
        {1280, 1024, 1200, 960, 1200, 960},   // weston's 1200x1000 less a title bar
        {1280, 1024, 1366, 728, 910, 728},    // too tall: as high as there is room
        {1024, 768, 800, 1200, 800, 600},     // too wide: as wide as there is room
        {640, 480, 0, 0, 640, 480},           // no desktop known: as chosen
    };
    for (const auto& c : cases) {
        const SDL_Point size = crv::fittedWindowSize(c.chosenWidth, c.chosenHeight,
                                                     c.availableWidth, c.availableHeight);
        EXPECT_EQ(size.x, c.width) << c.chosenWidth << "x" << c.chosenHeight << " in "
                                   << c.availableWidth << "x" << c.availableHeight;
        EXPECT_EQ(size.y, c.height) << c.chosenWidth << "x" << c.chosenHeight << " in "
                                    << c.availableWidth << "x" << c.availableHeight;
    }
}

TEST(DesktopWindowTest, OnlyWaylandNeverSwitchesTheDisplaysMode) {
    EXPECT_FALSE(crv::switchesDisplayModes("wayland"));
    EXPECT_TRUE(crv::switchesDisplayModes("x11"));
    EXPECT_TRUE(crv::switchesDisplayModes("KMSDRM"));
    EXPECT_TRUE(crv::switchesDisplayModes(nullptr));
}

} // namespace
