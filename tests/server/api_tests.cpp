// The real crvscores on loopback, on SQLite and on PostgreSQL: every answer of the API, its
// limits, its pages, two servers on one database, and a kill in the middle of a stream.
#include "common/replay.h"
#include "game/rules/game.h"
#include "game/rules/turn.h"
#include "pg_fixture.h"
#include "server/verify.h"
#include "server_fixture.h"
#include "server_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <atomic>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>

namespace {

// Two different keys in the form the server takes, so a name claimed under one is refused under
// the other.
const std::string aliceKey = "0123456789abcdef0123456789abcdef";
const std::string malloryKey = "fedcba9876543210fedcba9876543210";

/// A fresh store of the kind the test is run with: "sqlite" in a directory of its own, or a
/// new database of the test program's PostgreSQL cluster.
class ServerTest : public ::testing::TestWithParam<const char*> {
  protected:
    // Each test gets a temporary directory for its server logs and, with "sqlite", the database
    // file; with PostgreSQL a new database, the test skipped when the cluster cannot be had and
    // failed when it can but no database is made.
    void SetUp() override {
        char pattern[] = "/tmp/crvscores-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        if (std::string(GetParam()) == "sqlite") {
            location = "sqlite:" + directory + "/scores.sqlite";
            return;
        }
        std::string why;
        bool missing = false;
        location = crvtest::PostgresCluster::newDatabase(why, missing);
        if (location.empty() && missing) {
            GTEST_SKIP() << why;
        }
        ASSERT_FALSE(location.empty()) << why;
    }

    // Only the directory goes; a PostgreSQL database made in SetUp stays.
    void TearDown() override { std::system(("rm -rf " + directory).c_str()); }

    // Every server of a test gets "--db location" first, so all share one store, and each name its
    // own log file; port 0 means it never listened, reported with its output so the caller's
    // ASSERT stops the test.
    std::unique_ptr<crvtest::ServerProcess> start(std::vector<std::string> arguments,
                                                  const std::string& name = "server") {
        arguments.insert(arguments.begin(), {"--db", location});
        auto server = std::make_unique<crvtest::ServerProcess>(CORVANTH_SCORES_PROGRAM, arguments,
                                                               directory + "/" + name + ".log");
        EXPECT_NE(server->port(), 0) << server->output();
        return server;
    }

    std::string directory;
    std::string location;
};

// The forwarded address is taken as the client's with --trust-proxy, as the access-log check at
// the end of the first test shows.
httplib::Headers submitter(const std::string& name, const std::string& key,
                           const std::string& client) {
    return {{"Corvanth-Name", name}, {"Corvanth-Key", key}, {"X-Forwarded-For", client}};
}

