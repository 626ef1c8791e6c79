// The scores server's web pages: both tables, and one game with its final playfield.
//
// Does: whole HTML documents made on the server, with their styles inline, no outside asset
// and no script; every text from a player escaped, so a name is always text and never markup;
// the playfield as an inline SVG in the game's six colours. Does not: read the store or know
// HTTP (the handlers hand it the rows and send what it makes).
#pragma once

#include "server/store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace crv::scores {

/// The Content-Security-Policy every page is sent with: nothing from elsewhere, no script,
/// the inline styles and SVG the pages hold.
extern const char* const pageSecurityPolicy;

/// The table of one mode as the page shows it: its first rows and how many there are.
struct PageTable {
    std::int32_t mode = 1;
    std::vector<GameEntry> rows;
    std::int64_t total = 0;
};

/// "/": both tables as the front end's "Highscores" shows them (rank, name, score), the
/// swinging one first, each row linking to its game's page ("/games/ID").
std::string tablesPage(const PageTable& swinging, const PageTable& statics);

/// "/games/ID": the entry's name, mode, score, rank, date and ending, its final playfield
/// drawn, and a link to its replay ("/api/v1/games/ID/replay") with how to watch it.
std::string gamePage(const GameEntry& entry);

/// A page for a request that found nothing or failed: the status's words and a link home.
std::string messagePage(int status, const std::string& message);

/// Text made safe inside HTML elements and attribute values: & < > " ' escaped.
std::string escapeHtml(const std::string& text);

} // namespace crv::scores
