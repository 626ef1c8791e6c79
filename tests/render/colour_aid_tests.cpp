// The colour aid: a palette every eye tells apart, and a symbol on each colour's blocks.
#include "game/render/block_symbols.h"
#include "game/render/colors.h"
#include "scene_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using crv::testing::plainSettings;
using crv::testing::SceneTest;

// ---- The palette, as simulated eyes see it

/// A CIE76 difference below this is hard to name apart at a glance; 20 is the bar.
constexpr double minimumDistance = 20.0;

/// A linear-RGB matrix of a colour vision: Machado, Oliveira and Fernandes (2009), severity 1.
struct Vision {
    const char* name;
    double matrix[3][3];
};

constexpr Vision normalVision{"normal vision", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Vision deuteranopia{"deuteranopia",
                              {{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Vision visions[] = {
    normalVision,
    {"protanopia",
     {{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
    deuteranopia,
    {"tritanopia",
     {{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
};

struct Lab {
    double lightness;
    double a;
    double b;
};

double linearOf(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double labPart(double ratio) {
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    return ratio > epsilon ? std::cbrt(ratio) : (kappa * ratio + 16.0) / 116.0;
}

/// The sRGB colour as `vision` sees it, in CIELAB under D65.
Lab labOf(const crv::Color& color, const Vision& vision) {
    const double linear[3] = {linearOf(color.red), linearOf(color.green), linearOf(color.blue)};
    double seen[3];
    for (int row = 0; row < 3; ++row) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            sum += vision.matrix[row][k] * linear[k];
        }
        seen[row] = std::min(1.0, std::max(0.0, sum));
    }
    const double x = 0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2];
    const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
    const double z = 0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2];
    const double fx = labPart(x / 0.95047);
    const double fy = labPart(y / 1.0);
    const double fz = labPart(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double distance(const crv::Color& first, const crv::Color& second, const Vision& vision) {
    const Lab p = labOf(first, vision);
    const Lab q = labOf(second, vision);
    return std::hypot(p.lightness - q.lightness, p.a - q.a, p.b - q.b);
}

TEST(ColourAidPalette, EveryPairOfColoursStaysApartForEveryEye) {
    for (const Vision& vision : visions) {
        for (int first = 1; first <= crv::colorCount; ++first) {
            for (int second = first + 1; second <= crv::colorCount; ++second) {
                EXPECT_GE(distance(crv::colourAidCellColors[first],
                                   crv::colourAidCellColors[second], vision),
                          minimumDistance)
                    << vision.name << ", colours " << first << " and " << second;
            }
        }
    }
    // The measure sees the trouble the aid is for: the game's own yellow and green meet for a
    // deuteranope.
    EXPECT_LT(distance(crv::baseCellColors[2], crv::baseCellColors[3], deuteranopia), 5.0);
    EXPECT_GT(distance(crv::baseCellColors[2], crv::baseCellColors[3], normalVision),
              minimumDistance);
}

// ---- The symbols, in real pixels

/// The game's usual window, where the symbols must read.
class ColourAidPictureTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        open(640, 480);
    }

    /// The second frame of the picture: the first is lit from the set-up direction.
    std::vector<std::uint8_t> settledFrame(crv::Picture& picture) {
        drawAndRead(picture);
        return drawAndRead(picture);
    }
};

struct Box {
    int left;
    int top;
    int right;
    int bottom;
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

/// The pixels within `reach` base-frame units of a point at height z before the base plane,
/// seen in a 640 x 480 view.
Box boxAround(float x, float y, float z, float reach) {
    const float perUnit = 240.0f / (3.0f * 0.63707f) * 3.0f / (3.0f - z); // tan(32.5 degrees)
    const float column = 320.0f + x * perUnit;
    const float row = 240.0f - y * perUnit;
    const float half = reach * perUnit;
    return {static_cast<int>(column - half), static_cast<int>(row - half),
            static_cast<int>(column + half), static_cast<int>(row + half)};
}

constexpr int symbolColumn = 4;
constexpr int symbolRow = 9;
/// Half a top face, in the base frame's units, and a pixel's worth more for rounding.
constexpr float faceReach = crv::meshTopHalf * crv::blockScale + 0.008f;
// The smallest shapes cover 36 pixels of a playfield block's top at this size.
constexpr int symbolPixelsMin = 20;
// A symbol pixel differs from the face under it by at least this much brightness, of 765.
constexpr int symbolContrastMin = 100;
// Any two shapes differ in at least this many of those pixels; the target and the diamond, the
// closest, in 32.
constexpr int shapeDifferenceMin = 16;

TEST_F(ColourAidPictureTest, EachColourShowsItsOwnSymbolAtEveryDetailLevel) {
    writePatternImages();
    // The top face of cell (4, 9) in the static playfield, shifted 0.3 left, 0.05 forward.
    const float topZ = 0.05f + crv::meshHalfDepth * crv::blockScale;
    const Box cell =
        boxAround(0.18f * symbolColumn - 0.9f - 0.3f, 1.62f - 0.18f * symbolRow, topZ, faceReach);
    // The unturned preview: its four blocks 0.045 around (0.95, -0.15), 1.5 forward.
    const Box preview = boxAround(0.95f, -0.15f, 1.5f, 0.045f + faceReach);

    struct Case {
        const char* what;
        int detail; // 0 "Low", 1 "High"
        std::int32_t state;
        int sign; // -1: the cell is marked for removal
        float removalProgress;
        bool symbolOnCell;
    };
    const Case cases[] = {
        {"Low", 0, crv::Playing, 1, 0.0f, true},
        {"High", 1, crv::Playing, 1, 0.0f, true},
        {"Low, flashing white", 0, crv::Removing, -1, 1.0f, true},
        {"High, marked", 1, crv::Removing, -1, 0.4f, true},
        // The pause hides the colours, so their symbols too; the preview keeps both.
        {"High, paused", 1, crv::Paused, 1, 0.0f, false},
    };
    for (const Case& c : cases) {
        crv::Settings settings = plainSettings();
        settings.texturedPlayfield = c.detail;
        settings.texturedBlocks = c.detail;
        settings.bilinearFiltering = c.detail;
        settings.backgroundPicture = c.detail;
        settings.antialiasedLines = c.detail;
        auto aided = makePicture(settings, 0, true);
        // The aid's colours without its symbols: what differs is a symbol.
        auto plain = makePicture(settings, 0, true);
        plain->scene.colourAid = false;

        std::vector<bool> shapes[crv::colorCount];
        for (int color = 1; color <= crv::colorCount; ++color) {
            game.playfield = crv::Playfield{};
            game.playfield.at(symbolColumn, symbolRow) = c.sign * color;
            for (std::int32_t& next : game.nextPiece) {
                next = color;
            }
            game.gameState = c.state;
            game.removalProgress = c.removalProgress;
            const auto withSymbols = settledFrame(*aided);
            const auto without = settledFrame(*plain);
            int onCell = 0;
            int onPreview = 0;
            int elsewhere = 0;
            long contrast = 0; // summed over the cell's symbol pixels, 0..765 each
            std::vector<bool>& shape = shapes[color - 1];
            for (int y = cell.top; y <= cell.bottom; ++y) {
                for (int x = cell.left; x <= cell.right; ++x) {
                    shape.push_back(false);
                }
            }
            for (int y = 0; y < viewHeight; ++y) {
                for (int x = 0; x < viewWidth; ++x) {
                    const auto a = pixelAt(withSymbols, x, y);
                    const auto b = pixelAt(without, x, y);
                    const int most = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                                               std::abs(a.blue - b.blue)});
                    if (most == 0) {
                        continue;
                    }
                    if (cell.holds(x, y)) {
                        ++onCell;
                        contrast += std::abs(a.red + a.green + a.blue - b.red - b.green - b.blue);
                        shape[(y - cell.top) * (cell.right - cell.left + 1) + x - cell.left] = true;
                    } else if (preview.holds(x, y)) {
                        ++onPreview;
                    } else {
                        ++elsewhere;
                    }
                }
            }
            EXPECT_EQ(elsewhere, 0) << c.what << ", colour " << color << ": only on the tops";
            if (c.symbolOnCell) {
                EXPECT_GE(onCell, symbolPixelsMin) << c.what << ", colour " << color;
                EXPECT_GE(contrast, symbolContrastMin * onCell)
                    << c.what << ", colour " << color << ": a symbol stands out from its face";
            } else {
                EXPECT_EQ(onCell, 0) << c.what << ", colour " << color;
            }
            EXPECT_GE(onPreview, 4 * symbolPixelsMin) << c.what << ", colour " << color;
        }
        if (!c.symbolOnCell) {
            continue;
        }
        for (int first = 0; first < crv::colorCount; ++first) {
            for (int second = first + 1; second < crv::colorCount; ++second) {
                int differing = 0;
                for (std::size_t i = 0; i < shapes[first].size(); ++i) {
                    differing += shapes[first][i] != shapes[second][i] ? 1 : 0;
                }
                EXPECT_GE(differing, shapeDifferenceMin)
                    << c.what << ": symbols " << first + 1 << " and " << second + 1;
            }
        }
    }
}

TEST(ColourAidSymbol, StandsOutOnItsFaceAndFadesWithIt) {
    const crv::Color blue = crv::colourAidCellColors[1];
    const crv::Color yellow = crv::colourAidCellColors[2];
    const crv::Color white{1.0f, 1.0f, 1.0f};
    const crv::Color fading{blue.red * 0.2f, blue.green * 0.2f, blue.blue * 0.2f};
    const struct {
        const char* what;
        crv::Color face;
        crv::Color own;
        bool light;
    } cases[] = {
        {"yellow", yellow, yellow, false},           {"blue", blue, blue, true},
        {"blue flashing white", white, blue, false}, {"yellow fading", fading, yellow, false},
        {"blue fading", fading, blue, true},
    };
    for (const auto& c : cases) {
        const crv::Color got = crv::symbolColor(c.face, c.own);
        const float symbol = std::max({got.red, got.green, got.blue});
        const float face = std::max({c.face.red, c.face.green, c.face.blue});
        if (c.light) {
            EXPECT_GT(got.red + got.green, 2.0f * (c.face.red + c.face.green)) << c.what;
            // No brighter than the light makes the face: it fades out with the cell.
            EXPECT_LE(symbol, std::min(1.0f, face * 2.24f)) << c.what;
        } else {
            EXPECT_LE(symbol, face * 0.3f) << c.what;
        }
    }
}

TEST_F(SceneTest, TheAidsPaletteIsCorrectedForBrightnessLikeTheGames) {
    crv::Settings settings = plainSettings();
    for (std::int32_t gammaLevel : {0, 6, 12}) {
        settings.gammaLevel = gammaLevel;
        const float gamma = crv::deriveGameSettings(settings).gammaFactor;
        auto picture = makePicture(settings, 0, true);
        for (int i = 0; i < crv::cellColorCount; ++i) {
            const crv::Color& base = crv::colourAidCellColors[i];
            const crv::Color& got = picture->scene.cellColors[i];
            EXPECT_EQ(got.red, crv::correctBrightness(base.red, gamma)) << i;
            EXPECT_EQ(got.green, crv::correctBrightness(base.green, gamma)) << i;
            EXPECT_EQ(got.blue, crv::correctBrightness(base.blue, gamma)) << i;
        }
    }
}

} // namespace
