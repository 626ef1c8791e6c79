// The scores server on HTTP: routes, limits, the verification queue, logging and the stop.
#include "server/http_server.h"

#include "server/api.h"
#include "server/page.h"

#include <httplib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <ostream>
#include <sys/socket.h>
#include <thread>
#include <unordered_map>

namespace crv::scores {

namespace {

/// Clients the rate limit remembers at once; beyond it, those whose allowance is whole again
/// are forgotten, so a flood of addresses cannot grow the server without bound.
constexpr std::size_t maxRememberedClients = 100000;
/// How long a client told "busy" should wait before sending again.
constexpr const char* busyRetrySeconds = "5";
/// Rows of each table on the home page.
constexpr std::int64_t pageTableRows = 50;
/// Threads serving connections besides the verifiers' own, for reads while games are played.
constexpr int readerThreads = 8;
constexpr const char* submitPath = "/api/v1/games";

/// A token bucket per client: `perMinute` submissions, refilled evenly over a minute.
class RateLimiter {
  public:
    explicit RateLimiter(int perMinute) : perMinute(std::max(perMinute, 1)) {}

    /// Takes one submission from the client's allowance; false, with the seconds until one
    /// is back, when none is left.
    bool take(const std::string& client, int& retryAfterSeconds) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(mutex);
        if (buckets.size() >= maxRememberedClients) {
            forgetRefilled(now);
        }
        auto found = buckets.find(client);
        if (found == buckets.end()) {
            found = buckets.emplace(client, Bucket{static_cast<double>(perMinute), now}).first;
        }
        Bucket& bucket = found->second;
        bucket.tokens = tokensAt(bucket, now);
        bucket.last = now;
        if (bucket.tokens >= 1.0) {
            bucket.tokens -= 1.0;
            return true;
        }
        retryAfterSeconds = static_cast<int>((1.0 - bucket.tokens) * 60.0 / perMinute) + 1;
        return false;
    }

  private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };

    double tokensAt(const Bucket& bucket, std::chrono::steady_clock::time_point now) const {
        const double minutes = std::chrono::duration<double>(now - bucket.last).count() / 60.0;
        return std::min(static_cast<double>(perMinute), bucket.tokens + minutes * perMinute);
    }

    void forgetRefilled(std::chrono::steady_clock::time_point now) {
        for (auto it = buckets.begin(); it != buckets.end();) {
            it = tokensAt(it->second, now) >= perMinute ? buckets.erase(it) : std::next(it);
        }
    }

    const int perMinute;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

/// Games being played and waiting to be: at most `verifiers` at once, `queueLength` waiting.
class VerifierQueue {
  public:
    VerifierQueue(int verifiers, int queueLength)
        : verifiers(std::max(verifiers, 1)), queueLength(std::max(queueLength, 0)) {}

    /// Waits for a verifier; false at once when the queue is full.
    bool enter() {
        std::unique_lock<std::mutex> lock(mutex);
        if (running + waiting >= verifiers + queueLength) {
            return false;
        }
        ++waiting;
        freed.wait(lock, [this] { return running < verifiers; });
        --waiting;
        ++running;
        return true;
    }

    void leave() {
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        freed.notify_one();
    }

  private:
    const int verifiers;
    const int queueLength;
    std::mutex mutex;
    std::condition_variable freed;
    int running = 0;
    int waiting = 0;
};

void send(httplib::Response& res, const ApiResponse& answer) {
    res.status = answer.status;
    for (const auto& header : answer.headers) {
        res.set_header(header.first.c_str(), header.second);
    }
    res.set_content(answer.body, answer.contentType.c_str());
}

void sendPage(httplib::Response& res, int status, const std::string& html) {
    res.status = status;
    res.set_header("Content-Security-Policy", pageSecurityPolicy);
    res.set_content(html, "text/html; charset=utf-8");
}

/// The client's address: the connection's, or the last hop a trusted proxy added.
std::string clientAddress(const httplib::Request& req, bool trustProxy) {
    if (trustProxy && req.has_header("X-Forwarded-For")) {
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        const std::size_t comma = forwarded.rfind(',');
        std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
        last.erase(0, last.find_first_not_of(' '));
        last.erase(last.find_last_not_of(' ') + 1);
        if (!last.empty()) {
            return last;
        }
    }
    return req.remote_addr;
}

/// A request's value of a query parameter, or null.
const std::string* parameter(const httplib::Request& req, const char* name, std::string& storage) {
    if (!req.has_param(name)) {
        return nullptr;
    }
    storage = req.get_param_value(name);
    return &storage;
}

/// The path as logged: printable ASCII only, so a request cannot forge log lines.
std::string loggable(const std::string& text) {
    std::string out;
    for (const char c : text.substr(0, 200)) {
        out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    }
    return out;
}

} // namespace

void StopRequest::request() {
    std::lock_guard<std::mutex> lock(mutex);
    requested = true;
    changed.notify_all();
}

void StopRequest::wait() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return requested; });
}

