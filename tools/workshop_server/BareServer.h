#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace kestavel::workshop {

// A server on 127.0.0.1 for the manners of closing a connection that WorkshopServer's library
// cannot play. It answers every GET with the same body.
class BareServer {
  public:
    enum class Manner {
        // As an HTTP/1.0 server: no length and no keep-alive, the body ended by the close.
        Http10,
        // As an HTTP/1.1 server that keeps the connection after its answer, with nothing said
        // about closing it, but closes it unanswered when the next request comes on it.
        ClosesAtTheNextRequest,
    };

    BareServer(Manner manner, std::string body);
    ~BareServer();
    BareServer(const BareServer&) = delete;
    BareServer& operator=(const BareServer&) = delete;

    bool listening() const { return port_ > 0; }
    // "http://127.0.0.1:PORT"
    std::string base() const;
    std::size_t connectionCount() const { return connections_; }
    // The requests it answered; the one met with the close is not among them.
    std::size_t answerCount() const { return answers_; }

  private:
    void acceptLoop();
    void serve(int socket);
    // The next request's head on the socket; false when the client closed or the server stops.
    bool readRequest(int socket);

    const Manner manner_;
    const std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> connections_{0};
    std::atomic<std::size_t> answers_{0};
    std::vector<std::thread> served_;  // touched by the acceptor only, until it ends
    std::thread acceptor_;
};

}  // namespace kestavel::workshop
