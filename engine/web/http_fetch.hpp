#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

/// Limits of one download.
struct HttpFetchPolicy {
    /// Whole transfer, seconds, > 0.
    double timeoutSeconds = 10.0;
    /// Until the connection stands, seconds, > 0.
    double connectTimeoutSeconds = 5.0;
    /// Largest body accepted, bytes; a longer one is abandoned as TooLarge.
    std::size_t maxBytes = std::size_t{1} << 20;
};

/// How a download ended.
struct HttpFetchResult {
    /// The outcome.
    enum class Status { Ok, RefusedAddress, Timeout, TooLarge, HttpError, NetworkError, Cancelled };
    /// The outcome.
    Status status = Status::Cancelled;
    /// HTTP status code of the answer; 0 without one.
    long httpCode = 0;
    /// The body (only for Ok).
    std::string body;
    /// Why it failed, in words for the log; empty for Ok.
    std::string detail;
};

/// One HTTP(S) GET on a worker thread of its own, so no frame waits for the network. The main
/// thread starts it, polls `Done()` (a routine's `Until`) and then reads `Result()`. Only http://
/// and https:// addresses are fetched, redirects included. Destroying the fetch cancels it
/// without waiting: the worker ends on its own at its next progress check.
class HttpFetch {
public:
    /// Starts fetching `url` under `policy`; a refused address is Done at once.
    [[nodiscard]] static std::unique_ptr<HttpFetch> Start(std::string url, HttpFetchPolicy policy = {});
    /// True for an absolute http:// or https:// address without spaces or control characters.
    [[nodiscard]] static bool IsAllowedUrl(std::string_view url);

    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    /// True once the result is in; any thread.
    [[nodiscard]] bool Done() const { return shared_->done.load(std::memory_order_acquire); }
    /// Blocks up to `seconds` for the result (tools and tests, never a frame); true when Done.
    bool WaitFor(double seconds);
    /// The result; only once Done.
    [[nodiscard]] const HttpFetchResult& Result() const;
    /// The address asked for.
    [[nodiscard]] const std::string& url() const { return url_; }

private:
    // What the worker and the fetch share; the last of the two to go frees it.
    struct Shared {
        HttpFetchResult result;
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};
        std::mutex mutex;
        std::condition_variable doneChanged;

        void Finish(HttpFetchResult finished);
    };

    HttpFetch(std::string url, HttpFetchPolicy policy)
        : url_(std::move(url)), policy_(policy), shared_(std::make_shared<Shared>()) {}
    static void Run(const std::shared_ptr<Shared>& shared, const std::string& url, const HttpFetchPolicy& policy);

    std::string url_;
    HttpFetchPolicy policy_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
