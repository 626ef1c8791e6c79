// No frame allocates: drawing every state of a full game asks nothing of the heap.
#include "scene_fixture.h"

// Defined ahead of the include so that counted_allocations.h already sees it when it is read.
#define CRV_ALLOCATIONS_MEET_GL 1
#include "tests/counted_allocations.h"

namespace {

using crv::testing::SceneTest;

TEST_F(SceneTest, DrawingFramesAllocatesNothing) {
#if !defined(CRV_COUNT_ALLOCATIONS)
    // Without CRV_COUNT_ALLOCATIONS nothing feeds allocationCount, so a zero would prove nothing;
    // the test skips instead.
    GTEST_SKIP() << "allocations are counted in the builds without AddressSanitizer";
#endif
    writePatternImages();
    crv::Settings settings = crv::gameDefaultSettings;
    settings.backgroundPicture = 1;
    settings.antialiasedLines = 1;
    auto picture = makePicture(settings);
    auto aided = makePicture(settings, settings.gameMode, true); // symbols on every block
    for (int column = 0; column < crv::columnCount; ++column) {
        for (int row = 4; row < crv::rowCount; ++row) {
            // Rows 4 and below get a checkerboard of plain and marked cells. At column 0, row 4
            // the sum is even, giving colour 1 + 4 % 6 = 5. At column 1, row 4 it is odd, giving
            // -(1 + 1) = -2.
            game.playfield.at(column, row) =
                (column + row) % 2 == 0 ? 1 + row % 6 : -(1 + column % 6);
        }
    }
    game.showFps = 1;
    game.frameTime = 1.0f;
    game.swingAmplitude[0] = 10.0f;
    const std::int32_t states[] = {crv::Playing, crv::Removing, crv::Paused, crv::ConfirmQuit,
                                   crv::GameOver};
    for (int round = 0; round < 2; ++round) {
        // Counts only what this round asks of the heap.
        const long before = allocationCount.load();
        for (std::int32_t state : states) {
            game.gameState = state;
            for (int i = 0; i < 3; ++i) {
                // Progress 0, 1 and 2 for every state, each drawn both without and with symbols.
                game.removalProgress = static_cast<float>(i);
                drawFrame(*picture, game, 59.6f);
                drawFrame(*aided, game, 59.6f);
            }
        }
        if (round == 1) { // the first round lets the GL build what it keeps
            EXPECT_EQ(allocationCount.load() - before, 0);
        }
    }
}

} // namespace
