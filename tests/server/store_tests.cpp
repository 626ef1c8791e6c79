// The score store on SQLite and on PostgreSQL by one table of cases: claims, ranks and ties,
// hiding, pages, names byte for byte, reopening and the schema's versions, reading every game,
// racing writers, and a PostgreSQL connection that broke.
#include "server/store.h"

#include "pg_fixture.h"
#include "server/store_sql.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace crv::scores;

namespace {

enum class Backend { Sqlite, Postgres };

const char* backendName(Backend backend) {
    return backend == Backend::Sqlite ? "sqlite" : "postgresql";
}

/// For the names CTest shows.
void PrintTo(Backend backend, std::ostream* out) {
    *out << backendName(backend);
}

const std::string keyA(64, 'a');
const std::string keyB(64, 'b');

/// A game as the server would hand it over; `tag` makes its replay's bytes its own.
NewGame newGame(const std::string& name, std::int32_t score, const std::string& tag,
                const std::string& key = keyA, std::int32_t mode = 1) {
    NewGame game;
    game.name = name;
    game.keyHash = key;
    game.mode = mode;
    game.score = score;
    game.date = "2026-12-13T10:39:21Z";
    game.ending = "game over";
    game.turns = 2972;
    game.playfield = std::string(170, '0') + "0123456012";
    // Bytes no text column would keep: a NUL, a byte above 127, no valid UTF-8.
    game.replay = std::string("CRR\0\xff\xfe", 6) + tag;
    // Stands in for the SHA-256: the store only needs it to follow the bytes.
    const std::string hex = std::to_string(std::hash<std::string>()(game.replay));
    game.replayHash = (hex + std::string(64, '0')).substr(0, 64);
    return game;
}

class StoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/crvstore-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        std::string why;
        location = freshLocation(why);
        if (location.empty() && !why.empty()) {
            GTEST_SKIP() << why;
        }
        ASSERT_FALSE(location.empty());
        store = open();
        ASSERT_NE(store, nullptr);
    }

    void TearDown() override { std::system(("rm -rf " + directory).c_str()); }

    /// A new, empty store's location: an SQLite file below directories still to be made, or
    /// a new database of the test program's cluster; "" with `skip` saying why when
    /// PostgreSQL is not installed.
    std::string freshLocation(std::string& skip) {
        static int made = 0;
        if (GetParam() == Backend::Sqlite) {
            return "sqlite:" + directory + "/state/" + std::to_string(++made) + "/scores.sqlite";
        }
        std::string why;
        bool missing = false;
        std::string uri = crvtest::PostgresCluster::newDatabase(why, missing);
        if (uri.empty() && missing) {
            skip = why;
        }
        EXPECT_FALSE(uri.empty() && !missing) << why;
        return uri;
    }

    std::unique_ptr<ScoreStore> open(const std::string& where = {}) {
        std::string error;
        std::unique_ptr<ScoreStore> opened =
            openScoreStore(where.empty() ? location : where, error);
        EXPECT_NE(opened, nullptr) << error;
        return opened;
    }

    AddResult add(const NewGame& game) {
        AddResult result;
        std::string error;
        EXPECT_TRUE(store->addGame(game, result, error)) << error;
        return result;
    }

    GameEntry read(std::int64_t id) {
        GameEntry entry;
        bool found = false;
        std::string error;
        EXPECT_TRUE(store->readGame(id, entry, found, error)) << error;
        EXPECT_TRUE(found) << id;
        return entry;
    }

    std::vector<GameEntry> table(std::int32_t mode = 1, std::int64_t limit = 100,
                                 std::int64_t offset = 0, std::int64_t* total = nullptr) {
        std::vector<GameEntry> rows;
        std::int64_t count = -1;
        std::string error;
        EXPECT_TRUE(store->readTable(mode, limit, offset, rows, count, error)) << error;
        if (total != nullptr) {
            *total = count;
        }
        return rows;
    }

    /// The table as "name score" lines, rank by rank, each rank checked against its place.
    std::vector<std::string> tableText(std::int32_t mode = 1) {
        std::vector<std::string> lines;
        for (const GameEntry& row : table(mode)) {
            EXPECT_EQ(row.rank, static_cast<std::int64_t>(lines.size()) + 1);
            lines.push_back(row.name + " " + std::to_string(row.score));
        }
        return lines;
    }

    void hide(std::int64_t id, bool hidden) {
        bool found = false;
        std::string error;
        EXPECT_TRUE(store->setHidden(id, hidden, found, error)) << error;
        EXPECT_TRUE(found);
    }

    std::vector<StoredGame> allGames(ScoreStore& from) {
        std::vector<StoredGame> games;
        std::string error;
        EXPECT_TRUE(from.forEachGame(
            [&](const StoredGame& game) {
                games.push_back(game);
                return true;
            },
            error))
            << error;
        return games;
    }

    std::string directory;
    std::string location;
    std::unique_ptr<ScoreStore> store;
};

