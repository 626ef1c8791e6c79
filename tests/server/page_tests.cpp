// The scores server's pages: player text always escaped, both tables laid out, a game drawn.
#include "server/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace crv::scores;

namespace {

GameEntry entry(std::int64_t id, const std::string& name, std::int32_t score, std::int64_t rank) {
    GameEntry game;
    game.id = id;
    game.name = name;
    game.score = score;
    game.rank = rank;
    game.date = "2026-12-13T10:39:21Z";
    game.ending = "game over";
    game.turns = 5400;
    game.playfield = std::string(180, '0');
    return game;
}

std::string withoutTags(const std::string& html) {
    return std::regex_replace(html, std::regex("<[^>]*>"), "");
}

/// Every table row with data cells, as the texts of its cells.
std::vector<std::vector<std::string>> tableRows(const std::string& page) {
    std::vector<std::vector<std::string>> rows;
    const std::regex rowPattern("<tr>(.*?)</tr>");
    const std::regex cellPattern("<t[dh][^>]*>(.*?)</t[dh]>");
    for (std::sregex_iterator row(page.begin(), page.end(), rowPattern), end; row != end; ++row) {
        const std::string cells = (*row)[1];
        if (cells.find("<td") == std::string::npos) {
            continue;
        }
        std::vector<std::string> texts;
        for (std::sregex_iterator cell(cells.begin(), cells.end(), cellPattern); cell != end;
             ++cell) {
            texts.push_back(withoutTags((*cell)[1]));
        }
        rows.push_back(texts);
    }
    return rows;
}

std::vector<std::string> links(const std::string& page, const std::string& prefix) {
    std::vector<std::string> found;
    const std::regex hrefPattern("href=\"(" + prefix + "[^\"]*)\"");
    for (std::sregex_iterator at(page.begin(), page.end(), hrefPattern), end; at != end; ++at) {
        found.push_back((*at)[1]);
    }
    return found;
}

PageTable table(std::int32_t mode, std::vector<GameEntry> rows, std::int64_t total) {
    PageTable made;
    made.mode = mode;
    made.rows = std::move(rows);
    made.total = total;
    return made;
}

TEST(Page, PlayerTextIsAlwaysTextNeverMarkup) {
    // Nine four-byte emoji and a three-byte star: a name of the most bytes a name may hold.
    const std::string emoji = "\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E"
                              "\U0001F47E\U0001F47E\U0001F47E\u2B50";
    ASSERT_EQ(emoji.size(), 39u);
    const struct {
        std::string name;
        std::string escaped;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
        {"\"'&", "&quot;&#39;&amp;"},
        {"&lt;b&gt;", "&amp;lt;b&amp;gt;"}, // an entity is shown as typed, not decoded
        {"\u202Eevil", "\u202Eevil"},       // right-to-left override: kept, but isolated
        {emoji, emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeHtml(c.name), c.escaped);
        GameEntry game = entry(7, c.name, 900, 1);
        game.ending = c.name; // store text beside the name goes the same way
        const std::string pages[] = {
            tablesPage(table(1, {game}, 1), table(0, {}, 0)),
            gamePage(game),
            messagePage(404, c.name),
        };
        for (const std::string& page : pages) {
            std::string lower = page;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            EXPECT_EQ(lower.find("<script"), std::string::npos);
            EXPECT_EQ(lower.find("<img"), std::string::npos);
            EXPECT_NE(page.find(c.escaped), std::string::npos);
            if (c.escaped != c.name) {
                EXPECT_EQ(page.find(c.name), std::string::npos);
            }
        }
        // Names sit in <bdi>, so right-to-left text cannot reorder the row or heading.
        EXPECT_NE(pages[0].find("<bdi>" + c.escaped + "</bdi>"), std::string::npos);
        EXPECT_NE(pages[1].find("<h1><bdi>" + c.escaped + "</bdi></h1>"), std::string::npos);
        EXPECT_NE(pages[1].find("<title>\u2068" + c.escaped + "\u2069"), std::string::npos);
    }
}

TEST(Page, EveryPageIsAWholeDocumentWithNothingFromElsewhere) {
    EXPECT_NE(std::string(pageSecurityPolicy).find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(std::string(pageSecurityPolicy).find("script-src"), std::string::npos);
    const std::string pages[] = {
        tablesPage(table(1, {entry(1, "Ann", 10, 1)}, 1), table(0, {}, 0)),
        gamePage(entry(1, "Ann", 10, 1)),
        messagePage(500, "The scores could not be read"),
    };
    for (const std::string& page : pages) {
        EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
        EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                            escapeHtml(pageSecurityPolicy) + "\">"),
                  std::string::npos);
        EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
        EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
        for (const char* outside : {" src=", "url(", "@import", "<link rel=\"stylesheet\""}) {
            EXPECT_EQ(page.find(outside), std::string::npos) << outside;
        }
    }
    EXPECT_NE(pages[2].find("500 Internal Server Error"), std::string::npos);
    EXPECT_EQ(links(pages[2], "/"), std::vector<std::string>{"/"});
}

