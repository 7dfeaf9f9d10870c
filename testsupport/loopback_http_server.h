#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the download tests: one connection at a time, one
// request per connection, each answered by a reply function the test gives. It stops when
// destroyed, or by itself after a fixed lifetime, so no test can leave it running.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace terrella::test {

// One request and the means to answer it.
class Exchange {
public:
    Exchange(int fd, std::string target, const std::atomic<bool>& stopping, std::atomic<std::int64_t>& sent,
             std::atomic<bool>& waitedInVain)
        : fd_(fd), target_(std::move(target)), stopping_(stopping), sent_(sent), waitedInVain_(waitedInVain) {}

    // The request target as sent: a path, or a whole address when asked through a proxy.
    const std::string& Target() const { return target_; }

    // False once the client has gone away.
    bool Send(std::string_view bytes);
    // A complete response with Content-Length.
    void Respond(int status, std::string_view body, std::string_view extraHeaders = {});
    // The status line and headers only; the test sends (or withholds) the body itself.
    void SendHead(int status, std::string_view headers);
    // Blocks until the client closes its end: a server that never answers. Gives up when the
    // server stops or its lifetime ends, the latter marking the server as having waited in vain.
    void WaitUntilClosed();

private:
    int fd_;
    std::string target_;
    const std::atomic<bool>& stopping_;
    std::atomic<std::int64_t>& sent_;
    std::atomic<bool>& waitedInVain_;
};

class LoopbackServer {
public:
    using Reply = std::function<void(Exchange&)>;

    explicit LoopbackServer(Reply reply);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>", no final "/".
    std::string Base() const;
    // Waits for the connection in hand to end, then stops accepting.
    void Stop();

    std::vector<std::string> Targets() const;
    // Body and head bytes the server managed to send, over all requests.
    std::int64_t BytesSent() const { return sent_; }
    // True when a client held a connection open until the server's lifetime ran out: the
    // client never gave up on its own.
    bool WaitedInVain() const { return waitedInVain_; }

private:
    void Serve();
    void Handle(int client);

    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> sent_{0};
    std::atomic<bool> waitedInVain_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses every connection: bound, so nobody else takes it, but
// never listening. Released when destroyed.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace terrella::test