/// Holds each thread until all have arrived, round after round, so that their calls overlap.
class Rendezvous {
  public:
    explicit Rendezvous(int count) : count_(count) {}

    void arrive() {
        std::unique_lock<std::mutex> lock(mutex_);
        const int round = round_;
        if (++waiting_ == count_) {
            waiting_ = 0;
            ++round_;
            allArrived_.notify_all();
            return;
        }
        allArrived_.wait(lock, [&] { return round_ != round; });
    }

  private:
    const int count_;
    int waiting_ = 0;
    int round_ = 0;
    std::mutex mutex_;
    std::condition_variable allArrived_;
};

void expectStored(const GameEntry& entry, const NewGame& game) {
    EXPECT_EQ(entry.name, game.name);
    EXPECT_EQ(entry.mode, game.mode);
    EXPECT_EQ(entry.score, game.score);
    EXPECT_EQ(entry.date, game.date);
    EXPECT_EQ(entry.ending, game.ending);
    EXPECT_EQ(entry.turns, game.turns);
    EXPECT_EQ(entry.playfield, game.playfield);
    EXPECT_FALSE(entry.hidden);
}

TEST_P(StoreTest, AddsAGameAndRanksItWithItsReplayKeptByteForByte) {
    const NewGame ann = newGame("ann", 100, "1");
    const AddResult first = add(ann);
    EXPECT_EQ(first.outcome, AddOutcome::Added);
    EXPECT_GT(first.entry.id, 0);
    EXPECT_EQ(first.entry.rank, 1);
    expectStored(first.entry, ann);

    const AddResult second = add(newGame("bob", 200, "2", keyB));
    EXPECT_EQ(second.entry.rank, 1);
    const GameEntry again = read(first.entry.id);
    expectStored(again, ann);
    EXPECT_EQ(again.rank, 2);

    std::string bytes;
    bool hidden = false;
    bool found = false;
    std::string error;
    ASSERT_TRUE(store->readReplay(first.entry.id, bytes, hidden, found, error)) << error;
    EXPECT_TRUE(found);
    EXPECT_EQ(bytes, ann.replay);
    GameEntry none;
    ASSERT_TRUE(store->readGame(second.entry.id + 1000, none, found, error)) << error;
    EXPECT_FALSE(found);
    ASSERT_TRUE(store->readReplay(second.entry.id + 1000, bytes, hidden, found, error)) << error;
    EXPECT_FALSE(found);
    EXPECT_EQ(tableText(), (std::vector<std::string>{"bob 200", "ann 100"}));
}

TEST_P(StoreTest, TheSameBytesAgainGiveTheEntryStoredBefore) {
    const AddResult first = add(newGame("ann", 100, "1"));
    add(newGame("bob", 300, "2", keyB));
    const AddResult again = add(newGame("ann", 100, "1"));
    EXPECT_EQ(again.outcome, AddOutcome::AlreadyStored);
    EXPECT_EQ(again.entry.id, first.entry.id);
    EXPECT_EQ(again.entry.rank, 2); // as it stands now, below bob
    // Under a name nobody has: the same entry, and the name left unclaimed.
    EXPECT_EQ(add(newGame("zed", 100, "1")).entry.id, first.entry.id);
    EXPECT_EQ(add(newGame("zed", 5, "3", keyB)).outcome, AddOutcome::Added);
    EXPECT_EQ(allGames(*store).size(), 3u);
}

