// scores_bench: how fast the real crvscores reads its tables and takes verified games, and how
// both grow with the games it stores. A plain program that prints its figures; never a test.
//
// Sections: limits and options; samples; fake games to seed a store; seeding; ten-minute
// games of a bot; the server's reads and submissions; the table; main.
#include "common/replay.h"
#include "game/rules/game.h"
#include "game/rules/turn.h"
#include "server/api.h"
#include "server/identity.h"
#include "server/store.h"
#include "server/store_sql.h"
#include "server/verify.h"
#include "tests/server/server_process.h"
#include "tests/tools/recorded_game.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- Limits and options ----

const char* const usageText =
    "usage: scores_bench [--sizes N,N,...] [--reads N] [--games N] [--help]\n"
    "Seeds a fresh SQLite store of each size with fake games, starts the real crvscores on it\n"
    "and measures table reads (GET /api/v1/tables/swinging?limit=50 at offset 0 and at random\n"
    "offsets, on one kept-alive connection and on a new connection each, and at offset 0\n"
    "while another client submits) and verified submissions (POST /api/v1/games) of games of\n"
    "up to ten minutes that a bot plays; verifies those games in-process too. Prints one\n"
    "table at the end. Run an optimised build for figures.\n"
    "  --sizes N,N,...  games stored before the server starts (default 1000,1000000)\n"
    "  --reads N        table reads of each kind (default 2000)\n"
    "  --games N        games submitted at each size, twice over (default 20)\n";

/// A store of fake games takes about 540 bytes a game: ten million are five gigabytes of a
/// temporary directory and several minutes of seeding, as far as a run on one machine should go.
constexpr std::int64_t maxStoreSize = 10'000'000;
constexpr int maxReads = 1'000'000;
/// Each game is played, verified and sent twice at every size: a few hundred take minutes.
constexpr int maxGames = 500;
/// Verifications timed in-process at least, for a p95 that is not the slowest of a few.
constexpr int minVerifyRuns = 20;
/// Ten minutes at 60 turns a second, frameTime 1 each.
constexpr int tenMinuteTurns = 36'000;
constexpr float turnsPerMinute = 60.0f * crv::sixtiethsPerSecond;
/// "Game Over!" shows for 256 sixtieths before the rules close the window; room to spare.
constexpr int closingTurnsMax = 600;
/// Seeding by the store's addGame stops being worth its wait beyond three minutes a store;
/// the rest is then written by the store's own statements in one transaction.
constexpr double addGameBudgetSeconds = 180.0;
/// Games added between two looks at how long the rest would take.
constexpr std::int64_t seedCheckEvery = 1000;
constexpr std::int64_t pageRows = 50;
/// The targets this server is held to, on a 2-core machine with SQLite.
constexpr double readTargetMs = 10.0;
constexpr double verifyTargetMs = 500.0;

struct Options {
    std::vector<std::int64_t> sizes = {1000, 1000000};
    int reads = 2000;
    int games = 20;
};

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option != "--sizes" && option != "--reads" && option != "--games") {
            error = "unknown option " + option;
            return false;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        std::int64_t number = 0;
        bool good = true;
        if (option == "--sizes") {
            options.sizes.clear();
            std::size_t start = 0;
            for (std::size_t comma = 0; good && start <= value.size(); start = comma + 1) {
                comma = std::min(value.find(',', start), value.size());
                good = crv::scores::parseCount(value.substr(start, comma - start), 1, maxStoreSize,
                                               number);
                options.sizes.push_back(number);
            }
        } else {
            good = crv::scores::parseCount(value, 1, option == "--reads" ? maxReads : maxGames,
                                           number);
            (option == "--reads" ? options.reads : options.games) = static_cast<int>(number);
        }
        if (!good) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    return true;
}

// ---- Samples ----

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Latencies in milliseconds and the wall time they took together.
struct Sample {
    std::vector<double> ms;
    double seconds = 0.0;

