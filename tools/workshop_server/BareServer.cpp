/*
 * Runs a loopback HTTP server on raw sockets. The constructor binds a port the system picks and
 * starts an acceptor thread, which gives each accepted connection its own thread running serve. A
 * connection's thread reads one request head, sends the fixed body in the chosen manner and
 * closes. The destructor raises stopping_, and the 50 ms polls in both loops let every thread see
 * it before the joins.
 */
#include "BareServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestavel::workshop {
namespace {

// How long a wait lasts before it looks whether the server stops.
constexpr int kLookMilliseconds = 50;

// MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE in the
// test process. A send of zero or less ends the loop with false.
bool SendAll(int socket, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t count =
            ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

BareServer::BareServer(Manner manner, std::string body) : manner_(manner), body_(std::move(body)) {
    // The port stays 0 in the address, so bind takes any free loopback port, and getsockname reads
    // it back.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // On any failure, port_ stays 0, listening() is false and no thread starts.
        return;
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

BareServer::~BareServer() {
    stopping_ = true;
    // The acceptor is joined first, because it is the only thread that grows served_. Only then is
    // the vector walked.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& served : served_) served.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string BareServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void BareServer::acceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The timeout, not a connection, returns control each 50 ms, so the loop can see
        // stopping_.
        if (::poll(&waiting, 1, kLookMilliseconds) <= 0) continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        ++connections_;
        served_.emplace_back([this, socket] { serve(socket); });
    }
}

bool BareServer::readRequest(int socket) {
    std::string head;
    // Bytes past the blank line are dropped with head. A request body is never read.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping_) return false;
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, kLookMilliseconds) <= 0) continue;
        char buffer[4096];
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

void BareServer::serve(int socket) {
    if (readRequest(socket)) {
        std::string answer;
        // HTTP/1.0 sends no length, so the body ends only at the close below.
        if (manner_ == Manner::Http10) {
            answer = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body_;
        } else {
            answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                     std::to_string(body_.size()) + "\r\n\r\n" + body_;
        }
        // Counted before it goes out, so a client that has its answer finds it counted.
        ++answers_;
        SendAll(socket, answer);
        // The next request on a kept connection is met with the close.
        if (manner_ == Manner::ClosesAtTheNextRequest) readRequest(socket);
    }
    ::close(socket);
}

}  // namespace kestavel::workshop
