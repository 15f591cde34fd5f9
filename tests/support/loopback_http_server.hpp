#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

/// A one-connection-at-a-time HTTP server on 127.0.0.1 for download tests: every request gets
/// the same answer, chosen when the server starts. Stops (and joins) when destroyed.
class LoopbackHttpServer {
public:
    /// What every request gets.
    enum class Answer {
        /// 200 with `body`.
        Body,
        /// 200 with a body that never ends (the client's size cap must stop it).
        EndlessBody,
        /// The request is read and nothing is ever answered (the client's timeout must end it).
        Silence,
        /// 404.
        NotFound
    };

    LoopbackHttpServer(Answer answer, std::string body = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:<port>".
    [[nodiscard]] std::string base() const;
    /// Requests answered so far.
    [[nodiscard]] int requests() const { return requests_.load(); }
    /// The request line of the last request ("GET /path HTTP/1.1").
    [[nodiscard]] std::string lastRequestLine() const;

private:
    void Serve();
    void Answer_(int client);

    Answer answer_;
    std::string body_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::atomic<std::string*> lastLine_{nullptr};
    std::thread thread_;
};