TEST_P(StoreTest, AnotherKeyUnderATakenNameStoresNothing) {
    add(newGame("ann", 100, "1", keyA));
    for (const NewGame& game : {newGame("ann", 500, "2", keyB), newGame("ann", 100, "1", keyB)}) {
        const AddResult refused = add(game);
        EXPECT_EQ(refused.outcome, AddOutcome::NameTaken);
        EXPECT_EQ(refused.entry.id, 0);
    }
    EXPECT_EQ(allGames(*store).size(), 1u);
    EXPECT_EQ(tableText(), std::vector<std::string>{"ann 100"});
}

TEST_P(StoreTest, TiesRankTheEarlierGameAndWorseGamesTheRowTheyWouldHold) {
    const AddResult ann = add(newGame("ann", 100, "1", keyA));
    const AddResult bob = add(newGame("bob", 100, "2", keyB));
    EXPECT_EQ(bob.entry.rank, 2);
    EXPECT_EQ(read(ann.entry.id).rank, 1);

    // Below bob, whatever ann's own best says.
    const AddResult worse = add(newGame("ann", 50, "3", keyA));
    EXPECT_EQ(worse.outcome, AddOutcome::Added);
    EXPECT_EQ(worse.entry.rank, 2);
    // Equal to ann's best but later than bob's: behind bob, and ann keeps her earlier game.
    const AddResult tie = add(newGame("ann", 100, "4", keyA));
    EXPECT_EQ(tie.entry.rank, 2);
    const std::vector<GameEntry> rows = table();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, ann.entry.id);
    EXPECT_EQ(rows[1].id, bob.entry.id);

    const AddResult better = add(newGame("ann", 150, "5", keyA));
    EXPECT_EQ(better.entry.rank, 1);
    EXPECT_EQ(table()[0].id, better.entry.id);
    // Not ann's best any more, yet it would still stand before bob's later 100.
    EXPECT_EQ(read(ann.entry.id).rank, 1);
}

TEST_P(StoreTest, HidingChoosesTheNameBestAgainAndUnhidingRestoresIt) {
    const AddResult top = add(newGame("ann", 300, "1"));
    const AddResult next = add(newGame("ann", 200, "2"));
    add(newGame("bob", 250, "3", keyB));
    EXPECT_EQ(tableText(), (std::vector<std::string>{"ann 300", "bob 250"}));

    hide(top.entry.id, true);
    EXPECT_EQ(tableText(), (std::vector<std::string>{"bob 250", "ann 200"}));
    const GameEntry hidden = read(top.entry.id);
    EXPECT_TRUE(hidden.hidden);
    EXPECT_EQ(hidden.rank, 0);
    EXPECT_EQ(read(next.entry.id).rank, 2);

    hide(next.entry.id, true);
    std::int64_t total = -1;
    table(1, 100, 0, &total);
    EXPECT_EQ(tableText(), std::vector<std::string>{"bob 250"});
    EXPECT_EQ(total, 1);
    std::string bytes;
    bool replayHidden = false;
    bool found = false;
    std::string error;
    ASSERT_TRUE(store->readReplay(top.entry.id, bytes, replayHidden, found, error)) << error;
    EXPECT_TRUE(found);

    hide(top.entry.id, false);
    hide(top.entry.id, false); // twice changes nothing
    EXPECT_EQ(tableText(), (std::vector<std::string>{"ann 300", "bob 250"}));
    table(1, 100, 0, &total);
    EXPECT_EQ(total, 2);
    // A game added while the best is hidden gives way to it when it is back.
    hide(top.entry.id, true);
    add(newGame("ann", 280, "4"));
    hide(top.entry.id, false);
    EXPECT_EQ(tableText(), (std::vector<std::string>{"ann 300", "bob 250"}));

    ASSERT_TRUE(store->setHidden(next.entry.id + 1000, true, found, error)) << error;
    EXPECT_FALSE(found);
}

