// crvscores: the scores server, which plays every submitted game's replay through the rules
// before it lists it; and its operator's commands over the same store.
#include "common/build_facts.h"
#include "common/file_io.h"
#include "common/program_info.h"
#include "server/api.h"
#include "server/http_server.h"
#include "server/store.h"
#include "server/verify.h"

#include <csignal>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

// Printed alone after a command-line error, and as the first part of the help text.
const char* const usageText =
    "usage: crvscores [--listen ADDRESS:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
    "                 [--max-body BYTES] [--rate N] [--trust-proxy] [--verifiers N]\n"
    "                 [--queue N] [--timeout SECONDS] [--max-turns N]\n"
    "       crvscores verify-all [--db ...]\n"
    "       crvscores hide ID [--db ...]\n"
    "       crvscores unhide ID [--db ...]\n";

// Its first line continues the usage list, because main prints it straight after usageText.
const char* const helpText =
    "       crvscores --help | --version\n"
    "Serves the high scores of Corvanth over HTTP: a web page of both tables, and the API that\n"
    "takes finished games (POST /api/v1/games) and lists them. Every game is played again\n"
    "through the rules before it is listed, and only a replay that reaches exactly its score\n"
    "is. Plain HTTP: put a reverse proxy in front for TLS.\n"
    "  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:8080; [::1]:8080 for IPv6)\n"
    "  --db LOCATION          sqlite:PATH, or a PostgreSQL URI postgresql://... (default\n"
    "                         sqlite:$XDG_STATE_HOME/corvanth/scores.sqlite)\n"
    "  --max-body BYTES       the largest replay taken (default 4194304)\n"
    "  --rate N               games a client may send a minute (default 6)\n"
    "  --trust-proxy          take the client's address from X-Forwarded-For\n"
    "  --verifiers N          games played at once (default: one per core)\n"
    "  --queue N              games that may wait to be played (default 32)\n"
    "  --timeout SECONDS      read and write timeout of a connection (default 10)\n"
    "  --max-turns N          the most turns a replay may have (default 7200000)\n"
    "verify-all plays every stored game again and lists those that no longer reach their\n"
    "score (exit status 1 when there is one); hide and unhide take an entry off the tables\n"
    "and put it back, without deleting it. SIGTERM or SIGINT stop the server: it takes no new\n"
    "request, finishes the running ones and closes the database.\n"
    "Exit status 0 when done, 1 when the store or the address cannot be used, 2 for a bad\n"
    "command line.\n";

// command is empty when the server is to run; id is read only for hide and unhide, and db holds
// the default until --db replaces it.
struct Options {
    std::string command; // "" to serve, or verify-all, hide, unhide
    std::int64_t id = 0;
    std::string db;
    crv::scores::ServerOptions server;
};

/// The store's default place: the state directory of XDG, a relative one ignored.
std::string defaultDatabase() {
    // When no usable state directory is found, the store falls back to the working directory:
    // "sqlite:./.local/state/corvanth/scores.sqlite".
    std::string directory = crv::xdgBaseDirectory("XDG_STATE_HOME", ".local/state");
    if (directory.empty()) {
        directory = "./.local/state";
    }
    return "sqlite:" + directory + "/corvanth/scores.sqlite";
}

/// A store's location as it may be printed: the password of a PostgreSQL URI left out.
std::string withoutPassword(const std::string& location) {
    const std::size_t scheme = location.find("://");
    const std::size_t at = location.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) {
        return location;
    }
    const std::size_t colon = location.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) {
        return location;
    }
    return location.substr(0, colon) + ":***" + location.substr(at);
}

bool parseNumber(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& value) {
    return crv::scores::parseCount(text, min, max, value);
}