TEST(Page, TablesListSwingingFirstEachRowLinkingToItsGame) {
    const std::string page =
        tablesPage(table(1, {entry(7, "Ann", 900, 1), entry(3, "Bob", 850, 2)}, 2),
                   table(0, {entry(12, "Cy", 40, 1)}, 1));
    EXPECT_LT(page.find("Swinging mode"), page.find("Static mode"));
    EXPECT_EQ(tableRows(page), (std::vector<std::vector<std::string>>{
                                   {"1", "Ann", "900"}, {"2", "Bob", "850"}, {"1", "Cy", "40"}}));
    EXPECT_EQ(links(page, "/games/"),
              (std::vector<std::string>{"/games/7", "/games/3", "/games/12"}));
    EXPECT_EQ(page.find("in all"), std::string::npos) << "every row is shown";
    EXPECT_EQ(page.find("No games were sent yet"), std::string::npos);
    for (const char* markup : {"<caption>", "<th scope=\"col\"", "<th scope=\"row\""}) {
        EXPECT_NE(page.find(markup), std::string::npos) << markup;
    }
}

TEST(Page, TablesSayWhenEmptyAndWhereTheRestIs) {
    const std::string empty = tablesPage(table(1, {}, 0), table(0, {}, 0));
    EXPECT_TRUE(tableRows(empty).empty());
    const std::string line = "No games were sent yet.";
    const std::size_t first = empty.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(empty.find("Swinging mode"), first);
    EXPECT_GT(empty.find("Static mode"), first);
    EXPECT_NE(empty.find(line, first + 1), std::string::npos) << "one line per table";

    const std::string more =
        tablesPage(table(1, {entry(7, "Ann", 900, 1)}, 40),
                   table(0, {entry(12, "Cy", 40, 1), entry(4, "Di", 30, 2)}, 3));
    const std::string text = withoutTags(more);
    EXPECT_NE(text.find("40 entries in all; the first 1 shown here"), std::string::npos);
    EXPECT_NE(text.find("3 entries in all; the first 2 shown here"), std::string::npos);
    EXPECT_EQ(links(more, "/api/"),
              (std::vector<std::string>{"/api/v1/tables/swinging?limit=1&amp;offset=1",
                                        "/api/v1/tables/static?limit=2&amp;offset=2"}));
    EXPECT_EQ(more.find(line), std::string::npos);
}