    /// The nearest-rank percentile `p` (0..1); 0 for an empty sample.
    double percentile(double p) const {
        if (ms.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(std::ceil(p * sorted.size()));
        return sorted[std::max<std::size_t>(rank, 1) - 1];
    }
    double perSecond() const { return seconds > 0.0 ? ms.size() / seconds : 0.0; }
};

// ---- Fake games to seed a store ----

/// Games for the tables only: many names, most with one game and some with several, in both
/// modes, scores spread wide, each replay a short string of its own.
class FakeGames {
  public:
    explicit FakeGames(std::uint64_t seed) : random(seed) {}

    void next(crv::scores::NewGame& game) {
        if (leftOfName == 0) {
            const double roll = uniform(random);
            // 70 % one game, 20 % two to four, 10 % five to twenty: about 2.5 a name.
            leftOfName = roll < 0.7 ? 1 : roll < 0.9 ? 2 + random() % 3 : 5 + random() % 16;
            ++names;
            name = "player " + std::to_string(names);
            keyHash = crv::scores::sha256Hex("key of " + name);
        }
        --leftOfName;
        ++games;
        game.name = name;
        game.keyHash = keyHash;
        game.mode = uniform(random) < 0.6 ? 1 : 0;
        // Log-uniform from 10 to 200,000: a few great games, many short ones.
        game.score = static_cast<std::int32_t>(10.0 * std::pow(20'000.0, uniform(random)));
        game.date = "2026-01-01T00:00:00Z";
        game.ending = "game over";
        game.turns = static_cast<std::uint32_t>(game.score / 2 + 300);
        game.playfield = std::string(crv::cellCount, '0');
        game.playfield[crv::cellCount - 1] = static_cast<char>('1' + games % crv::colorCount);
        game.replay = "fake replay " + std::to_string(games);
        game.replayHash = crv::scores::sha256Hex(game.replay);
    }

    std::int64_t names = 0;
    std::int64_t games = 0;

  private:
    std::mt19937_64 random;
    std::uniform_real_distribution<double> uniform{0.0, 1.0};
    std::uint64_t leftOfName = 0;
    std::string name;
    std::string keyHash;
};

// ---- Seeding ----

struct SeedFigures {
    std::int64_t names = 0;
    std::int64_t byAddGame = 0;
    double addGameSeconds = 0.0;
    double lastBatchPerSecond = 0.0; // addGame's rate over its last thousand games
    std::int64_t bySql = 0;
    double sqlSeconds = 0.0;
};

// The store's own statements, for seeding by SQL as the store writes a game.
using namespace crv::scores::statements;

/// What addGame writes, without its rank: the claim, the game, and its name's best row.
bool writeBySql(crv::scores::SqlConnection& db, const crv::scores::NewGame& game,
                std::string& error) {
    using namespace crv::scores;
    SqlRows rows;
    SqlRows before;
    SqlRows best;
    if (!db.run(claimName, {sqlText(game.name), sqlText(game.keyHash), sqlText(game.date)}, rows,
                error) ||
        !db.run(insertGame,
                {sqlText(game.name), sqlInteger(game.mode), sqlInteger(game.score),
                 sqlText(game.date), sqlText(game.ending), sqlInteger(game.turns),
                 sqlText(game.playfield), sqlText(game.replayHash), sqlBytes(game.replay)},
                rows, error) ||
        !db.run(selectBest, {sqlInteger(game.mode), sqlText(game.name)}, before, error) ||
        !db.run(selectBestCandidate, {sqlText(game.name), sqlInteger(game.mode)}, best, error)) {
        return false;
    }
    if (best.empty()) {
        error = "the game just written is missing: " + game.name;
        return false;
    }
    const std::vector<SqlParam> row = {sqlInteger(game.mode), sqlText(game.name),
                                       sqlInteger(std::strtoll(best[0][0].c_str(), nullptr, 10)),
                                       sqlInteger(std::strtoll(best[0][1].c_str(), nullptr, 10))};
    if (before.empty()) {
        return db.run(insertBest, row, rows, error) &&
               db.run(changeTableSize, {sqlInteger(game.mode), sqlInteger(1)}, rows, error);
    }
    return before[0][0] == best[0][0] || db.run(updateBest, row, rows, error);
}

/// A fresh store at `path` with `size` fake games: through addGame while the rest would take
/// it less than its budget, the rest through the store's statements in one transaction.
bool seedStore(const std::string& path, std::int64_t size, SeedFigures& figures,
               std::string& error) {
    FakeGames fakes(static_cast<std::uint64_t>(size));
    crv::scores::NewGame game;
    {
        std::unique_ptr<crv::scores::ScoreStore> store =
            crv::scores::openScoreStore("sqlite:" + path, error);
        if (!store) {
            return false;
        }
        const Clock::time_point start = Clock::now();
        Clock::time_point batchStart = start;
        std::int64_t batchGames = 0;
        while (figures.byAddGame < size) {
            fakes.next(game);
            crv::scores::AddResult result;
            if (!store->addGame(game, result, error)) {
                return false;
            }
            if (result.outcome != crv::scores::AddOutcome::Added) {
                error = "a fake game was not added: " + game.name;
                return false;
            }
            ++figures.byAddGame;
            if (++batchGames == seedCheckEvery || figures.byAddGame == size) {
                figures.lastBatchPerSecond = batchGames / secondsSince(batchStart);
                batchStart = Clock::now();
                batchGames = 0;
                // A low guess: each add costs more than the one before it.
                if (secondsSince(start) + (size - figures.byAddGame) / figures.lastBatchPerSecond >
                    addGameBudgetSeconds) {
                    break;
                }
            }
        }
        figures.addGameSeconds = secondsSince(start);
    }
    if (figures.byAddGame < size) {
        std::unique_ptr<crv::scores::SqlConnection> db = crv::scores::connectSqlite(path, error);
        crv::scores::SqlRows rows;
        const Clock::time_point start = Clock::now();
        if (!db || !db->run(db->dialect().beginWrite, {}, rows, error)) {
            return false;
        }
        for (std::int64_t i = figures.byAddGame; i < size; ++i) {
            fakes.next(game);
            if (!writeBySql(*db, game, error)) {
                return false;
            }
        }
        if (!db->run("COMMIT", {}, rows, error)) {
            return false;
        }
        db.reset(); // its checkpoint, which moves the log into the file, counted too
        figures.bySql = size - figures.byAddGame;
        figures.sqlSeconds = secondsSince(start);
    }
    figures.names = fakes.names;
    return true;
}

// ---- Ten-minute games of a bot ----

struct BotGame {
    std::string file;
    std::uint32_t turns = 0;
    std::int32_t score = 0;
    bool gameOver = false; // the rules ended it; else it was quit after ten minutes
};

/// A game a bot plays for ten minutes at most: each new piece steered with held arrows to the
/// next of the column pairs 0, 2, 4, 6, 8, never dropped, so the pieces fall slowly and spread.
BotGame playBotGame(std::uint32_t seed) {
    static constexpr int targetColumns[] = {0, 2, 4, 6, 8};
    auto recorded = std::make_unique<crvtest::RecordedGame>();
    crvtest::startRecordedGame(*recorded, {seed, 1, 1, 0.0f},
                               (tenMinuteTurns + closingTurnsMax + 16) * crv::replayTurnBytes +
                                   (1 << 16));
    const crv::FallingPiece& piece = recorded->game.fallingPiece;
    int target = -1;
    bool waitingForPiece = true;
    for (int i = 0; i < tenMinuteTurns && !recorded->effects.windowClosed; ++i) {
        if (!piece.inPlay) {
            waitingForPiece = true;
        } else if (waitingForPiece) {
            waitingForPiece = false;
            target = (target + 1) % 5;
        }
        crv::ReplayTurn turn = crvtest::keyTurn({});
        if (piece.inPlay && target >= 0) {
            const int column = targetColumns[target];
            turn.held = piece.column < column   ? crv::HeldRight
                        : piece.column > column ? crv::HeldLeft
                                                : 0;
        }
        crvtest::playAndRecord(*recorded, turn);
    }
    BotGame bot;
    bot.gameOver = recorded->game.gameState == crv::GameOver || recorded->effects.windowClosed;
    if (!recorded->effects.windowClosed && !bot.gameOver) {
        crvtest::playAndRecord(*recorded, crvtest::keyTurn({crv::KeyEscape}));
        crvtest::playAndRecord(*recorded, crvtest::keyTurn({crv::KeyY}));
    }
    for (int i = 0; i < closingTurnsMax && !recorded->effects.windowClosed; ++i) {
        crvtest::playAndRecord(*recorded, crvtest::keyTurn({}));
    }
    bot.file = crv::encodeReplay(recorded->record);
    bot.turns = recorded->record.turnCount;
    bot.score = recorded->record.finalScore;
    return bot;
}

// ---- The server's reads and submissions ----

struct SizeFigures {
    std::int64_t size = 0;
    SeedFigures seed;
    std::int64_t tableRows = 0;
    Sample firstPage;
    Sample randomPages;
    Sample firstPageFresh; // these two with a new connection for each read
    Sample randomPagesFresh;
    Sample postsAlone;
    std::vector<std::int64_t> ranks; // of the games submitted alone
    Sample firstPageWhilePosting;
    Sample postsWhileReading;
};

/// The reads of the table, as the figures hold them and the table names them.
struct ReadKind {
    const char* label;
    Sample SizeFigures::*sample;
};
const ReadKind readKinds[] = {
    {"offset 0, one kept-alive connection", &SizeFigures::firstPage},
    {"random offset, one kept-alive connection", &SizeFigures::randomPages},
    {"offset 0, a new connection each", &SizeFigures::firstPageFresh},
    {"random offset, a new connection each", &SizeFigures::randomPagesFresh},
    {"offset 0 kept alive, another client submitting", &SizeFigures::firstPageWhilePosting},
};

/// One table read: its time in `ms`; false, with what went wrong, unless it answered 200.
bool readPage(httplib::Client& client, std::int64_t offset, double& ms, std::int64_t* total,
              std::string& error) {
    const std::string path = "/api/v1/tables/swinging?limit=" + std::to_string(pageRows) +
                             "&offset=" + std::to_string(offset);
    const Clock::time_point start = Clock::now();
    const httplib::Result result = client.Get(path.c_str());
    ms = secondsSince(start) * 1000.0;
    if (!result || result->status != 200) {
        error = "GET " + path + ": " +
                (result ? std::to_string(result->status) + " " + result->body
                        : httplib::to_string(result.error()));
        return false;
    }
    if (total != nullptr) {
        const nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
        *total = body.is_object() && body.contains("total") && body["total"].is_number_integer()
                     ? body["total"].get<std::int64_t>()
                     : 0;
    }
    return true;
}

/// `count` table reads at the offsets `offsetOf` gives, timed into `sample`; false at the first
/// that fails. Ends early once `going`, if given, turns false.
bool readPages(httplib::Client& client, int count, const std::function<std::int64_t()>& offsetOf,
               Sample& sample, std::string& error, const std::atomic<bool>* going = nullptr) {
    const Clock::time_point start = Clock::now();
    double ms = 0.0;
    for (int i = 0; i < count && (going == nullptr || *going); ++i) {
        if (!readPage(client, offsetOf(), ms, nullptr, error)) {
            return false;
        }
        sample.ms.push_back(ms);
    }
    sample.seconds = secondsSince(start);
    return true;
}

/// A client as curl or a browser is: one connection kept for its requests, and no Nagle delay
/// of its own.
httplib::Client keptAliveClient(const crvtest::ServerProcess& server) {
    httplib::Client client = server.client();
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    return client;
}

/// Sends `games` under names of their own with the tag `tag`; their times in `sample` and the
/// ranks the server gave them in `ranks`, if asked.
bool postGames(httplib::Client& client, const std::vector<BotGame>& games, const char* tag,
               Sample& sample, std::vector<std::int64_t>* ranks, std::string& error) {
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < games.size(); ++i) {
        char key[40];
        std::snprintf(key, sizeof key, "%08x%024zx", 0xbe7cu, i + 1);
        const httplib::Headers headers = {
            {"Corvanth-Name", std::string("bench ") + tag + " " + std::to_string(i + 1)},
            {"Corvanth-Key", key}};
        const Clock::time_point sent = Clock::now();
        const httplib::Result result =
            client.Post("/api/v1/games", headers, games[i].file, "application/octet-stream");
        sample.ms.push_back(secondsSince(sent) * 1000.0);
        if (!result || result->status != 201) {
            error = "POST game " + std::to_string(i + 1) + ": " +
                    (result ? std::to_string(result->status) + " " + result->body
                            : httplib::to_string(result.error()));
            return false;
        }
        if (ranks != nullptr) {
            const nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
            ranks->push_back(body.is_object() && body.contains("rank") &&
                                     body["rank"].is_number_integer()
                                 ? body["rank"].get<std::int64_t>()
                                 : 0);
        }
    }
    sample.seconds = secondsSince(start);
    return true;
}

/// Seeds a store of `figures.size` games in `directory`, serves it and measures it.
bool measureSize(const std::string& directory, const Options& options,
                 const std::vector<BotGame>& alone, const std::vector<BotGame>& mixed,
                 SizeFigures& figures, std::string& error) {
    const std::string path = directory + "/scores.sqlite";
    std::printf("%lld games: seeding...\n", static_cast<long long>(figures.size));
    std::fflush(stdout);
    if (!seedStore(path, figures.size, figures.seed, error)) {
        return false;
    }
    crvtest::ServerProcess server(CORVANTH_SCORES_PROGRAM,
                                  {"--db", "sqlite:" + path, "--rate", "1000000"},
                                  directory + "/server.log");
    if (server.port() == 0) {
        error = "crvscores did not start: " + server.output();
        return false;
    }
    httplib::Client client = keptAliveClient(server);
    double ms = 0.0;
    // The first read also opens the connection and warms the server; it is not counted.
    if (!readPage(client, 0, ms, &figures.tableRows, error)) {
        return false;
    }
    std::printf("%lld games: reading...\n", static_cast<long long>(figures.size));
    std::fflush(stdout);
    std::mt19937_64 random(static_cast<std::uint64_t>(figures.size));
    std::uniform_int_distribution<std::int64_t> offsets(
        0, std::max<std::int64_t>(figures.tableRows - 1, 0));
    // Without keep-alive every request opens a connection of its own.
    httplib::Client fresh = server.client();
    fresh.set_tcp_nodelay(true);
    const auto first = [] { return std::int64_t{0}; };
    const auto anywhere = [&] { return offsets(random); };
    if (!readPages(client, options.reads, first, figures.firstPage, error) ||
        !readPages(client, options.reads, anywhere, figures.randomPages, error) ||
        !readPages(fresh, options.reads, first, figures.firstPageFresh, error) ||
        !readPages(fresh, options.reads, anywhere, figures.randomPagesFresh, error)) {
        return false;
    }

    std::printf("%lld games: submitting...\n", static_cast<long long>(figures.size));
    std::fflush(stdout);
    if (!postGames(client, alone, "alone", figures.postsAlone, &figures.ranks, error)) {
        return false;
    }
    // One client submits while this one reads the first page, until the other is done.
    std::atomic<bool> posting{true};
    std::string postError;
    bool posted = false;
    std::thread poster([&] {
        httplib::Client writer = keptAliveClient(server);
        posted = postGames(writer, mixed, "mixed", figures.postsWhileReading, nullptr, postError);
        posting = false;
    });
    const bool read =
        readPages(client, options.reads, first, figures.firstPageWhilePosting, error, &posting);
    poster.join();
    if (!posted) {
        error = postError;
    }
    server.stop();
    return read && posted;
}

// ---- The table ----

std::string count(std::int64_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string latencies(const Sample& sample) {
    return fixed(sample.percentile(0.5), 2) + " / " + fixed(sample.percentile(0.95), 2);
}

void printRow(const char* label, const std::vector<SizeFigures>& sizes,
              std::string (*cell)(const SizeFigures&)) {
    std::printf("%-50s", label);
    for (const SizeFigures& figures : sizes) {
        std::printf(" %22s", cell(figures).c_str());
    }
    std::printf("\n");
}

void printTable(const std::vector<SizeFigures>& sizes, const std::vector<BotGame>& games,
                const Sample& verify, double verifyTurnsPerSecond, const Sample& verifyTenMinutes) {
    std::printf("\nscores_bench: crvscores on SQLite, %u cores, %s build\n",
                std::thread::hardware_concurrency(),
#ifdef NDEBUG
                "optimised"
#else
                "debug (not for figures)"
#endif
    );
    printRow("stored games", sizes, [](const SizeFigures& f) { return count(f.size); });
    printRow("  names", sizes, [](const SizeFigures& f) { return count(f.seed.names); });
    printRow("  seeded by addGame: games", sizes,
             [](const SizeFigures& f) { return count(f.seed.byAddGame); });
    printRow("    games/s (whole; last 1,000)", sizes, [](const SizeFigures& f) {
        return fixed(f.seed.byAddGame / f.seed.addGameSeconds, 0) + "; " +
               fixed(f.seed.lastBatchPerSecond, 0);
    });
    printRow("  seeded by SQL, one transaction: games", sizes,
             [](const SizeFigures& f) { return count(f.seed.bySql); });
    printRow("    games/s", sizes, [](const SizeFigures& f) {
        return f.seed.bySql > 0 ? fixed(f.seed.bySql / f.seed.sqlSeconds, 0) : std::string("-");
    });
    printRow("swinging table rows", sizes, [](const SizeFigures& f) { return count(f.tableRows); });
    std::printf("table reads (limit %lld): reads/s, p50 / p95 ms\n",
                static_cast<long long>(pageRows));
    for (const ReadKind& kind : readKinds) {
        std::printf("  %-48s", kind.label);
        for (const SizeFigures& figures : sizes) {
            const Sample& sample = figures.*kind.sample;
            std::printf(" %22s",
                        (fixed(sample.perSecond(), 0) + "/s " + latencies(sample)).c_str());
        }
        std::printf("\n");
    }
    printRow("submit a bot's game over HTTP: games/s", sizes,
             [](const SizeFigures& f) { return fixed(f.postsAlone.perSecond(), 1); });
    printRow("  p50 / p95 ms", sizes, [](const SizeFigures& f) { return latencies(f.postsAlone); });
    printRow("  median rank given", sizes, [](const SizeFigures& f) {
        std::vector<std::int64_t> ranks = f.ranks;
        std::sort(ranks.begin(), ranks.end());
        return ranks.empty() ? std::string("-") : count(ranks[ranks.size() / 2]);
    });
    printRow("while one client reads and one submits: reads", sizes,
             [](const SizeFigures& f) { return count(f.firstPageWhilePosting.ms.size()); });
    printRow("  submits: p50 / p95 ms", sizes,
             [](const SizeFigures& f) { return latencies(f.postsWhileReading); });

    std::vector<std::uint32_t> turns;
    std::vector<std::int32_t> scores;
    int endedByRules = 0;
    for (const BotGame& game : games) {
        turns.push_back(game.turns);
        scores.push_back(game.score);
        endedByRules += game.gameOver ? 1 : 0;
    }
    std::sort(turns.begin(), turns.end());
    std::sort(scores.begin(), scores.end());
    std::printf("\nbot games: %zu, turns %u to %u (median %u, %.1f game minutes), scores %d to "
                "%d; %d ended by a game over, %d quit at ten minutes\n",
                games.size(), turns.front(), turns.back(), turns[turns.size() / 2],
                turns[turns.size() / 2] / turnsPerMinute, scores.front(), scores.back(),
                endedByRules, static_cast<int>(games.size()) - endedByRules);
    std::printf("verifyReplay in-process, %zu runs: p50 / p95 %s ms, %s turns/s; scaled to "
                "%d turns: p50 / p95 %s ms\n",
                verify.ms.size(), latencies(verify).c_str(), fixed(verifyTurnsPerSecond, 0).c_str(),
                tenMinuteTurns, latencies(verifyTenMinutes).c_str());

    const SizeFigures& largest = sizes.back();
    const SizeFigures& smallest = sizes.front();
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("\ntargets at %s games, and growth of the read p50 over %s games:\n",
                count(largest.size).c_str(), count(smallest.size).c_str());
    for (const ReadKind& kind : readKinds) {
        const double p95 = (largest.*kind.sample).percentile(0.95);
        std::printf("  read, %-48s p95 %7.2f ms < %.0f ms %-6s  p50 x%.2f\n", kind.label, p95,
                    readTargetMs, verdict(p95 < readTargetMs),
                    (largest.*kind.sample).percentile(0.5) /
                        (smallest.*kind.sample).percentile(0.5));
    }
    const double tenMinutesP95 = verifyTenMinutes.percentile(0.95);
    std::printf("  %-54s p95 %7.2f ms < %.0f ms %s\n", "a 10-minute game verified (scaled)",
                tenMinutesP95, verifyTargetMs, verdict(tenMinutesP95 < verifyTargetMs));
}

} // namespace

// ---- Main ----

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::printf("%s", usageText);
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "scores_bench: %s\n%s", error.c_str(), usageText);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // a server gone away is a failed request, not the end

