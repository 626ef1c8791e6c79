// write_colour_aid_pictures: the game picture with and without the colour aid, as PNG files to
// look at ("High" and "Low", a swinging and a flashing playfield), drawn offscreen as the game
// draws it.
//
// usage: write_colour_aid_pictures DATA_DIR OUT_DIR
// DATA_DIR holds the game's images (the build's run directory); OUT_DIR gets colour_aid_*.png.
#include "common/settings.h"
#include "game/render/frame.h"
#include "game/render/view.h"
#include "game/rules/game.h"
#include "game/shell/gl_window.h"
#include "tools/datagen/png_writer.h"

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One picture to produce: its file stem, whether the colour aid is on, whether every detail switch
// is on, which playfield state it shows, and the window size in pixels.
struct Shot {
    const char* name;
    bool colourAid;
    bool high;
    bool swinging;
    bool flashing;
    int width;
    int height;
};

// main draws every entry in order; the last entry matches the first but for its size, so the same
// scene is shown at both window sizes.
constexpr Shot shots[] = {
    {"colour_aid_high", true, true, false, false, 640, 480},
    {"colour_aid_low", true, false, false, false, 640, 480},
    {"colour_aid_off_high", false, true, false, false, 640, 480},
    {"colour_aid_off_low", false, false, false, false, 640, 480},
    {"colour_aid_high_swinging", true, true, true, false, 640, 480},
    {"colour_aid_low_flashing", true, false, false, true, 640, 480},
    {"colour_aid_high_1024", true, true, false, false, 1024, 768},
};

// A swinging shot selects game mode 1 and any other mode 0, a 1024-wide shot resolution index 3
// and any other width index 1, and "high" sets all five detail switches to 1 together, "low" all
// to 0.
crv::Settings settingsOf(const Shot& shot) {
    crv::Settings s = crv::gameDefaultSettings;
    s.gameMode = shot.swinging ? 1 : 0;
    s.resolutionIndex = shot.width == 1024 ? 3 : 1;
    const int detail = shot.high ? 1 : 0;
    s.texturedPlayfield = detail;
    s.texturedBlocks = detail;
    s.bilinearFiltering = detail;
    s.backgroundPicture = detail;
    s.antialiasedLines = detail;
    return s;
}

/// A game well under way: the lower half of the playfield in all six colours, a piece falling,
/// and with `flashing` a group of each colour turning white.
void fillGame(crv::Game& game, const Shot& shot) {
    // A fixed seed fills the same cells on every run, so pictures from two runs can be compared.
    std::uint32_t seed = 12345;
    for (int column = 0; column < crv::columnCount; ++column) {
        // Column heights cycle 6, 7, 8, 9: (column * 5) % 4 gives 0, 1, 2, 3, 0, … (column 1: 5 %
        // 4 = 1, height 7), filled from the bottom row up.
        const int height = 6 + (column * 5) % 4;
        for (int row = crv::rowCount - height; row < crv::rowCount; ++row) {
            // One generator step per cell; bits from 16 upward, taken modulo 6 plus 1, give a
            // colour from 1 to 6.
            seed = seed * 1103515245u + 12345u;
            game.playfield.at(column, row) = static_cast<int>((seed >> 16) % 6) + 1;
        }
    }
    // Four cells near the top, columns 4–5 and rows 2–3, stand for the falling piece.
    game.playfield.at(4, 2) = 1;
    game.playfield.at(5, 2) = 4;
    game.playfield.at(4, 3) = 5;
    game.playfield.at(5, 3) = 2;
    if (shot.flashing) {
        for (int column = 0; column < crv::columnCount; ++column) {
            std::int32_t& cell = game.playfield.at(column, crv::rowCount - 1);
            // The flashing shot negates every cell of the bottom row, which holds several colours,
            // and sets the Removing state with its progress part way.
            cell = -cell;
        }
        game.gameState = crv::Removing;
        game.removalProgress = 0.6f;
    } else {
        game.gameState = crv::Playing;
    }
    game.nextPiece[0] = 3;
    game.nextPiece[1] = 6;
    game.nextPiece[2] = 2;
    game.nextPiece[3] = 1;
    game.score = 12345.0f;
    game.bestScore = 23456.0f;
    game.swingAmplitude[0] = 30.0f;
    game.swingAmplitude[1] = 20.0f;
    game.swingAmplitude[2] = 20.0f;
    game.frameTime = 0.0f; // the clocks stay where they are set
}

