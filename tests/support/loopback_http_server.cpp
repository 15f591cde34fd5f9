/*
 * Serves one canned HTTP answer from a background thread over POSIX sockets. The constructor opens
 * the listener and starts the thread, which takes one client at a time, reads the request head,
 * records it, answers and closes the connection. The owner's thread and the serving thread share
 * the stop flag, the request count and the last request line through atomics. Waits for input are
 * short polls, so the destructor's stop flag is noticed without a client's help.
 */
#include "tests/support/loopback_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

// Poll interval of the serving loops, ms: how soon they see the stop flag.
constexpr int kPollMs = 20;
// Largest request head read, bytes.
constexpr std::size_t kMaxHead = 8192;
// Upper bound on the endless body, bytes: a client without a cap fails the test, not the machine.
constexpr std::size_t kEndlessLimit = std::size_t{256} << 20;

// send() may take only part of the data, so the loop resumes at the offset reached. MSG_NOSIGNAL
// turns a hung-up client into a false return instead of a SIGPIPE that would kill the test
// process.
bool SendAll(int socket, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Answer answer, std::string body) : answer_(answer), body_(std::move(body)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back which one.
    address.sin_port = 0;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 4) != 0) {
        throw std::runtime_error("the loopback server could not listen");
    }
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The thread uses the listener and lastLine_ until it ends, so both are released only after
    // the join.
    stop_ = true;
    thread_.join();
    close(listener_);
    delete lastLine_.load();
}

std::string LoopbackHttpServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackHttpServer::lastRequestLine() const {
    const std::string* line = lastLine_.load();
    return line != nullptr ? *line : std::string();
}

void LoopbackHttpServer::Serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, kPollMs) <= 0) {
            continue;
        }
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        Answer_(client);
        close(client);
    }
}

void LoopbackHttpServer::Answer_(int client) {
    std::string head;
    char buffer[1024];
    // The blank line may arrive split over two reads, so the whole head is searched. The size is
    // checked before a read: 8191 bytes held plus 1024 read can give 9215.
    while (!stop_ && head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
        pollfd readable{client, POLLIN, 0};
        if (poll(&readable, 1, kPollMs) <= 0) {
            continue;
        }
        const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // The exchange hands back the previous line for deletion. Without a CRLF, the whole head is
    // kept.
    delete lastLine_.exchange(new std::string(head.substr(0, head.find("\r\n"))));
    ++requests_;
    switch (answer_) {
        case Answer::Body:
            SendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                                std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
            break;
        case Answer::NotFound:
            SendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        case Answer::EndlessBody: {
            // With no Content-Length, the body lasts until the connection closes.
            SendAll(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            const std::string chunk(64 * 1024, 'x');
            // At most 4096 chunks of 64 KiB; a failed send ends it sooner.
            for (std::size_t sent = 0; !stop_ && sent < kEndlessLimit && SendAll(client, chunk); sent += chunk.size()) {
            }
            break;
        }
        case Answer::Silence:
            while (!stop_) {
                pollfd closed{client, POLLIN, 0};
                // Further bytes are discarded; a result of 0 means the client closed.
                if (poll(&closed, 1, kPollMs) > 0 && recv(client, buffer, sizeof(buffer), 0) <= 0) {
                    return;
                }
            }
            break;
    }
}
