#include "WorkshopServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>

#include "BodyEncodings.h"

namespace kestavel::workshop {

namespace {

using Clock = std::chrono::steady_clock;

// One client connection, from the library's accept to its close.
struct Connection {
    std::size_t number = 0;
    // The handshakes of a far server are over.
    bool greeted = false;
    // When the connection has sent all it was given, at the distance's rate.
    Clock::time_point linkFree{};
};

// The connection this server thread serves: the library serves each connection on one thread,
// from its first request to its close.
thread_local Connection* tConnection = nullptr;

// An answer as set, with its gzipped body made once when a far server may send it.
struct StoredAnswer {
    Answer answer;
    std::shared_ptr<const std::string> gzipped;
};

bool HasHeader(const Answer& answer, std::string_view name) {
    return std::any_of(answer.headers.begin(), answer.headers.end(), [&](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether an Accept-Encoding value takes gzip: named, and not with a weight of 0.
bool AcceptsGzip(std::string_view value) {
    while (!value.empty()) {
        const auto comma = value.find(',');
        const std::string_view item = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
        const auto semicolon = item.find(';');
        if (Lower(Trimmed(item.substr(0, semicolon))) != "gzip") continue;
        if (semicolon == std::string_view::npos) return true;
        const std::string weight = Lower(Trimmed(item.substr(semicolon + 1)));
        return weight.rfind("q=", 0) != 0 || std::strtod(weight.c_str() + 2, nullptr) > 0;
    }
    return false;
}

Answer NotFound() {
    Answer answer;
    answer.status = 404;
    answer.body =
        "<!DOCTYPE html>\r\n<html><head><title>404 Not Found</title></head>"
        "<body><h1>Not Found</h1></body></html>\r\n";
    return answer;
}

std::string TargetOf(const httplib::Request& request) {
    if (!request.target.empty()) return request.target;
    // Rebuilt from the parts when the library gives no raw target.
    std::string target = request.path;
    char separator = '?';
    for (const auto& [key, value] : request.params) {
        target += separator + key + "=" + value;
        separator = '&';
    }
    return target;
}

}  // namespace

struct WorkshopServer::State {
    explicit State(Distance far) : distance(far) {}

    // Each task the library queues serves one connection: wrapped, the tasks count the
    // connections and tell a request which one it came on.
    class ConnectionQueue final : public httplib::TaskQueue {
      public:
        explicit ConnectionQueue(State& state)
            : state_(state), pool_(CPPHTTPLIB_THREAD_POOL_COUNT) {}
        void enqueue(std::function<void()> serve) override {
            std::size_t number = 0;
            {
                std::lock_guard<std::mutex> lock(state_.mutex);
                number = ++state_.connections;
                state_.mostOpenConnections =
                    std::max(state_.mostOpenConnections, ++state_.openConnections);
            }
            pool_.enqueue([this, number, serve = std::move(serve)] {
                Connection connection;
                connection.number = number;
                tConnection = &connection;
                serve();
                tConnection = nullptr;
                std::lock_guard<std::mutex> lock(state_.mutex);
                --state_.openConnections;
            });
        }
        void shutdown() override { pool_.shutdown(); }

      private:
        State& state_;
        httplib::ThreadPool pool_;
    };

    httplib::Server server;
    std::thread listener;
    const Distance distance;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, std::deque<StoredAnswer>> answers;
    std::vector<SeenRequest> seen;
    std::size_t answering = 0;
    std::size_t mostAnswering = 0;
    std::size_t connections = 0;
    std::size_t openConnections = 0;
    std::size_t mostOpenConnections = 0;

    // Waits for the time given or until the server stops; false when it stopped.
    bool pause(std::chrono::milliseconds time) { return pauseUntil(Clock::now() + time); }
    bool pauseUntil(Clock::time_point until) {
        std::unique_lock<std::mutex> lock(mutex);
        return !wake.wait_until(lock, until, [this] { return stopping; });
    }

    // Sends body bytes on this thread's connection at the distance's rate; false when the
    // client has gone or the server stops.
    bool send(httplib::DataSink& sink, const char* data, std::size_t size) {
        Connection* connection = tConnection;
        if (distance.bytesPerSecond == 0 || !connection) return sink.write(data, size);
        constexpr std::size_t kPiece = 16384;
        connection->linkFree = std::max(connection->linkFree, Clock::now());
        for (std::size_t at = 0; at < size; at += kPiece) {
            const std::size_t count = std::min(kPiece, size - at);
            connection->linkFree +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    static_cast<double>(count) / static_cast<double>(distance.bytesPerSecond)));
            if (!pauseUntil(connection->linkFree) || !sink.write(data + at, count)) return false;
        }
        return true;
    }

    StoredAnswer stored(Answer answer) const {
        StoredAnswer kept{std::move(answer), nullptr};
        if (distance.gzip && !HasHeader(kept.answer, "Content-Encoding")) {
            auto gzipped =
                std::make_shared<const std::string>(Encode(BodyEncoding::Gzip, kept.answer.body));
            if (!gzipped->empty() && gzipped->size() < kept.answer.body.size()) {
                kept.gzipped = std::move(gzipped);
            }
        }
        return kept;
    }

    void answer(const httplib::Request& request, httplib::Response& response);
};

void WorkshopServer::State::answer(const httplib::Request& request, httplib::Response& response) {
    const std::string target = TargetOf(request);
    Connection* connection = tConnection;
    StoredAnswer found;
    bool known = false;
    std::size_t seenAt = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        seenAt = seen.size();
        seen.push_back({target, request.version, request.get_header_value("User-Agent"),
                        request.get_header_value("Accept"),
                        request.get_header_value("Accept-Encoding"),
                        connection ? connection->number : 0, false});
        mostAnswering = std::max(mostAnswering, ++answering);
        auto it = answers.find(target);
        if (it != answers.end()) {
            found = it->second.front();
            if (it->second.size() > 1) it->second.pop_front();
            known = true;
        }
    }
    // The library would compress a text body itself for a client that accepts br or gzip; this
    // server sends what its answers say, so the header (recorded above) leaves the request before
    // the library reads it. The library's request is no const object, only handed on as one.
    const bool acceptsGzip = AcceptsGzip(request.get_header_value("Accept-Encoding"));
    const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
    // Counted until the handler returns: the delay, where requests wait, is inside.
    struct Answered {
        State* state;
        ~Answered() {
            std::lock_guard<std::mutex> lock(state->mutex);
            --state->answering;
        }
    } answered{this};
    if (distance.roundTrip.count() > 0 && connection) {
        // The request's round trip, and before the first answer the handshakes' two.
        const auto wait = distance.roundTrip * (connection->greeted ? 1 : 3);
        connection->greeted = true;
        if (!pause(wait)) {
            response.status = 503;
            return;
        }
    }
    if (!known) found.answer = NotFound();
    Answer& chosen = found.answer;
    if (chosen.delay.count() > 0 && !pause(chosen.delay)) {
        response.status = 503;
        return;
    }
    if (!chosen.redirect.empty()) {
        response.status = (chosen.status >= 300 && chosen.status < 400) ? chosen.status : 302;
        response.set_header("Location", chosen.redirect);
        return;
    }
    response.status = chosen.status;
    for (const auto& [name, value] : chosen.headers) response.set_header(name, value);
    std::shared_ptr<const std::string> body;
    if (found.gzipped && acceptsGzip) {
        body = found.gzipped;
        response.set_header("Content-Encoding", "gzip");
        std::lock_guard<std::mutex> lock(mutex);
        seen[seenAt].gzipped = true;
    } else {
        body = std::make_shared<const std::string>(std::move(chosen.body));
    }
    if (distance.gzip) response.set_header("Vary", "Accept-Encoding");

