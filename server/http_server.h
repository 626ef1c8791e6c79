// The scores server on HTTP: routes onto the API and the pages, and the limits against abuse.
//
// Does: plain HTTP/1.1 on one address (TLS is a reverse proxy's job), a body limit checked
// before a body is read, a rate limit on submissions per client, a bounded queue of games to
// verify with at most a set number played at once, read and write timeouts, one log line per
// request, and a stop that finishes what runs. Does not: store (store.h) or check games
// (verify.h) itself.
#pragma once

#include "server/store.h"
#include "server/verify.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>

namespace crv::scores {

/// A request body's limit: a two-hour game's replay packs to well under a megabyte.
constexpr std::size_t defaultMaxBodyBytes = 4u << 20;
/// Submissions a client may send a minute: a game takes longer than ten seconds to play.
constexpr int defaultSubmissionsPerMinute = 6;
/// Games that may wait for a verifier before the server answers "busy".
constexpr int defaultQueueLength = 32;
/// How long a client may take to send a request, and to take its answer.
constexpr int defaultTimeoutSeconds = 10;
constexpr int defaultPort = 8080;

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = defaultPort;
    std::size_t maxBodyBytes = defaultMaxBodyBytes;
    int submissionsPerMinute = defaultSubmissionsPerMinute;
    /// Take the client's address from X-Forwarded-For, as a reverse proxy in front sets it.
    bool trustProxy = false;
    int verifiers = 0; // games played at once; 0: one per core
    int queueLength = defaultQueueLength;
    int timeoutSeconds = defaultTimeoutSeconds;
    std::uint32_t maxTurns = defaultMaxTurns;
};

/// Asked to stop by another thread (a signal's); the server then stops taking requests and
/// finishes the ones running.
class StopRequest {
  public:
    void request();
    /// Blocks until request() is called.
    void wait();

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool requested = false;
};

/// Serves until `stop` is requested, then returns 0; 1 when the address cannot be bound, with
/// the reason on `log`. `ready` is called once it listens, with the port it listens on (the
/// one the system chose when options.port is 0).
int runScoresServer(ScoreStore& store, const ServerOptions& options, std::ostream& log,
                    const std::function<void(int port)>& ready, StopRequest& stop);

} // namespace crv::scores
