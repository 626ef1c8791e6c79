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

TEST(DesktopWindowTest, TheDesktopsScaleIsItsXftDpiOver96) {
    const struct {
        const char* resources;
        float scale;
    } cases[] = {
        {"Xft.dpi:\t192\n", 2.0f},
        {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5f},
        {"Xft.dpi: 96", 1.0f},
        {"Xft.dpi:\t72\n", 1.0f},  // smaller than the chosen size: never
        {"Xft.dpi:\t960\n", 4.0f}, // a mistake, followed only so far
        {"Xft.dpi:\tlarge\n", 1.0f},
        {"Xft.dpi:\tnan\n", 1.0f},
        {"*dpi:\t192\nMyXft.dpi: 192\n", 1.0f},
        {"", 1.0f},
        {nullptr, 1.0f}, // a display without resources
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resources != nullptr ? c.resources : "null");
        EXPECT_EQ(crv::desktopScaleFromResources(c.resources), c.scale);
    }
}

} // namespace