TEST_P(StoreTest, PagesOfATableAndItsTotalPerMode) {
    const int scores[] = {500, 400, 300, 200, 100};
    for (int i = 0; i < 5; ++i) {
        add(newGame("p" + std::to_string(i), scores[i], std::to_string(i)));
    }
    add(newGame("p0", 900, "static", keyA, 0));
    std::int64_t total = -1;
    const std::vector<GameEntry> page = table(1, 2, 1, &total);
    EXPECT_EQ(total, 5);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].name, "p1");
    EXPECT_EQ(page[1].name, "p2");
    for (const GameEntry& row : page) {
        EXPECT_EQ(read(row.id).rank, row.rank) << row.name;
    }
    EXPECT_EQ(page[0].rank, 2);
    EXPECT_EQ(page[1].rank, 3);
    EXPECT_TRUE(table(1, 10, 5, &total).empty());
    EXPECT_EQ(total, 5);
    EXPECT_TRUE(table(1, 0, 0, &total).empty());
    EXPECT_EQ(total, 5);
    EXPECT_EQ(tableText(0), std::vector<std::string>{"p0 900"});
    EXPECT_TRUE(table(1, -1, 0).empty()); // not the whole table, as SQLite would read it
}

TEST_P(StoreTest, NamesSurviveByteForByte) {
    const std::vector<std::string> names = {
        "O'Brien \"the\" 2nd",
        "<script>alert(1)</script>",
        "x'); DROP TABLE games; --",
        "\xE2\x80\x8F\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc \xE2\x80\xAE\x64\x65\x66", // RLM, RLO
        "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAE",                                          // 4-byte emoji
        "Caf\xC3\xA9",   // é as one code point
        "Cafe\xCC\x81"}; // and as e with a combining accent: another name
    std::set<std::string> stored;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const AddResult result =
            add(newGame(names[i], 100 + static_cast<int>(i), std::to_string(i), keyA));
        EXPECT_EQ(result.outcome, AddOutcome::Added) << names[i];
        EXPECT_EQ(read(result.entry.id).name, names[i]);
        // The claim is found again by the same bytes.
        EXPECT_EQ(add(newGame(names[i], 1, "again" + std::to_string(i), keyA)).outcome,
                  AddOutcome::Added);
        EXPECT_EQ(add(newGame(names[i], 1, "other" + std::to_string(i), keyB)).outcome,
                  AddOutcome::NameTaken);
    }
    for (const GameEntry& row : table()) {
        stored.insert(row.name);
    }
    EXPECT_EQ(stored, std::set<std::string>(names.begin(), names.end()));
}