    const bool cut = chosen.drop || chosen.stall.count() > 0;
    if (chosen.chunked && !cut) {
        auto sent = std::make_shared<bool>(false);
        response.set_chunked_content_provider(
            chosen.contentType, [this, body, sent](std::size_t, httplib::DataSink& sink) {
                if (*sent) {
                    sink.done();
                    return true;
                }
                *sent = true;
                // In pieces of 4 KiB, as a streaming server would send them.
                for (std::size_t at = 0; at < body->size(); at += 4096) {
                    if (!send(sink, body->data() + at,
                              std::min<std::size_t>(4096, body->size() - at)))
                        return false;
                }
                return true;
            });
        return;
    }
    if (!cut && (distance.bytesPerSecond == 0 || body->empty())) {
        response.set_content(*body, chosen.contentType);
        return;
    }
    // A body cut in two goes out in halves; between them the connection is dropped or stalls.
    const std::size_t half = cut ? body->size() / 2 : body->size();
    const bool drop = chosen.drop;
    const auto stall = chosen.stall;
    response.set_content_provider(
        body->size(), chosen.contentType,
        [this, body, half, drop, stall](std::size_t offset, std::size_t length,
                                        httplib::DataSink& sink) {
            if (offset < half)
                return send(sink, body->data() + offset, std::min(length, half - offset));
            if (offset == half) {
                if (drop) return false;  // the library closes the connection mid-body
                if (!pause(stall)) return false;
            }
            return send(sink, body->data() + offset, std::min(length, body->size() - offset));
        });
}

WorkshopServer::WorkshopServer(int port) : WorkshopServer(Distance{}, port, false) {}

WorkshopServer::WorkshopServer(Distance distance, int port)
    : WorkshopServer(distance, port, true) {}

WorkshopServer::WorkshopServer(Distance distance, int port, bool far)
    : state_(std::make_shared<State>(distance)) {
    State* state = state_.get();
    state->server.new_task_queue = [state] { return new State::ConnectionQueue(*state); };
    if (far) {
        // A far server keeps a connection open as long as clients use it.
        state->server.set_keep_alive_max_count(std::numeric_limits<int>::max());
        state->server.set_tcp_nodelay(true);
    }
    // A connection idle for a second is closed (a stop waits for that much at most).
    state->server.set_keep_alive_timeout(1);
    state->server.Get(".*", [state](const httplib::Request& request, httplib::Response& response) {
        state->answer(request, response);
    });
    if (port == 0) {
        port_ = state->server.bind_to_any_port("127.0.0.1");
    } else if (state->server.bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    // The socket listens from the bind on, so a request made right away waits in its queue.
    state->listener = std::thread([state] { state->server.listen_after_bind(); });
    // The library's stop() does nothing until its accept loop runs: wait for that, so a server
    // stopped right after it was made still ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!state->server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

WorkshopServer::~WorkshopServer() {
    stop();
}

void WorkshopServer::stop() {
    if (!state_) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->server.stop();
    if (state_->listener.joinable()) state_->listener.join();
}

std::string WorkshopServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string WorkshopServer::pagePrefix() const {
    return base() + std::string(kPagePath) + "?id=";
}

void WorkshopServer::setPage(const std::string& id, Answer answer) {
    setAnswer(std::string(kPagePath) + "?id=" + id, std::move(answer));
}

void WorkshopServer::setPage(const std::string& id, std::string body) {
    Answer answer;
    answer.body = std::move(body);
    setPage(id, std::move(answer));
}

void WorkshopServer::setAnswer(const std::string& target, Answer answer) {
    setAnswers(target, {std::move(answer)});
}

void WorkshopServer::setAnswers(const std::string& target, std::vector<Answer> answers) {
    if (answers.empty()) return;
    std::deque<StoredAnswer> kept;
    for (Answer& answer : answers) kept.push_back(state_->stored(std::move(answer)));
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->answers[target] = std::move(kept);
}

void WorkshopServer::clearAnswers() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->answers.clear();
}

std::vector<SeenRequest> WorkshopServer::requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->seen;
}

std::size_t WorkshopServer::requestCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->seen.size();
}

std::size_t WorkshopServer::mostAtOnce() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->mostAnswering;
}

std::size_t WorkshopServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->connections;
}

std::size_t WorkshopServer::mostConnectionsAtOnce() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->mostOpenConnections;
}

std::size_t WorkshopServer::requestCount(const std::string& target) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return static_cast<std::size_t>(
        std::count_if(state_->seen.begin(), state_->seen.end(),
                      [&target](const SeenRequest& request) { return request.target == target; }));
}

}  // namespace kestavel::workshop