/// "ADDRESS:PORT", the address of IPv6 in brackets.
bool parseListen(const std::string& text, std::string& host, int& port) {
    // Splitting at the last colon lets an IPv6 host contain colons: "[::1]:8080" gives host "::1"
    // and port 8080, while ":8080" with no host is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    std::int64_t value = 0;
    // Port 0 is accepted; the server then binds to any free port and reports the one it chose.
    if (host.empty() || !parseNumber(text.substr(colon + 1), 0, 65535, value)) {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

// A command, if any, must be the first argument. Options follow in any order, and each but
// --trust-proxy takes the next argument as its value. A repeated option overrides the earlier one,
// and the first problem ends the parse with its message.
bool parseArguments(int argc, char** argv, Options& options, std::string& error) {
    options.db = defaultDatabase();
    int i = 1;
    // An empty first argument does not start with '-', so it is taken as a command and refused as
    // unknown.
    if (i < argc && argv[i][0] != '-') {
        options.command = argv[i++];
        if (options.command != "verify-all" && options.command != "hide" &&
            options.command != "unhide") {
            error = "unknown command " + options.command;
            return false;
        }
        // hide and unhide need an id of 1 or more right after the command; verify-all takes none.
        if (options.command != "verify-all") {
            if (i >= argc || !parseNumber(argv[i], 1, INT64_MAX, options.id)) {
                error = options.command + " needs the id of an entry";
                return false;
            }
            ++i;
        }
    }
    for (; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--trust-proxy") {
            options.server.trustProxy = true;
            continue;
        }
        const bool known = option == "--listen" || option == "--db" || option == "--max-body" ||
                           option == "--rate" || option == "--verifiers" || option == "--queue" ||
                           option == "--timeout" || option == "--max-turns";
        if (!known) {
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
        if (option == "--listen") {
            good = parseListen(value, options.server.host, options.server.port);
        } else if (option == "--db") {
            options.db = value;
        } else if (option == "--max-body") {
            // The field is assigned before good is checked, but a bad value fails the whole parse,
            // so main never uses it.
            good = parseNumber(value, 1, 1ll << 32, number);
            options.server.maxBodyBytes = static_cast<std::size_t>(number);
        } else if (option == "--rate") {
            good = parseNumber(value, 1, 1000000, number);
            options.server.submissionsPerMinute = static_cast<int>(number);
        } else if (option == "--verifiers") {
            good = parseNumber(value, 1, 256, number);
            options.server.verifiers = static_cast<int>(number);
        } else if (option == "--queue") {
            // A queue of 0 is allowed: only the verifiers' own games run, and any further
            // submission is told the server is busy.
            good = parseNumber(value, 0, 4096, number);
            options.server.queueLength = static_cast<int>(number);
        } else if (option == "--timeout") {
            good = parseNumber(value, 1, 3600, number);
            options.server.timeoutSeconds = static_cast<int>(number);
        } else if (option == "--max-turns") {
            good = parseNumber(value, 1, UINT32_MAX, number);
            options.server.maxTurns = static_cast<std::uint32_t>(number);
        }
        if (!good) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    return true;
}

// Replays every stored game with the same turn limit as the server and prints one line for each
// game that fails; the exit status is 1 when any fails or the store cannot be read, and 0
// otherwise.
int verifyAll(crv::scores::ScoreStore& store, std::uint32_t maxTurns) {
    std::int64_t checked = 0;
    std::int64_t failed = 0;
    std::string error;
    const bool read = store.forEachGame(
        [&](const crv::scores::StoredGame& game) {
            const crv::scores::Verdict verdict = crv::scores::verifyReplay(game.replay, maxTurns);
            ++checked;
            // A game counts as failed whenever why ends up nonempty: either the verdict's own
            // reason, or the mismatch message when the game plays but reaches another score or
            // mode.
            std::string why = verdict.reason;
            if (verdict.status == 0 && (verdict.score != game.score || verdict.mode != game.mode)) {
                why = "it plays to " + std::to_string(verdict.score) + " in " +
                      crv::scores::modeName(verdict.mode) + ", stored as " +
                      std::to_string(game.score) + " in " + crv::scores::modeName(game.mode);
            }
            if (!why.empty()) {
                ++failed;
                std::cout << game.id << ' ' << game.name << ": " << why << '\n';
            }
            return true;
        },
        error);
    // The summary is printed only when every game was read; a failed read reports its error and
    // returns 1 without it.
    if (!read) {
        std::cerr << "crvscores: verify-all: " << error << '\n';
        return 1;
    }
    // Singular and plural follow each count separately, so one game with no failures prints "1
    // game played again, 0 do not reach their score".
    std::cout << checked << (checked == 1 ? " game" : " games") << " played again, " << failed
              << (failed == 1 ? " does not reach its score\n" : " do not reach their score\n");
    return failed == 0 ? 0 : 1;
}

// Both a store failure and an unknown id return 1; only a found entry prints its new state and
// returns 0.
int setHidden(crv::scores::ScoreStore& store, std::int64_t id, bool hidden) {
    bool found = false;
    std::string error;
    if (!store.setHidden(id, hidden, found, error)) {
        std::cerr << "crvscores: " << error << '\n';
        return 1;
    }
    if (!found) {
        std::cerr << "crvscores: no entry " << id << '\n';
        return 1;
    }
    std::cout << "entry " << id << (hidden ? " is hidden" : " is shown again") << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string help = std::string(usageText) + helpText;
    // Handled before parsing, so these print and exit 0 without the store ever being opened.
    if (crv::printedProgramInformation(argc, argv, crv::scoresServerProgramName, help.c_str())) {
        return 0;
    }
    Options options;
    std::string error;
    if (!parseArguments(argc, argv, options, error)) {
        // A bad command line exits 2 with the reason and the usage, before any store is opened.
        std::cerr << "crvscores: " << error << '\n' << usageText;
        return 2;
    }
    // A peer gone away is a failed write, not the end of the server.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<crv::scores::ScoreStore> store = crv::scores::openScoreStore(options.db, error);
    if (!store) {
        std::cerr << "crvscores: cannot open the store " << withoutPassword(options.db) << ": "
                  << error << '\n';
        return 1;
    }
    if (options.command == "verify-all") {
        return verifyAll(*store, options.server.maxTurns);
    }
    // Any other command is hide or unhide, since parseArguments refuses the rest.
    if (!options.command.empty()) {
        return setHidden(*store, options.id, options.command == "hide");
    }

    // Blocked before any thread starts, so that only the one waiting for them receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // The mask is inherited by every thread started afterwards, the server's pool included.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    crv::scores::StopRequest stop;
    // The detached thread handles only the first signal. After it returns, the signals stay
    // blocked in every thread, so a second one stays pending instead of ending the process during
    // shutdown. Its request wakes runScoresServer's stopper thread, which stops the server.
    std::thread([&stop, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::cerr << "crvscores: stopping on " << (signal == SIGINT ? "SIGINT" : "SIGTERM")
                  << std::endl;
        stop.request();
    }).detach();
    const std::string host = options.server.host;
    const int status = crv::scores::runScoresServer(
        *store, options.server, std::cerr,
        [&host](int port) {
            const bool ipv6 = host.find(':') != std::string::npos;
            std::cerr << "crvscores: listening on http://" << (ipv6 ? "[" : "") << host
                      << (ipv6 ? "]" : "") << ':' << port << "/" << std::endl;
        },
        stop);
    store.reset(); // the database closed before the program says it stopped
    // A nonzero status means the server could not listen and has already logged why.
    if (status == 0) {
        std::cerr << "crvscores: stopped" << std::endl;
    }
    return status;
}