// Parsing without exceptions gives a discarded value for a body that is not JSON, and a failed
// request gives a null.
nlohmann::json bodyOf(const httplib::Result& result) {
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

// The cases run in order and lean on each other: the resend and the taken-name refusal need the
// first case's game stored.
TEST_P(ServerTest, EveryAnswerOfTheApiForRealAndForgedGames) {
    auto server = start({"--trust-proxy"});
    ASSERT_NE(server->port(), 0);
    httplib::Client client = server->client();
    const std::string finished = crvtest::finishedGameFile();
    const auto changed = [&finished](auto change) {
        return crvtest::changedReplay(finished, change);
    };
    // The replay claims 100 more than it plays, so the reason names 2256, the 2156 checked below
    // plus 100.
    const std::string claimedMore =
        crvtest::changedReplay(finished, {}, [](crv::ReplayRecord& r) { r.finalScore += 100; });
    // The first 500 turns alone: a replay that stops before the game ends.
    const std::string notEnded = crvtest::firstTurnsOf(finished, 500);
    const struct {
        const char* what;
        std::string body;
        std::string name; // percent-encoded
        std::string key;
        int status;
        const char* reason; // a part of it; "" for an accepted game
    } cases[] = {
        {"a real game", finished, "Alice", aliceKey, 201, ""},
        {"the same bytes again", finished, "Alice", aliceKey, 200, ""},
        {"a changed key", changed([](std::uint32_t i, crv::ReplayTurn& t) {
             // One extra key press at turn 40 changes the play, so the replay no longer gives the
             // recorded result; the empty reason accepts any reason text.
             if (i == 40) {
                 t.keys[t.keyCount++] = crv::KeyLeft;
             }
         }),
         "Alice", aliceKey, 422, ""},
        {"a changed frame time", changed([](std::uint32_t i, crv::ReplayTurn& t) {
             if (i == 300) {
                 t.frameTime += 7.0f;
             }
         }),
         "Alice", aliceKey, 422, ""},
        {"a changed claimed score", claimedMore, "Alice", aliceKey, 422, "not the 2256 it claims"},
        {"a truncated file", finished.substr(0, 100), "Alice", aliceKey, 400, "truncated"},
        {"a foreign file", "GIF89a and the rest of a picture", "Alice", aliceKey, 400,
         "not a Corvanth replay"},
        {"a game not ended", notEnded, "Alice", aliceKey, 422, "the game has not ended"},
        {"another key under a taken name", crvtest::quitGameFile(5), "Alice", malloryKey, 409,
         "belongs to another player"},
        {"a bad key", crvtest::quitGameFile(5), "Mallory", "1234", 400, "Corvanth-Key"},
        {"a name with a control", crvtest::quitGameFile(5), "Mal%0Alory", malloryKey, 400,
         "control character"},
        {"a quit game under a new name", crvtest::quitGameFile(5, 0), "M%C3%A4llory", malloryKey,
         201, ""},
    };
    std::map<std::string, nlohmann::json> accepted;
    int sender = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Twelve cases from one address would pass the six-a-minute limit tested below, so each
        // case gets its own.
        const std::string address = "192.0.2." + std::to_string(++sender);
        const auto result = client.Post("/api/v1/games", submitter(c.name, c.key, address), c.body,
                                        "application/octet-stream");
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, c.status) << result->body;
        const nlohmann::json answer = bodyOf(result);
        // An empty reason is found at position 0, so for those cases only the status counts.
        if (c.status >= 400) {
            EXPECT_NE(answer.value("reason", "").find(c.reason), std::string::npos) << result->body;
        } else {
            accepted[c.what] = answer;
        }
    }

    // The real game, ranked first of its table, the same entry when sent again.
    const nlohmann::json& game = accepted["a real game"];
    EXPECT_EQ(game["name"], "Alice");
    EXPECT_EQ(game["mode"], "swinging");
    EXPECT_EQ(game["score"], 2156);
    EXPECT_EQ(game["rank"], 1);
    EXPECT_EQ(game["ending"], "game over");
    EXPECT_EQ(game["playfield"].size(), 18u);
    // Sending identical bytes again answers 200 with the stored entry's id rather than storing a
    // second one.
    EXPECT_EQ(accepted["the same bytes again"]["id"], game["id"]);
    // The header's %C3%A4 is percent-decoded into those two UTF-8 bytes.
    EXPECT_EQ(accepted["a quit game under a new name"]["name"], "M\xc3\xa4llory");
    EXPECT_EQ(accepted["a quit game under a new name"]["mode"], "static");

    const std::string id = std::to_string(game["id"].get<std::int64_t>());
    const auto table = client.Get("/api/v1/tables/swinging");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->status, 200);
    const nlohmann::json rows = bodyOf(table);
    // Only the real game is swinging; the quit game is static and refused games are never listed.
    EXPECT_EQ(rows["total"], 1);
    ASSERT_EQ(rows["entries"].size(), 1u);
    EXPECT_EQ(rows["entries"][0]["id"], game["id"]);
    const auto entry = client.Get("/api/v1/games/" + id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(bodyOf(entry)["score"], 2156);
    const auto replay = client.Get("/api/v1/games/" + id + "/replay");
    ASSERT_TRUE(replay);
    // The replay comes back byte for byte as sent.
    EXPECT_EQ(replay->body, finished);
    EXPECT_NE(replay->get_header_value("Content-Disposition").find(".crr"), std::string::npos);
    const struct {
        std::string path;
        int status;
    } reads[] = {
        {"/healthz", 200},
        {"/", 200},
        {"/games/" + id, 200},
        {"/api/v1/tables/static?limit=10&offset=0", 200},
        {"/api/v1/tables/sideways", 404},
        {"/api/v1/tables/static?limit=0", 400},
        {"/api/v1/tables/static?limit=x", 400},
        {"/api/v1/games/999999", 404},
        {"/games/999999", 404},
        {"/nothing", 404},
    };
    // A zero or non-numeric limit is 400, an unknown table or id 404.
    for (const auto& read : reads) {
        const auto result = client.Get(read.path);
        ASSERT_TRUE(result) << read.path;
        EXPECT_EQ(result->status, read.status) << read.path << ": " << result->body;
    }
    // A second server on the port in use fails to start rather than sharing it.
    crvtest::ServerProcess second(
        CORVANTH_SCORES_PROGRAM,
        {"--db", location, "--listen", "127.0.0.1:" + std::to_string(server->port())},
        directory + "/second.log");
    // Port 0: it never listened, and it exits with status 1.
    EXPECT_EQ(second.port(), 0);
    EXPECT_EQ(second.stop(), 1);
    EXPECT_NE(second.output().find("cannot listen on 127.0.0.1:"), std::string::npos)
        << second.output();

    // The log is read after a clean stop, so it holds all the server wrote.
    EXPECT_EQ(server->stop(), 0);
    const std::string log = server->output();
    // The access log shows the first case's forwarded address, not the loopback one.
    EXPECT_NE(log.find("192.0.2.1 POST /api/v1/games 201"), std::string::npos) << log;
    EXPECT_NE(log.find("crvscores: stopped"), std::string::npos) << log;
}

