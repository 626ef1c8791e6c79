// Which video drivers the game asks SDL for, from its environment and the sockets there.
#include "game/shell/video_driver.h"

#include "tests/common/temp_dir_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

/// The sockets of a desktop where XDG_RUNTIME_DIR is /run/user/1000.
bool fakeSocket(const char* path) {
    // The only paths this check reports as sockets; wayland-5 and /tmp/gone.sock are left out, so
    // the cases that name them find nothing there.
    for (const char* socket :
         {"/run/user/1000/wayland-0", "/run/user/1000/wayland-1", "/tmp/compositor.sock"}) {
        // The match is exact, so a name only counts once it is joined to the runtime directory as
        // "/run/user/1000/wayland-1", while an absolute WAYLAND_DISPLAY is looked up as it stands.
        if (std::strcmp(path, socket) == 0) {
            return true;
        }
    }
    return false;
}

TEST(VideoDriverTest, WaylandFirstOnlyWhereItsDisplayIsNamedAndThereAndThePlayerChoseNone) {
    const char* runtime = "/run/user/1000";
    const char* none = nullptr;
    // Going by the case descriptions, each environment lists SDL_VIDEODRIVER, WAYLAND_DISPLAY and
    // XDG_RUNTIME_DIR in that order. A null driver list means the game asks SDL for nothing and
    // leaves the choice to it.
    const struct {
        const char* what;
        crv::VideoEnvironment environment;
        const char* drivers;
    } cases[] = {
        {"no Wayland variable (an X session, or no display)", {none, none, none}, none},
        {"an X session where another session left wayland-0", {none, none, runtime}, none},
        {"a Wayland session, with or without Xwayland's DISPLAY",
         {none, "wayland-1", runtime},
         crv::waylandFirstDrivers},
        {"an absolute WAYLAND_DISPLAY needs no runtime directory",
         {none, "/tmp/compositor.sock", none},
         crv::waylandFirstDrivers},
        {"the compositor is gone: no socket", {none, "wayland-5", runtime}, none},
        {"an absolute path with no socket", {none, "/tmp/gone.sock", runtime}, none},
        {"a name without a runtime directory", {none, "wayland-0", none}, none},
        {"a name with an empty runtime directory", {none, "wayland-0", ""}, none},
        {"an empty WAYLAND_DISPLAY", {none, "", runtime}, none},
        {"the player's SDL_VIDEODRIVER=x11", {"x11", "wayland-1", runtime}, none},
        {"the player's SDL_VIDEODRIVER=wayland", {"wayland", "wayland-1", runtime}, none},
        {"an empty SDL_VIDEODRIVER names nothing",
         {"", "wayland-1", runtime},
         crv::waylandFirstDrivers},
    };
    for (const auto& c : cases) {
        const char* drivers = crv::preferredVideoDrivers(c.environment, fakeSocket);
        // EXPECT_STREQ counts two null pointers as equal and a null against a string as unequal,
        // so "none" rows check that no list was chosen. The description names the failing row.
        EXPECT_STREQ(drivers, c.drivers) << c.what;
    }
}

class SocketFileTest : public TempDirTest {};

TEST_F(SocketFileTest, OnlyASocketCountsAnsweringOrNot) {
    const std::string socketPath = (std::filesystem::current_path() / "wayland-0").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array, and the path and its terminating NUL must fit in it; a deep
    // temporary directory stops the test here.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    // The size + 1 copies the terminating NUL as well.
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // bind alone creates the socket file at the path; nothing listens, because only the file's
    // type is looked at.
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_TRUE(crv::isSocketFile(socketPath.c_str()));
    // A compositor that died leaves its socket; SDL then fails to connect and goes on to X11.
    close(listener);
    // The file outlives the listener, so a socket counts whether or not anything still answers on
    // it.
    EXPECT_TRUE(crv::isSocketFile(socketPath.c_str()));

    std::ofstream("wayland-1") << "not a socket";
    std::filesystem::create_directory("wayland-2");
    // A regular file, a directory and a name with nothing behind it are each rejected.
    EXPECT_FALSE(crv::isSocketFile("wayland-1"));
    EXPECT_FALSE(crv::isSocketFile("wayland-2"));
    EXPECT_FALSE(crv::isSocketFile("wayland-3"));
}

} // namespace
