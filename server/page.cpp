// The scores server's web pages: HTML documents built as strings, every player text escaped.
#include "server/page.h"

#include "common/build_facts.h"
#include "data/assets.h"
#include "game/rules/game.h"

#include <cmath>
#include <cstdio>

namespace crv::scores {

// This same text goes into each page's meta tag. There it is escaped, so its single quotes become
// &#39; inside the attribute, which a browser reads back as quotes.
const char* const pageSecurityPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src 'self' data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

namespace {

// One style for every page: dark and calm, readable from a phone's width up.
constexpr const char* pageStyle = R"(
:root{color-scheme:dark;--ground:#15171c;--panel:#1c1f26;--line:#2d323c;--text:#dde1e8;
--dim:#9aa3b2;--link:#9cc3ff}
*{box-sizing:border-box}
body{margin:0;background:var(--ground);color:var(--text);
font:16px/1.5 system-ui,-apple-system,"Segoe UI",Roboto,"Noto Sans",sans-serif}
main{max-width:60rem;margin:0 auto;padding:1.5rem 1rem 3rem}
h1{font-size:1.6rem;font-weight:600;margin:0 0 1.25rem;overflow-wrap:anywhere}
h2{font-size:1.15rem;font-weight:600;margin:0 0 .5rem}
a{color:var(--link)}
a:hover{color:#c8deff}
.tables{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(100%,22rem),1fr));
gap:1.5rem;align-items:start}
section{background:var(--panel);border:1px solid var(--line);border-radius:8px;padding:1rem;
min-width:0}
table{width:100%;border-collapse:collapse}
caption{text-align:left}
th,td{padding:.35rem .5rem;border-bottom:1px solid var(--line);text-align:left;
vertical-align:top;font-weight:normal}
thead th{color:var(--dim);font-size:.85rem}
tbody tr:last-child>*{border-bottom:0}
.num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.name{width:100%;overflow-wrap:anywhere}
.note{color:var(--dim);font-size:.9rem;margin:.75rem 0 0}
code{font-family:ui-monospace,"DejaVu Sans Mono",monospace;background:#101217;
padding:.1rem .3rem;border-radius:4px;overflow-wrap:anywhere}
.game{display:flex;flex-wrap:wrap;gap:1.5rem;align-items:flex-start}
.game section{flex:0 1 28rem}
dl{display:grid;grid-template-columns:max-content 1fr;gap:.3rem 1rem;margin:0}
dt{color:var(--dim)}
dd{margin:0;font-variant-numeric:tabular-nums}
figure{margin:0}
figcaption{color:var(--dim);font-size:.85rem;margin-top:.4rem;text-align:center}
svg{display:block;width:15rem;max-width:100%;height:auto;border:1px solid var(--line)}
.command{white-space:nowrap}
)";

// Used both escaped in the title and h1, and inside messagePage and gamePage titles.
std::string siteTitle() {
    return std::string(productName) + " high scores";
}

// The playfield's drawing, in the SVG's own units; the page's style gives its size.
constexpr int cellSize = 24;
// Each cell's edge is its colour this much darker, so neighbours of one colour stay apart.
constexpr float cellEdgeShade = 0.55f;
// An empty cell: a little above the page's ground, so the playfield's shape shows.
constexpr const char* emptyCellFill = "#0c0d11";
constexpr const char* emptyCellEdge = "#22262e";

// Unicode's first-strong isolate and its end: a name inside them cannot reorder the text
// around it where no <bdi> can go (the title, attribute values).
constexpr const char* isolateStart = "\u2068";
// The end mark closes the isolate that isolateStart opens. gamePage wraps the name in both before
// escaping the whole title.
constexpr const char* isolateEnd = "\u2069";

// One known status and the words shown after its number on a message page.
struct StatusWords {
    int status;
    const char* words;
};

// The statuses a scores server sends a browser.
constexpr StatusWords statusWords[] = {
    {400, "Bad Request"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {409, "Conflict"},
    {413, "Content Too Large"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {503, "Service Unavailable"},
};

// The title must come already escaped. The style and policy are added here, so every page built
// through this function carries both.
std::string documentStart(const std::string& escapedTitle) {
    // The policy comes first: a <meta> policy covers only what follows it.
    return std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"") +
           escapeHtml(pageSecurityPolicy) +
           "\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"color-scheme\" content=\"dark\">\n"
           "<meta name=\"referrer\" content=\"no-referrer\">\n"
           // No request for /favicon.ico on every page.
           "<link rel=\"icon\" href=\"data:,\">\n"
           "<title>" +
           escapedTitle + "</title>\n<style>" + pageStyle + "</style>\n</head>\n<body>\n<main>\n";
}

constexpr const char* documentEnd = "</main>\n</body>\n</html>\n";

// A fixed link back to "/", placed after the content of game and message pages.
std::string homeLink() {
    return "<p><a href=\"/\">&larr; All high scores</a></p>\n";
}

// Only mode 0 is static. Any other value, not just 1, gets the swinging heading.
const char* tableHeading(std::int32_t mode) {
    return mode == 0 ? "Static mode" : "Swinging mode";
}

// Escaping keeps the name as text, and bdi keeps its direction from reordering the surrounding
// cells.
std::string nameHtml(const std::string& name) {
    return "<bdi>" + escapeHtml(name) + "</bdi>";
}

// An empty table gets a bare h2 instead of a caption. The "no games" note appears only when the
// total is also zero or below.
std::string tableSection(const PageTable& table) {
    const std::string heading = std::string("<h2>") + tableHeading(table.mode) + "</h2>";
    std::string html = "<section>\n";
    if (table.rows.empty()) {
        html += heading + "\n";
        if (table.total <= 0) {
            html += "<p class=\"note\">No games were sent yet.</p>\n";
        }
    } else {
        html += "<table>\n<caption>" + heading +
                "</caption>\n<thead><tr><th scope=\"col\" class=\"num\">Place</th>"
                "<th scope=\"col\">Name</th><th scope=\"col\" class=\"num\">Score</th></tr>"
                "</thead>\n<tbody>\n";
        for (const GameEntry& row : table.rows) {
            html += "<tr><td class=\"num\">" + std::to_string(row.rank) +
                    "</td><th scope=\"row\" class=\"name\"><a href=\"/games/" +
                    std::to_string(row.id) + "\">" + nameHtml(row.name) +
                    "</a></th><td class=\"num\">" + std::to_string(row.score) + "</td></tr>\n";
        }
        html += "</tbody>\n</table>\n";
    }
    const auto shown = static_cast<std::int64_t>(table.rows.size());
    // When the table holds more entries than it shows, the note points to the API for the rest.
    // With 10 shown of 25, the link ends "?limit=10&offset=10". With none shown, the link carries
    // no query.
    if (table.total > shown) {
        std::string api = std::string("/api/v1/tables/") + modeName(table.mode);
        if (shown > 0) {
            api += "?limit=" + std::to_string(shown) + "&offset=" + std::to_string(shown);
        }
        // Escaping turns the query's & into &amp;, which is valid in both the href and the code
        // text.
        const std::string link = escapeHtml(api);
        // A total of 1 with rows hidden can only happen when none are shown, since total must
        // exceed shown.
        html += "<p class=\"note\">" + std::to_string(table.total) +
                (table.total == 1 ? " entry" : " entries") + " in all; the first " +
                std::to_string(shown) + " shown here. The others, in JSON: <a href=\"" + link +
                "\"><code>" + link + "</code></a></p>\n";
    }
    return html + "</section>\n";
}

// Each channel is scaled by the shade, clamped to 0..1, then rounded to 0..255. For example, 0.8 ×
// 0.55 = 0.44, and 0.44 × 255 = 112.2, which gives 0x70.
std::string hexColor(const Color& color, float shade) {
    const auto channel = [shade](float value) {
        const float scaled = value * shade;
        const float bounded = scaled < 0.0f ? 0.0f : (scaled > 1.0f ? 1.0f : scaled);
        return static_cast<unsigned>(std::lround(bounded * 255.0f));
    };
    // The buffer holds '#', six hex digits and the terminator. Clamping keeps each channel to two
    // digits, so the output never truncates.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(color.red), channel(color.green),
                  channel(color.blue));
    return text;
}

/// The cell's colour number 1..colorCount, as the game indexes baseCellColors; 0 for an empty
/// cell and for anything a playfield should not hold.
int cellColor(const std::string& playfield, int column, int row) {
    // The playfield string is column-major: all rows of column 0 come first. Cell (2, 3) is
    // therefore at 2 × rowCount + 3.
    const std::size_t at = static_cast<std::size_t>(column) * rowCount + row;
    // A string shorter than the playfield leaves its missing cells empty rather than read past the
    // end.
    if (at >= playfield.size()) {
        return 0;
    }
    // Cells are digit characters. Any byte outside '1'..colorCount, including '0', counts as
    // empty.
    const int value = playfield[at] - '0';
    return value >= 1 && value <= colorCount ? value : 0;
}

std::string playfieldSvg(const std::string& playfield) {
    // The colour number is used as an index into baseCellColors, so its highest value must stay
    // below the table's size.
    static_assert(colorCount < cellColorCount, "every cell colour has an entry in the table");
    int filled = 0;
    std::string cells;
    for (int column = 0; column < columnCount; ++column) {
        for (int row = 0; row < rowCount; ++row) {
            const int color = cellColor(playfield, column, row);
            // The filled count feeds the label, so screen readers hear how full the playfield
            // ended.
            filled += color != 0;
            const std::string fill =
                color ? hexColor(baseCellColors[color], 1.0f) : std::string(emptyCellFill);
            const std::string edge =
                color ? hexColor(baseCellColors[color], cellEdgeShade) : std::string(emptyCellEdge);
            // Inset by half the edge's width, so each edge lies inside its own cell.
            cells += "<rect x=\"" + std::to_string(column * cellSize) + ".5\" y=\"" +
                     std::to_string(row * cellSize) + ".5\" width=\"" +
                     std::to_string(cellSize - 1) + "\" height=\"" + std::to_string(cellSize - 1) +
                     "\" fill=\"" + fill + "\" stroke=\"" + edge + "\"/>\n";
        }
    }
    // The label holds only numbers and fixed words, so it goes into both the attribute and the
    // title without escaping.
    const std::string label = "The final playfield, " + std::to_string(columnCount) +
                              " columns by " + std::to_string(rowCount) +
                              " rows: " + std::to_string(filled) + " of " +
                              std::to_string(cellCount) + " cells filled";
    // The viewBox and the default size are the same. The page's svg style then rescales the
    // drawing to 15rem.
    const std::string width = std::to_string(columnCount * cellSize);
    const std::string height = std::to_string(rowCount * cellSize);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + width + " " + height +
           "\" width=\"" + width + "\" height=\"" + height + "\" role=\"img\" aria-label=\"" +
           label + "\">\n<title>" + label + "</title>\n" + cells + "</svg>\n";
}

/// "2026-12-13T10:39:21Z" as "2026-12-13 10:39:21 UTC"; any other text as it is.
std::string readableDate(const std::string& date) {
    constexpr std::size_t stampLength = 20;
    // Only text with the exact length and a 'T' and 'Z' in place is rewritten. Its digits are not
    // checked.
    if (date.size() == stampLength && date[10] == 'T' && date[19] == 'Z') {
        return date.substr(0, 10) + " " + date.substr(11, 8) + " UTC";
    }
    return date;
}

} // namespace