// Each instantiation is named by its store, so results read as ".../sqlite" and ".../postgresql".
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

namespace {

/// Sends `request` as raw bytes and gives what came back within five seconds.
std::string rawExchange(int port, const std::string& request) {
    // A raw socket lets the request announce a Content-Length far larger than the bytes sent.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // The timeout bounds each recv, not the whole exchange: a server keeping the connection open
    // without sending ends the loop after five quiet seconds.
    timeval timeout{5, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string answer;
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(sock, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t got = 0;
        // Reads until the server closes (0) or an error or timeout (-1); a failed connect leaves
        // the answer empty, which fails the status check.
        while ((got = recv(sock, buffer, sizeof buffer, 0)) > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(sock);
    return answer;
}

TEST_P(ServerTest, LimitsRefuseALargeBodyUnreadTooManyGamesAndAFullQueue) {
    auto server =
        start({"--trust-proxy", "--verifiers", "1", "--queue", "1", "--max-body", "200000"});
    ASSERT_NE(server->port(), 0);

    // A gigabyte announced, a kilobyte sent: the answer comes at once, the rest never read.
    const std::string announced = "POST /api/v1/games HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                  "Corvanth-Name: Alice\r\nCorvanth-Key: " +
                                  aliceKey + "\r\nContent-Length: 1000000000\r\n\r\n" +
                                  std::string(1024, 'x');
    // rfind from position 0 is a starts-with test on the status line.
    const std::string answer = rawExchange(server->port(), announced);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find("at most 200000"), std::string::npos);

    // Six a minute from one address; the seventh waits, told how long.
    httplib::Client client = server->client();
    // All seven come from one forwarded address with a body that is no replay, so six refused
    // submissions still count toward the limit and the seventh is 429.
    for (int i = 1; i <= 7; ++i) {
        const auto result = client.Post("/api/v1/games", submitter("Alice", aliceKey, "192.0.2.9"),
                                        "not a replay", "application/octet-stream");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, i <= 6 ? 400 : 429) << i << ": " << result->body;
        if (i == 7) {
            EXPECT_GT(std::stoi(result->get_header_value("Retry-After")), 0);
        }
    }

    // One verifier and one place in the queue: of four long games sent at once, some are
    // told to come back, and the others are taken.
    std::vector<std::string> games;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        // Each game is kept under --max-body, so a 413 cannot take the place of a busy answer.
        games.push_back(crvtest::quitGameFile(seed, 1, 1500000, 0, 0.0f));
        ASSERT_LT(games.back().size(), 200000u);
    }
    std::vector<std::future<std::pair<int, std::string>>> sent;
    for (std::size_t i = 0; i < games.size(); ++i) {
        // Each thread uses its own client and address, so neither a shared connection nor the
        // per-address limit decides the outcome.
        sent.push_back(std::async(std::launch::async, [&server, &games, i] {
            httplib::Client c = server->client();
            const auto result = c.Post("/api/v1/games",
                                       submitter("Queue" + std::to_string(i), aliceKey,
                                                 "198.51.100." + std::to_string(i + 1)),
                                       games[i], "application/octet-stream");
            // A failed request gives status 0, counted neither taken nor busy, so the sum check
            // fails.
            return result ? std::make_pair(result->status, result->get_header_value("Retry-After"))
                          : std::make_pair(0, std::string());
        }));
    }
    int taken = 0;
    int busy = 0;
    for (auto& result : sent) {
        const auto [status, retryAfter] = result.get();
        taken += status == 201;
        if (status == 503) {
            ++busy;
            EXPECT_FALSE(retryAfter.empty());
        }
    }
    // Four sent at once against one verifier and one queue place: at least one must be refused, at
    // least one taken, and every answer one of the two.
    EXPECT_GE(busy, 1);
    EXPECT_GE(taken, 1);
    EXPECT_EQ(taken + busy, 4);
}

TEST_P(ServerTest, AKilledServerKeepsEveryGameItAnsweredFor) {
    // A high rate keeps the per-address limit from throttling the stream, sent from one address.
    auto server = start({"--rate", "100000"});
    ASSERT_NE(server->port(), 0);
    std::atomic<bool> killed{false};
    std::vector<std::int64_t> answered;
    std::thread stream([&] {
        httplib::Client client = server->client();
        // Mode alternates with i % 2 and every third game holds down, so both tables get games.
        for (std::uint32_t i = 1; i <= 400 && !killed; ++i) {
            const auto result = client.Post(
                "/api/v1/games", submitter("Stream" + std::to_string(i), aliceKey, "127.0.0.1"),
                crvtest::quitGameFile(i, static_cast<std::int32_t>(i % 2), 30,
                                      i % 3 == 0 ? crv::HeldDown : 0),
                "application/octet-stream");
            if (result && result->status == 201) {
                // Only ids answered 201 are recorded: those are the games the server said it
                // stored.
                answered.push_back(bodyOf(result)["id"].template get<std::int64_t>());
            }
        }
    });
    // Killed in the middle of the stream, whatever it was doing.
    for (int i = 0; i < 400 && answered.size() < 25; ++i) {
        // Waits at most 400 × 25 ms = 10 s for 25 answered games.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // The kill comes before the flag, so the stream's request in flight is cut by the kill rather
    // than finished.
    server->killNow();
    killed = true;
    stream.join();
    ASSERT_GE(answered.size(), 25u);

    // A second server on the same store after the kill, logging to its own file.
    auto again = start({}, "again");
    ASSERT_NE(again->port(), 0);
    httplib::Client client = again->client();
    // Every game answered before the kill must still be readable.
    for (const std::int64_t id : answered) {
        const auto entry = client.Get("/api/v1/games/" + std::to_string(id));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->status, 200) << id;
    }
    // Whatever is listed is whole: each listed game's replay is there and plays.
    std::int64_t listed = 0;
    for (const char* mode : {"swinging", "static"}) {
        const nlohmann::json table =
            bodyOf(client.Get(std::string("/api/v1/tables/") + mode + "?limit=500"));
        listed += table["total"].get<std::int64_t>();
        for (const auto& row : table["entries"]) {
            const auto replay = client.Get(row["replay"].get<std::string>());
            ASSERT_TRUE(replay);
            EXPECT_EQ(replay->status, 200);
            // A status of 0 from verifyReplay means the stored replay plays.
            EXPECT_EQ(crv::scores::verifyReplay(replay->body).status, 0);
        }
    }
    // The request in flight may have been stored without its answer reaching the stream, so one
    // listed game more than answered is allowed.
    EXPECT_GE(listed, static_cast<std::int64_t>(answered.size()));
    EXPECT_LE(listed, static_cast<std::int64_t>(answered.size()) + 1); // the one in flight
}

/// Two servers on one PostgreSQL database, many games sent to both at once: each name is
/// claimed by one key, every game taken is in the table once, and both servers agree.
TEST(TwoServers, OnOnePostgresqlNeitherLosesNorDoublesAGame) {
    // The same skip-or-fail rule as in ServerTest::SetUp.
    std::string why;
    bool missing = false;
    const std::string location = crvtest::PostgresCluster::newDatabase(why, missing);
    if (location.empty() && missing) {
        GTEST_SKIP() << why;
    }
    ASSERT_FALSE(location.empty()) << why;
    char pattern[] = "/tmp/crvscores-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    // Two processes on one database, each with its own log.
    crvtest::ServerProcess first(CORVANTH_SCORES_PROGRAM, {"--db", location, "--rate", "100000"},
                                 directory + "/first.log");
    crvtest::ServerProcess second(CORVANTH_SCORES_PROGRAM, {"--db", location, "--rate", "100000"},
                                  directory + "/second.log");
    ASSERT_NE(first.port(), 0) << first.output();
    ASSERT_NE(second.port(), 0) << second.output();

    // Per name, at the same moment: one key to each server, each with a game of its own; and
    // for the twins, one game's bytes under one key to both.
    constexpr int names = 40;
    constexpr int twins = 8;
    std::vector<std::string> games;
    // Racer i uses games 2i and 2i+1 (indices 0 to 79); twin i, from 40 to 47, uses games[names +
    // i], 80 to 87.
    for (int i = 0; i < 2 * names + twins; ++i) {
        games.push_back(
            crvtest::quitGameFile(static_cast<std::uint32_t>(1000 + i), 1, 10 + i, crv::HeldDown));
    }
    std::mutex mutex;
    std::map<int, int> statusCount;
    std::map<std::string, std::int64_t> takenIds; // name -> id
    std::vector<std::thread> senders;
    // Worker w takes i = w, w + 8, …, so the eight workers cover 0 to 47 once each.
    for (int worker = 0; worker < 8; ++worker) {
        senders.emplace_back([&, worker] {
            httplib::Client a = first.client();
            httplib::Client b = second.client();
            for (int i = worker; i < names + twins; i += 8) {
                const bool twin = i >= names;
                const std::string name = (twin ? "Twin" : "Racer") + std::to_string(i);
                const std::string& mine = twin ? games[names + i] : games[2 * i];
                const std::string& theirs = twin ? mine : games[2 * i + 1];
                // The request to the first server runs on another thread while this one sends to
                // the second, so both arrive at about the same moment.
                auto sentToA = std::async(std::launch::async, [&] {
                    return a.Post("/api/v1/games", submitter(name, aliceKey, "127.0.0.1"), mine,
                                  "application/octet-stream");
                });
                const auto fromB = b.Post(
                    "/api/v1/games", submitter(name, twin ? aliceKey : malloryKey, "127.0.0.1"),
                    theirs, "application/octet-stream");
                const auto fromA = sentToA.get();
                // The lock guards statusCount and takenIds; a failed ASSERT here ends only this
                // worker's lambda.
                std::lock_guard<std::mutex> lock(mutex);
                ASSERT_TRUE(fromA && fromB);
                const int statuses[] = {fromA->status, fromB->status};
                // Racers send two games under two keys: one 201 and one 409 for the taken name;
                // twins send the same bytes under one key: one 201 and one 200.
                const int expectedOther = twin ? 200 : 409;
                EXPECT_TRUE((statuses[0] == 201 && statuses[1] == expectedOther) ||
                            (statuses[1] == 201 && statuses[0] == expectedOther))
                    << name << ": " << statuses[0] << " and " << statuses[1];
                for (const httplib::Result* result : {&fromA, &fromB}) {
                    ++statusCount[(*result)->status];
                    if ((*result)->status == 201) {
                        // A name answered 201 twice would mean both servers stored it.
                        EXPECT_EQ(takenIds.count(name), 0u) << name << " taken twice";
                        takenIds[name] = bodyOf(*result)["id"].get<std::int64_t>();
                    }
                }
                if (twin) {
                    EXPECT_EQ(bodyOf(fromA)["id"], bodyOf(fromB)["id"]) << name;
                }
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    // All 48 names must have been taken exactly once.
    EXPECT_EQ(takenIds.size(), static_cast<std::size_t>(names + twins));

    httplib::Client a = first.client();
    httplib::Client b = second.client();
    const auto tableA = a.Get("/api/v1/tables/swinging?limit=500");
    const auto tableB = b.Get("/api/v1/tables/swinging?limit=500");
    ASSERT_TRUE(tableA && tableB);
    // Both servers read the same database, so their tables must match byte for byte.
    EXPECT_EQ(tableA->body, tableB->body);
    const nlohmann::json rows = bodyOf(tableA);
    std::set<std::int64_t> listed;
    std::int64_t rank = 0;
    // Ranks run 1, 2, 3, … without gaps and no id is listed twice.
    for (const auto& row : rows["entries"]) {
        EXPECT_EQ(row["rank"].get<std::int64_t>(), ++rank);
        EXPECT_TRUE(listed.insert(row["id"].get<std::int64_t>()).second);
    }
    for (const auto& [name, id] : takenIds) {
        EXPECT_EQ(listed.count(id), 1u) << name;
    }
    // The list holds exactly the taken games; every game here is made with the same second
    // argument, 1, and all are expected in the swinging table.
    EXPECT_EQ(listed.size(), takenIds.size());
    std::cout << "two servers: " << statusCount[201] << " taken, " << statusCount[409]
              << " refused for the name, " << statusCount[200] << " already stored, "
              << listed.size() << " rows listed\n";
    std::system(("rm -rf " + directory).c_str());
}

} // namespace
