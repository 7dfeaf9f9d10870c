#include "testsupport/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace terrella::test {
namespace {

using Clock = std::chrono::steady_clock;

// No test needs the server longer; past this it stops on its own.
constexpr auto kLifetime = std::chrono::seconds(25);
constexpr std::size_t kMaxHeadBytes = 16 * 1024;

const char* ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binds a TCP socket to 127.0.0.1 on a port the system picks; returns the socket and its port.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind to 127.0.0.1 failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// The request target of "GET <target> HTTP/1.1", or "" when the head never came.
std::string ReadTarget(int client) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return {};
        head.append(buffer, static_cast<std::size_t>(got));
    }
    const auto first = head.find(' ');
    const auto second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return {};
    return head.substr(first + 1, second - first - 1);
}

}  // namespace

bool Exchange::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (stopping_) return false;
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        sent_ += sent;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void Exchange::SendHead(int status, std::string_view headers) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) + "\r\n";
    head += headers;
    head += "Connection: close\r\n\r\n";
    Send(head);
}

void Exchange::Respond(int status, std::string_view body, std::string_view extraHeaders) {
    std::string headers = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    headers += extraHeaders;
    SendHead(status, headers);
    Send(body);
}

void Exchange::WaitUntilClosed() {
    const auto deadline = Clock::now() + kLifetime;
    char buffer[1024];
    while (!stopping_) {
        if (Clock::now() >= deadline) {
            waitedInVain_ = true;
            return;
        }
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) > 0 && ::recv(fd_, buffer, sizeof buffer, 0) <= 0) return;
    }
}

LoopbackServer::LoopbackServer(Reply reply) : reply_(std::move(reply)) {
    listener_ = BindLoopback(port_);
    if (::listen(listener_, 8) != 0) {
        ::close(listener_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

std::string LoopbackServer::Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> LoopbackServer::Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

void LoopbackServer::Serve() {
    const auto deadline = Clock::now() + kLifetime;
    while (!stopping_ && Clock::now() < deadline) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Handle(client);
        ::close(client);
    }
    // From here on a connection is refused rather than left waiting in the backlog.
    ::close(listener_);
}

void LoopbackServer::Handle(int client) {
    // Bounded waits: a client that stops reading or writing cannot hold the server.
    const timeval limit{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    std::string target = ReadTarget(client);
    if (target.empty()) return;
    {
        std::lock_guard lock(mutex_);
        targets_.push_back(target);
    }
    Exchange exchange(client, std::move(target), stopping_, sent_, waitedInVain_);
    reply_(exchange);
    // Half-close and let the client finish reading: closing at once with unread bytes in
    // the socket could reset the connection and cut off what was already sent.
    ::shutdown(client, SHUT_WR);
    exchange.WaitUntilClosed();
}

RefusingPort::RefusingPort() { fd_ = BindLoopback(port_); }

RefusingPort::~RefusingPort() { ::close(fd_); }

}  // namespace terrella::test