int runScoresServer(ScoreStore& store, const ServerOptions& options, std::ostream& log,
                    const std::function<void(int port)>& ready, StopRequest& stop) {
    const int verifiers = options.verifiers > 0
                              ? options.verifiers
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    RateLimiter rateLimiter(options.submissionsPerMinute);
    VerifierQueue queue(verifiers, options.queueLength);
    std::mutex logMutex;

    httplib::Server server;
    // Enough threads that a full queue of games to verify leaves some serving reads.
    const int threads = verifiers + options.queueLength + readerThreads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(options.maxBodyBytes);
    server.set_read_timeout(options.timeoutSeconds, 0);
    server.set_write_timeout(options.timeoutSeconds, 0);
    server.set_keep_alive_timeout(options.timeoutSeconds);
    // An answer's headers and body go in two writes; without this the body waits ~40 ms for
    // the client's delayed acknowledgement on a kept-alive connection.
    server.set_tcp_nodelay(true);
    // Without the library's SO_REUSEPORT, so a second server on a port in use fails to start
    // rather than sharing its connections.
    server.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // Before a body is read: a submission over the limit or the rate is refused unread.
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Referrer-Policy", "no-referrer");
        if (req.method != "POST" || req.path != submitPath) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        std::int64_t length = 0;
        const std::string declared = req.get_header_value("Content-Length");
        if (!declared.empty() && (!parseCount(declared, 0, INT64_MAX, length) ||
                                  static_cast<std::uint64_t>(length) > options.maxBodyBytes)) {
            send(res, refusal(413, "the replay is " + declared +
                                       " bytes long; this server takes at most " +
                                       std::to_string(options.maxBodyBytes)));
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        int retryAfter = 0;
        if (!rateLimiter.take(clientAddress(req, options.trustProxy), retryAfter)) {
            send(res, refusal(429, "too many games sent from this address; at most " +
                                       std::to_string(options.submissionsPerMinute) + " a minute"));
            res.set_header("Retry-After", std::to_string(retryAfter));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server.Post(submitPath, [&](const httplib::Request& req, httplib::Response& res) {
        Submission submission;
        submission.replay = req.body;
        submission.hasName = req.has_header("Corvanth-Name");
        // Percent-encoded by the client; the HTTP library decodes header values as it reads.
        submission.name = req.get_header_value("Corvanth-Name");
        submission.hasKey = req.has_header("Corvanth-Key");
        submission.key = req.get_header_value("Corvanth-Key");
        submission.date = utcDate(std::time(nullptr));
        const ApiResponse checked = checkSubmitter(submission);
        if (checked.status != 0) {
            send(res, checked);
            return;
        }
        if (!queue.enter()) {
            ApiResponse busy = refusal(503, "too many games are waiting to be checked; "
                                            "send it again in a moment");
            busy.headers.emplace_back("Retry-After", busyRetrySeconds);
            send(res, busy);
            return;
        }
        const ApiResponse answer = submitGame(store, submission, options.maxTurns);
        queue.leave();
        send(res, answer);
    });
    server.Get(
        R"(/api/v1/tables/([a-z]+))", [&](const httplib::Request& req, httplib::Response& res) {
            std::string limit;
            std::string offset;
            send(res, readTableResponse(store, req.matches[1], parameter(req, "limit", limit),
                                        parameter(req, "offset", offset)));
        });
    server.Get(R"(/api/v1/games/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        send(res, readGameResponse(store, req.matches[1]));
    });
    server.Get(R"(/api/v1/games/(\d+)/replay)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   send(res, readReplayResponse(store, req.matches[1]));
               });
    server.Get("/healthz", [&](const httplib::Request&, httplib::Response& res) {
        std::vector<GameEntry> rows;
        std::int64_t total = 0;
        std::string error;
        if (store.readTable(1, 1, 0, rows, total, error)) {
            send(res, ApiResponse{200, "application/json", R"({"status":"ok"})", {}});
        } else {
            send(res, refusal(503, "the scores database failed: " + error));
        }
    });
    server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        PageTable tables[2];
        for (int mode = 0; mode < 2; ++mode) {
            std::string error;
            tables[mode].mode = mode;
            if (!store.readTable(mode, pageTableRows, 0, tables[mode].rows, tables[mode].total,
                                 error)) {
                sendPage(res, 503, messagePage(503, "The scores database failed: " + error));
                return;
            }
        }
        sendPage(res, 200, tablesPage(tables[1], tables[0]));
    });
    server.Get(R"(/games/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::int64_t id = 0;
        GameEntry entry;
        bool found = false;
        std::string error;
        if (!parseCount(req.matches[1], 1, INT64_MAX, id)) {
            sendPage(res, 404, messagePage(404, "No such game"));
        } else if (!store.readGame(id, entry, found, error)) {
            sendPage(res, 503, messagePage(503, "The scores database failed: " + error));
        } else if (!found || entry.hidden) {
            sendPage(res, 404, messagePage(404, "No such game"));
        } else {
            sendPage(res, 200, gamePage(entry));
        }
    });
    // Whatever else fails, the answer says why in words: a page for a browser, JSON for the API.
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) {
            return;
        }
        const std::string words = res.status == 404   ? "nothing here"
                                  : res.status == 413 ? "the request is too large"
                                  : res.status == 405 ? "not a method this address takes"
                                  : res.status < 500  ? "the request could not be read"
                                                      : "the server failed";
        if (req.path.rfind("/api/", 0) == 0) {
            send(res, refusal(res.status, words));
        } else {
            sendPage(res, res.status, messagePage(res.status, words));
        }
    });
    server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard<std::mutex> lock(logMutex);
        log << utcDate(std::time(nullptr)) << ' '
            << loggable(clientAddress(req, options.trustProxy)) << ' ' << loggable(req.method)
            << ' ' << loggable(req.path) << ' ' << res.status << ' ' << res.body.size()
            << std::endl;
    });

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port(options.host);
    } else if (!server.bind_to_port(options.host, port)) {
        port = -1;
    }
    if (port < 0) {
        log << "crvscores: cannot listen on " << options.host << ':' << options.port << ": "
            << (errno != 0 ? std::strerror(errno) : "the address cannot be used") << std::endl;
        return 1;
    }
    ready(port);
    std::thread stopper([&stop, &server] {
        stop.wait();
        server.stop();
    });
    server.listen_after_bind();
    stop.request(); // also when listening ended by itself
    stopper.join();
    return 0;
}

} // namespace crv::scores