/// The back buffer's rows (bottom up, 3 bytes a pixel) as a PNG file, by crvdata's encoder.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& bottomUp) {
    // The image is filled top down from the bottom-up buffer: image row y reads buffer row height
    // - 1 - y, so at height 480 row 0 starts at byte 479 * width * 3.
    crv::datagen::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * width * 3;
        for (int x = 0; x < width; ++x) {
            image.at(x, y) = {row[x * 3] / 255.0f, row[x * 3 + 1] / 255.0f,
                              row[x * 3 + 2] / 255.0f};
        }
    }
    const std::vector<std::uint8_t> bytes =
        crv::datagen::encodePng(image, crv::datagen::PngChannels::Rgb);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The stream's state after flush reports whether both the write and the flush succeeded.
    return static_cast<bool>(file.flush());
}

// Each shot gets its own hidden window and GL context at its size, both destroyed before the file
// is written; false on a failed context or file.
bool drawShot(const Shot& shot, const std::string& outDir) {
    SDL_Window* window = SDL_CreateWindow("colour aid", 0, 0, shot.width, shot.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // With no window the context stays null, so one check and SDL_GetError cover both failures.
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "write_colour_aid_pictures: %s\n", SDL_GetError());
        return false;
    }
    auto picture = std::make_unique<crv::Picture>();
    auto game = std::make_unique<crv::Game>();
    const crv::Settings settings = settingsOf(shot);
    crv::setUpPicture(*picture, crv::deriveGameSettings(settings), settings.gameMode,
                      shot.colourAid);
    fillGame(*game, shot);
    crv::resizeView(shot.width, shot.height);
    crv::drawFrame(*picture, *game, 60.0f); // the first frame is lit from the set-up direction
    picture->playfield.swingClock = 300.0f;
    picture->preview.spin = 20.0f;
    crv::drawFrame(*picture, *game, 60.0f);
    // Three bytes a pixel with pack alignment 1 below, so rows carry no padding for any width and
    // the buffer size is exact.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(shot.width) * shot.height * 3);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    const std::string path = outDir + "/" + shot.name + ".png";
    if (!writePng(path, shot.width, shot.height, pixels)) {
        std::fprintf(stderr, "write_colour_aid_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

} // namespace

// Exit status 2 for bad arguments or directories, 1 when SDL fails or any shot is not written, 0
// when all are.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: write_colour_aid_pictures DATA_DIR OUT_DIR\n", stderr);
        return 2;
    }
    // OUT_DIR is resolved before the chdir, so a relative path keeps naming the directory it meant
    // from the starting directory; the allocated string is freed at the end.
    char* outDir = realpath(argv[2], nullptr);
    // The game's images are found by relative names, hence running from DATA_DIR.
    if (outDir == nullptr || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "write_colour_aid_pictures: no directory %s or %s\n", argv[1],
                     argv[2]);
        return 2;
    }
    // The last argument 0 keeps an SDL_VIDEODRIVER already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "write_colour_aid_pictures: %s\n", SDL_GetError());
        return 1;
    }
    crv::setGlWindowAttributes(24);
    bool allWritten = true;
    for (const Shot& shot : shots) {
        // drawShot is called first so every shot is tried even after one fails.
        allWritten = drawShot(shot, outDir) && allWritten;
    }
    SDL_Quit();
    std::free(outDir);
    return allWritten ? 0 : 1;
}