TEST_P(StoreTest, ReopeningKeepsEverythingAndTheSchemaVersionAsItWas) {
    const AddResult ann = add(newGame("ann", 100, "1"));
    const AddResult hidden = add(newGame("bob", 300, "2", keyB));
    hide(hidden.entry.id, true);
    const std::vector<std::string> before = tableText();
    store.reset();

    std::string error;
    const auto versionOf = [&] {
        std::unique_ptr<SqlConnection> db = connectSql(location, error);
        SqlRows rows;
        EXPECT_TRUE(db && db->run("SELECT max(version) FROM schema_version", {}, rows, error))
            << error;
        return rows.empty() ? std::string() : rows[0][0];
    };
    std::vector<Migration> migrations = connectSql(location, error)->dialect().migrations;
    const std::string newest = std::to_string(migrations.size());
    EXPECT_EQ(versionOf(), newest);

    store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(versionOf(), newest);
    EXPECT_EQ(tableText(), before);
    expectStored(read(ann.entry.id), newGame("ann", 100, "1"));
    EXPECT_TRUE(read(hidden.entry.id).hidden);
    EXPECT_EQ(add(newGame("bob", 1, "3", keyA)).outcome, AddOutcome::NameTaken);
    store.reset();

    // A newer version is applied once, over the data; a program that knows less refuses it.
    migrations.push_back({"CREATE TABLE later_change (x INTEGER)"});
    for (int i = 0; i < 2; ++i) {
        store = openSqlStore(connectSql(location, error), migrations, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(versionOf(), std::to_string(migrations.size()));
        EXPECT_EQ(tableText(), before);
        store.reset();
    }
    EXPECT_EQ(openScoreStore(location, error), nullptr);
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST_P(StoreTest, ForEachGameVisitsAllInIdOrderAndStopsWhenAsked) {
    // More than two batches, the last one partial.
    constexpr int games = 250;
    std::map<std::int64_t, std::string> replays;
    for (int i = 0; i < games; ++i) {
        const NewGame game = newGame("n" + std::to_string(i % 7), i, std::to_string(i));
        replays[add(game).entry.id] = game.replay;
    }
    hide(replays.begin()->first, true);
    const std::vector<StoredGame> all = allGames(*store);
    ASSERT_EQ(all.size(), replays.size());
    auto expected = replays.begin();
    for (const StoredGame& game : all) {
        EXPECT_EQ(game.id, expected->first);
        EXPECT_EQ(game.replay, expected->second);
        ++expected;
    }

    int visited = 0;
    std::string error;
    EXPECT_TRUE(store->forEachGame([&](const StoredGame&) { return ++visited < 3; }, error));
    EXPECT_EQ(visited, 3);
}

TEST_P(StoreTest, RacingWritersClaimEachNameForOneKeyAndStoreEachReplayOnce) {
    // Two stores on one new database, opened at once as two servers starting together; two
    // threads on each, all sending their n-th game together. Threads 0 and 1 (one per store)
    // send key A, 2 and 3 key B, every other time the same bytes as the other thread of their
    // key and else their own: the bytes race between the stores, the names between the keys,
    // and two new bests of one name (each game beats the ones before) between the stores.
    std::string skip;
    const std::string shared = freshLocation(skip);
    ASSERT_FALSE(shared.empty());
    std::unique_ptr<ScoreStore> stores[2];
    {
        std::thread second([&] { stores[1] = open(shared); });
        stores[0] = open(shared);
        second.join();
    }
    ASSERT_TRUE(stores[0] && stores[1]);

    constexpr int threadCount = 4;
    constexpr int addsPerThread = 100;
    constexpr int nameCount = 6;
    struct Sent {
        std::string key;
        AddResult result;
    };
    std::vector<Sent> sent[threadCount];
    std::vector<std::thread> threads;
    Rendezvous together(threadCount);
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            const std::string& key = t < 2 ? keyA : keyB;
            for (int i = 0; i < addsPerThread; ++i) {
                together.arrive();
                const std::string name = "racer" + std::to_string(i % nameCount);
                AddResult result;
                std::string error;
                const std::string tag =
                    key + std::to_string(i) + (i % 2 == 0 ? "" : "/" + std::to_string(t));
                EXPECT_TRUE(stores[t % 2]->addGame(newGame(name, i, tag, key), result, error))
                    << error;
                sent[t].push_back({key, result});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    std::map<std::string, std::set<std::string>> keysOfName;
    std::set<std::int64_t> added;
    std::set<std::int64_t> repeated;
    for (const auto& results : sent) {
        for (const Sent& one : results) {
            if (one.result.outcome == AddOutcome::NameTaken) {
                continue;
            }
            keysOfName[one.result.entry.name].insert(one.key);
            if (one.result.outcome == AddOutcome::Added) {
                EXPECT_TRUE(added.insert(one.result.entry.id).second) << one.result.entry.id;
            } else {
                repeated.insert(one.result.entry.id);
            }
        }
    }
    for (const auto& [name, keys] : keysOfName) {
        EXPECT_EQ(keys.size(), 1u) << name;
    }
    for (std::int64_t id : repeated) {
        EXPECT_EQ(added.count(id), 1u) << id;
    }
    std::set<std::string> replays;
    std::set<std::int64_t> storedIds;
    std::map<std::string, std::pair<std::int32_t, std::int64_t>> bestOfName; // score, -id
    for (const StoredGame& game : allGames(*stores[0])) {
        EXPECT_TRUE(replays.insert(game.replay).second) << game.id;
        storedIds.insert(game.id);
        const auto key = std::make_pair(game.score, -game.id);
        auto& best = bestOfName.try_emplace(game.name, key).first->second;
        best = std::max(best, key);
    }
    EXPECT_EQ(storedIds, added);
    std::vector<GameEntry> rows;
    std::int64_t total = 0;
    std::string error;
    ASSERT_TRUE(stores[1]->readTable(1, 100, 0, rows, total, error)) << error;
    EXPECT_EQ(total, static_cast<std::int64_t>(keysOfName.size()));
    ASSERT_EQ(rows.size(), bestOfName.size());
    for (const GameEntry& row : rows) {
        EXPECT_EQ(row.id, -bestOfName[row.name].second) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

/// What only a PostgreSQL connection meets.
class PostgresStoreTest : public StoreTest {};

TEST_P(PostgresStoreTest, AConnectionTheServerDroppedIsMadeAgain) {
    add(newGame("ann", 100, "1"));
    std::string error;
    std::unique_ptr<SqlConnection> admin = connectSql(location, error);
    ASSERT_NE(admin, nullptr) << error;
    SqlRows rows;
    ASSERT_TRUE(admin->run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                           "WHERE datname = current_database() AND pid <> pg_backend_pid()",
                           {}, rows, error))
        << error;
    ASSERT_EQ(rows.size(), 1u + readConnections); // the store's own, writing and reading
    EXPECT_EQ(tableText(), std::vector<std::string>{"ann 100"});
    EXPECT_EQ(add(newGame("bob", 200, "2", keyB)).outcome, AddOutcome::Added);
}

INSTANTIATE_TEST_SUITE_P(Stores, PostgresStoreTest, ::testing::Values(Backend::Postgres),
                         [](const auto& info) { return backendName(info.param); });

TEST(StoreLocation, SqliteDirectoriesAreMadePrivateAndOtherFormsRefused) {
    char pattern[] = "/tmp/crvstore-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    std::string error;
    EXPECT_NE(openScoreStore("sqlite:" + directory + "/a/b/scores.sqlite", error), nullptr)
        << error;
    for (const char* made : {"/a", "/a/b"}) {
        struct stat info {};
        ASSERT_EQ(stat((directory + made).c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    struct stat top {};
    ASSERT_EQ(stat(directory.c_str(), &top), 0);
    EXPECT_EQ(top.st_mode & 0777, 0700u); // mkdtemp's, left as it was

    for (const std::string& location : {std::string("mysql://user:secret@host/db"),
                                        std::string("scores.sqlite"), std::string("sqlite:")}) {
        error.clear();
        EXPECT_EQ(openScoreStore(location, error), nullptr) << location;
        EXPECT_NE(error.find("sqlite:PATH"), std::string::npos) << error;
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    }
    // Nothing listens on port 1: refused at once, with PostgreSQL's words.
    EXPECT_EQ(openScoreStore("postgresql://user@127.0.0.1:1/none", error), nullptr);
    EXPECT_NE(error.find("PostgreSQL"), std::string::npos) << error;
    EXPECT_EQ(openScoreStore("sqlite:" + directory + "/a", error), nullptr); // a directory
    std::system(("rm -rf " + directory).c_str());
}

TEST(StoreModes, NamesAndTheirParsing) {
    EXPECT_STREQ(modeName(0), "static");
    EXPECT_STREQ(modeName(1), "swinging");
    std::int32_t mode = -1;
    EXPECT_TRUE(parseModeName("static", mode) && mode == 0);
    EXPECT_TRUE(parseModeName("swinging", mode) && mode == 1);
    for (const char* text : {"Static", "1", "", "swinging "}) {
        EXPECT_FALSE(parseModeName(text, mode)) << text;
    }
}

} // namespace