    std::printf("playing %d games of up to ten minutes, twice over...\n", options.games);
    std::fflush(stdout);
    std::vector<BotGame> alone;
    std::vector<BotGame> mixed;
    for (int i = 0; i < options.games; ++i) {
        alone.push_back(playBotGame(static_cast<std::uint32_t>(1000 + i)));
        mixed.push_back(playBotGame(static_cast<std::uint32_t>(1000 + options.games + i)));
    }

    Sample verify;
    Sample verifyTenMinutes; // each run's time per turn times a ten-minute game's turns
    std::uint64_t turnsVerified = 0;
    crv::scores::verifyReplay(alone.front().file); // untimed: the first run's page faults
    const int runs = std::max(minVerifyRuns, options.games);
    for (int i = 0; i < runs; ++i) {
        const BotGame& game = alone[static_cast<std::size_t>(i % options.games)];
        const Clock::time_point start = Clock::now();
        const crv::scores::Verdict verdict = crv::scores::verifyReplay(game.file);
        const double seconds = secondsSince(start);
        if (verdict.status != 0 || verdict.score != game.score) {
            std::fprintf(stderr, "scores_bench: a bot game does not verify: %s\n",
                         verdict.reason.c_str());
            return 1;
        }
        verify.ms.push_back(seconds * 1000.0);
        verify.seconds += seconds;
        verifyTenMinutes.ms.push_back(seconds * 1000.0 * tenMinuteTurns / verdict.turns);
        turnsVerified += verdict.turns;
    }

    std::vector<SizeFigures> sizes;
    for (const std::int64_t size : options.sizes) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/scores-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "scores_bench: cannot make a temporary directory\n");
            return 1;
        }
        SizeFigures& figures = sizes.emplace_back();
        figures.size = size;
        const bool measured = measureSize(pattern, options, alone, mixed, figures, error);
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        if (!measured) {
            std::fprintf(stderr, "scores_bench: %lld games: %s\n", static_cast<long long>(size),
                         error.c_str());
            return 1;
        }
    }
    printTable(sizes, alone, verify, turnsVerified / verify.seconds, verifyTenMinutes);
    return 0;
}