// Escaping works byte by byte. UTF-8 multi-byte sequences pass unchanged, since none of their
// bytes equals these five ASCII characters.
std::string escapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

// The swinging table comes first, whatever order the tables hold in the store.
std::string tablesPage(const PageTable& swinging, const PageTable& statics) {
    return documentStart(escapeHtml(siteTitle())) + "<h1>" + escapeHtml(siteTitle()) +
           "</h1>\n<div class=\"tables\">\n" + tableSection(swinging) + tableSection(statics) +
           "</div>\n" + documentEnd;
}

std::string gamePage(const GameEntry& entry) {
    const std::string id = std::to_string(entry.id);
    // The isolate marks go in before escaping, so they enclose the escaped name together with the
    // dash.
    const std::string title =
        escapeHtml(isolateStart + entry.name + isolateEnd + " - " + siteTitle());
    std::string rank;
    // A hidden entry shows "hidden" even when it has a rank. A rank of zero or below shows "none".
    if (entry.hidden) {
        rank = "hidden";
    } else if (entry.rank > 0) {
        rank = std::to_string(entry.rank);
    } else {
        rank = "none";
    }
    const std::string mode = modeName(entry.mode);
    // The id is digits only, so the replay path needs no escaping.
    const std::string replay = "/api/v1/games/" + id + "/replay";
    return documentStart(title) + "<h1>" + nameHtml(entry.name) +
           "</h1>\n<div class=\"game\">\n<section>\n<dl>\n"
           "<dt>Mode</dt><dd>" +
           escapeHtml(mode) + "</dd>\n<dt>Score</dt><dd>" + std::to_string(entry.score) +
           "</dd>\n<dt>Place</dt><dd>" + rank + "</dd>\n<dt>Date</dt><dd><time datetime=\"" +
           escapeHtml(entry.date) + "\">" + escapeHtml(readableDate(entry.date)) +
           "</time></dd>\n<dt>Ending</dt><dd>" + escapeHtml(entry.ending) +
           "</dd>\n<dt>Turns</dt><dd>" + std::to_string(entry.turns) +
           "</dd>\n</dl>\n<p><a href=\"" + replay +
           "\" download>Download the replay</a></p>\n"
           "<p class=\"note\">To watch it in the game: <code class=\"command\">" +
           escapeHtml(gameProgramName) + " --replay FILE</code></p>\n</section>\n<figure>\n" +
           playfieldSvg(entry.playfield) + "<figcaption>Game " + id +
           ", its final playfield</figcaption>\n</figure>\n</div>\n" + homeLink() + documentEnd;
}

std::string messagePage(int status, const std::string& message) {
    // A status missing from the table falls back to "Status 418"-style words. A known one becomes,
    // for example, "404 Not Found".
    std::string words = "Status " + std::to_string(status);
    for (const StatusWords& known : statusWords) {
        if (known.status == status) {
            words = std::to_string(status) + " " + known.words;
        }
    }
    return documentStart(escapeHtml(message + " - " + siteTitle())) + "<h1>" + escapeHtml(message) +
           "</h1>\n<p class=\"note\">" + words + "</p>\n" + homeLink() + documentEnd;
}

} // namespace crv::scores