TEST(Page, GameShowsItsFactsReplayAndWayHome) {
    GameEntry game = entry(42, "Ann", 1234, 0);
    game.hidden = true;
    game.mode = 0;
    game.ending = "quit";
    const std::string page = gamePage(game);
    std::map<std::string, std::string> facts;
    const std::regex factPattern("<dt>(.*?)</dt><dd>(.*?)</dd>");
    for (std::sregex_iterator at(page.begin(), page.end(), factPattern), end; at != end; ++at) {
        facts[(*at)[1]] = withoutTags((*at)[2]);
    }
    EXPECT_EQ(facts, (std::map<std::string, std::string>{{"Mode", "static"},
                                                         {"Score", "1234"},
                                                         {"Place", "hidden"},
                                                         {"Date", "2026-12-13 10:39:21 UTC"},
                                                         {"Ending", "quit"},
                                                         {"Turns", "5400"}}));
    EXPECT_EQ(links(page, "/"), (std::vector<std::string>{"/api/v1/games/42/replay", "/"}));
    EXPECT_NE(page.find(">Download the replay</a>"), std::string::npos);
    EXPECT_NE(page.find("crvmain --replay FILE"), std::string::npos);

    game.hidden = false;
    game.rank = 3;
    EXPECT_NE(gamePage(game).find("<dt>Place</dt><dd>3</dd>"), std::string::npos);
}

TEST(Page, PlayfieldIsDrawnCellByCellInTheGamesColours) {
    // Column after column, row 0 at the top; '7' and 'x' are no colour and draw empty.
    std::string playfield(180, '0');
    const auto at = [](int column, int row) { return column * 18 + row; };
    playfield[at(0, 0)] = '1';
    playfield[at(2, 5)] = '3';
    playfield[at(9, 17)] = '6';
    playfield[at(4, 0)] = '7';
    playfield[at(5, 1)] = 'x';

    for (const std::string& field : {playfield, std::string("12")}) {
        SCOPED_TRACE(field.size());
        GameEntry game = entry(1, "Ann", 10, 1);
        game.playfield = field;
        const std::string page = gamePage(game);
        const std::size_t svgStart = page.find("<svg");
        ASSERT_NE(svgStart, std::string::npos);
        const std::string svg = page.substr(svgStart, page.find("</svg>") - svgStart);
        EXPECT_NE(svg.find("role=\"img\""), std::string::npos);
        EXPECT_NE(svg.find("aria-label=\"The final playfield"), std::string::npos);

        // Columns and rows from the cells' own positions, so a transposed drawing shows.
        std::vector<std::pair<double, double>> places;
        std::vector<std::string> fills;
        const std::regex rectPattern(
            "<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]* fill=\"(#[0-9a-f]{6})\" stroke=\"#");
        for (std::sregex_iterator rect(svg.begin(), svg.end(), rectPattern), end; rect != end;
             ++rect) {
            places.emplace_back(std::stod((*rect)[1]), std::stod((*rect)[2]));
            fills.push_back((*rect)[3]);
        }
        ASSERT_EQ(places.size(), 180u);
        std::set<double> xs;
        std::set<double> ys;
        for (const auto& [x, y] : places) {
            xs.insert(x);
            ys.insert(y);
        }
        ASSERT_EQ(xs.size(), 10u);
        ASSERT_EQ(ys.size(), 18u);
        std::map<std::pair<int, int>, std::string> colours;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const int column =
                static_cast<int>(std::distance(xs.begin(), xs.find(places[i].first)));
            const int row = static_cast<int>(std::distance(ys.begin(), ys.find(places[i].second)));
            colours[{column, row}] = fills[i];
        }
        ASSERT_EQ(colours.size(), 180u);

        // baseCellColors' entries 1, 2, 3 and 6 at full strength.
        std::map<std::pair<int, int>, std::string> expected;
        if (field.size() == 180) {
            expected = {{{0, 0}, "#001a99"}, {{2, 5}, "#009900"}, {{9, 17}, "#99000d"}};
        } else {
            expected = {{{0, 0}, "#001a99"}, {{0, 1}, "#99730d"}};
        }
        const std::string emptyFill = colours.at({1, 1});
        for (const auto& [place, fill] : colours) {
            const auto wanted = expected.find(place);
            EXPECT_EQ(fill, wanted == expected.end() ? emptyFill : wanted->second)
                << "column " << place.first << " row " << place.second;
        }
    }
}

} // namespace
