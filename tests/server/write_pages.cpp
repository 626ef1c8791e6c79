// Writes the scores server's pages, with hostile and awkward names, into a directory for a
// browser to open: tables.html, tables-empty.html, game.html, game-hidden.html, message.html.
#include "server/page.h"

#include "game/rules/game.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace crv::scores;

namespace {

// The names page_browser.sh looks for, as text, in what the browser parsed.
const char* const scriptName = "<script>alert(1)</script>";
const char* const imageName = "<img src=x onerror=alert(1)>";
const char* const quotesName = "\"'&";
const char* const rightToLeftName = "\u202Eevil 123";
// Nine four-byte emoji and a three-byte star: 39 bytes, the most a name may hold.
const char* const emojiName = "\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E"
                              "\U0001F47E\U0001F47E\U0001F47E\u2B50";
const char* const longName = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"; // 39 wide letters

GameEntry entry(std::int64_t id, const std::string& name, std::int32_t mode, std::int32_t score,
                std::int64_t rank) {
    GameEntry game;
    game.id = id;
    game.name = name;
    game.mode = mode;
    game.score = score;
    game.rank = rank;
    game.date = "2026-12-13T10:39:21Z";
    game.ending = "game over";
    game.turns = 123456;
    game.playfield = std::string(crv::cellCount, '0');
    return game;
}

/// A playfield of uneven stacks in 2 x 2 patches of all six colours, with a few holes.
std::string stackedPlayfield() {
    constexpr int rows = crv::rowCount;
    std::string playfield(crv::cellCount, '0');
    for (int column = 0; column < crv::columnCount; ++column) {
        const int height = 3 + column * 7 % 11;
        for (int row = rows - height; row < rows; ++row) {
            const int patch = column / 2 * 3 + row / 2;
            const bool hole = (column * 5 + row * 3) % 13 == 0;
            playfield[column * rows + row] = hole ? '0' : static_cast<char>('1' + patch % 6);
        }
    }
    return playfield;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "write_pages: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_pages DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];

    PageTable swinging;
    swinging.mode = 1;
    const char* const swingingNames[] = {scriptName, emojiName,       "Ann",    longName,
                                         quotesName, rightToLeftName, imageName};
    std::int32_t score = 1046022;
    std::int64_t rank = 1;
    for (const char* name : swingingNames) {
        swinging.rows.push_back(entry(100 + rank, name, 1, score, rank));
        score = score / 3 + 17;
        ++rank;
    }
    swinging.total = 57;

    PageTable statics;
    statics.mode = 0;
    statics.rows = {entry(201, "Bea", 0, 88210, 1), entry(202, rightToLeftName, 0, 4020, 2),
                    entry(203, "Cy", 0, 9, 3)};
    statics.total = 3;

    PageTable emptySwinging;
    emptySwinging.mode = 1;
    PageTable emptyStatic;
    emptyStatic.mode = 0;

    GameEntry game = entry(101, scriptName, 1, 1046022, 1);
    game.playfield = stackedPlayfield();
    GameEntry hidden = entry(102, emojiName, 0, 4020, 0);
    hidden.hidden = true;
    hidden.ending = "quit";
    hidden.playfield = stackedPlayfield().substr(0, 90); // a short one draws empty below

    const bool written =
        writeFile(directory + "/tables.html", tablesPage(swinging, statics)) &&
        writeFile(directory + "/tables-empty.html", tablesPage(emptySwinging, emptyStatic)) &&
        writeFile(directory + "/game.html", gamePage(game)) &&
        writeFile(directory + "/game-hidden.html", gamePage(hidden)) &&
        writeFile(directory + "/message.html", messagePage(404, "No such game"));
    return written ? 0 : 1;
}
