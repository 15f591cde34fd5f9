/*
 * Runs each accepted download as one blocking libcurl transfer on a worker thread and hands the
 * outcome back through a state block that the caller's handle and the worker share. Start checks
 * the address, launches Run and registers the thread with a process-wide list. Run configures the
 * transfer, turns its end into a result and publishes it with Finish, which sets the done flag
 * that Done, WaitFor and Result rely on. Cancelling travels the other way: the handle's destructor
 * or process exit sets the cancel flag, and the progress callback reads it.
 */
#include "engine/web/http_fetch.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace {

// The transfer state the curl callbacks see, owned by the worker's stack.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Returning less than was delivered makes libcurl stop the transfer. That surfaces as a plain
// write error, so tooLarge records the real reason for Outcome. The test comes before the append,
// so the body never grows past maxBytes: with a cap of 100 and 90 stored, a chunk of 10 is kept
// and one of 11 ends the download.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Outcome
// reports as Cancelled. Relaxed order is enough because the flag carries no other data with it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// curl_global_init must have finished before any handle is used, and workers can start side by
// side; call_once makes later callers wait for the first.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The download threads still alive. At process exit they are cancelled and joined before the
// libraries they run in are torn down: a thread left running into exit crashed in them. A
// cancelled transfer ends at libcurl's next progress call (within about a second).
class Workers {
public:
    // Finished threads are swept out here, when the next download is added, so the list does not
    // grow with every fetch. A thread whose done flag is set has already published its result and
    // is about to return, so joining it under the lock is short.
    void Add(std::thread thread, std::shared_ptr<std::atomic<bool>> cancel, std::shared_ptr<std::atomic<bool>> done) {
        const std::lock_guard lock(mutex_);
        for (auto it = live_.begin(); it != live_.end();) {
            if (it->done->load(std::memory_order_acquire)) {
                it->thread.join();
                it = live_.erase(it);
            } else {
                ++it;
            }
        }
        live_.push_back({std::move(thread), std::move(cancel), std::move(done)});
    }
    // All cancel flags are set before the first join, so the transfers wind down together and the
    // wait is about that of the slowest one, not the sum of them all.
    ~Workers() {
        const std::lock_guard lock(mutex_);
        for (Worker& worker : live_) {
            worker.cancel->store(true, std::memory_order_relaxed);
        }
        for (Worker& worker : live_) {
            worker.thread.join();
        }
    }

private:
    struct Worker {
        // Must be joined before the entry is erased: destroying a joinable std::thread terminates
        // the process.
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<Worker> live_;
};

// Made after libcurl's global start, so that it is destroyed (and joins) before anything that
// start registered for exit runs.
Workers& TheWorkers() {
    InitCurlOnce();
    static Workers workers;
    return workers;
}

// Truncates toward zero: 2.5 gives 2500. Anything under a millisecond gives 0, which libcurl takes
// as no overall time limit, hence the policy's demand for positive values.
long Milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000.0);
}

// libcurl keeps the address of `transfer`, so it must outlive curl_easy_perform; Run holds both in
// one scope.
void Configure(CURL* curl, const std::string& url, const HttpFetchPolicy& policy, Transfer& transfer) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Applied to redirect targets too, so an http address cannot lead on to another kind such as
    // file. Such a hop ends as CURLE_UNSUPPORTED_PROTOCOL, reported as RefusedAddress.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Keeps libcurl from using signals for its timeouts, which is required when transfers run on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(policy.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(policy.connectTimeoutSeconds));
    // Stops a body whose announced length is over the cap before it is downloaded; OnBody covers
    // answers that announce no length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(policy.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // The progress callback is off by default; without this line OnProgress would not run and
    // cancelling would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Sirenline");
}

HttpFetchResult Outcome(CURLcode code, long httpCode, Transfer& transfer) {
    using Status = HttpFetchResult::Status;
    HttpFetchResult result;
    result.httpCode = httpCode;
    // Has to come first: a stop made by OnBody arrives as a write error and would otherwise fall
    // through to NetworkError.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.status = Status::TooLarge;
        result.detail = "the body is larger than the size cap";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.status = Status::Cancelled;
        result.detail = "cancelled";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.status = Status::Timeout;
        result.detail = curl_easy_strerror(code);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        result.status = Status::RefusedAddress;
        result.detail = curl_easy_strerror(code);
    } else if (code != CURLE_OK) {
        result.status = Status::NetworkError;
        // Redirects past the limit of three land here as well.
        result.detail = curl_easy_strerror(code);
    } else if (httpCode < 200 || httpCode >= 300) {
        result.status = Status::HttpError;
        result.detail = "HTTP status " + std::to_string(httpCode);
    } else {
        result.status = Status::Ok;
        // The body is handed over for a 2xx answer alone; an error page's text is dropped with the
        // transfer.
        result.body = std::move(transfer.body);
    }
    return result;
}

}  // namespace

bool HttpFetch::IsAllowedUrl(std::string_view url) {
    const bool http = url.starts_with("http://");
    const bool https = url.starts_with("https://");
    if (!http && !https) {
        return false;
    }
    const std::size_t host = http ? 7 : 8;
    if (url.size() <= host || url[host] == '/') {
        return false;
    }
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the control
        // character test below; the cast lets them pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<HttpFetch> HttpFetch::Start(std::string url, HttpFetchPolicy policy) {
    std::unique_ptr<HttpFetch> fetch(new HttpFetch(std::move(url), policy));
    if (!IsAllowedUrl(fetch->url_)) {
        HttpFetchResult refused;
        refused.status = HttpFetchResult::Status::RefusedAddress;
        refused.detail = "only http:// and https:// addresses are fetched";
        // No thread is started for a refused address, yet the caller sees the same finished state
        // as after a real download.
        fetch->shared_->Finish(std::move(refused));
        return fetch;
    }
    try {
        Workers& workers = TheWorkers();
        const std::shared_ptr<Shared>& shared = fetch->shared_;
        // The lambda holds its own copy of the shared state, the address and the policy, so the
        // worker can outlive the HttpFetch that started it.
        std::thread thread([shared, url = fetch->url_, policy] { Run(shared, url, policy); });
        // These aliasing pointers point at one flag but own the whole Shared, so the flags stay
        // valid for the list after both the fetch and the worker have let go.
        workers.Add(std::move(thread), std::shared_ptr<std::atomic<bool>>(shared, &shared->cancel),
                    std::shared_ptr<std::atomic<bool>>(shared, &shared->done));
    } catch (const std::system_error& error) {
        fetch->shared_->Finish({HttpFetchResult::Status::NetworkError, 0, {},
                                std::string("no worker thread for the download: ") + error.what()});
    }
    return fetch;
}

HttpFetch::~HttpFetch() {
    shared_->cancel.store(true, std::memory_order_relaxed);
}

void HttpFetch::Run(const std::shared_ptr<Shared>& shared, const std::string& url, const HttpFetchPolicy& policy) {
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        shared->Finish({HttpFetchResult::Status::NetworkError, 0, {}, "the HTTP client could not start"});
        return;
    }
    Transfer transfer;
    transfer.maxBytes = policy.maxBytes;
    transfer.cancel = &shared->cancel;
    Configure(curl, url, policy, transfer);
    const CURLcode code = curl_easy_perform(curl);
    long httpCode = 0;
    // Must be read before the cleanup frees the handle. It stays 0 when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpCode);
    curl_easy_cleanup(curl);
    shared->Finish(Outcome(code, httpCode, transfer));
}

void HttpFetch::Shared::Finish(HttpFetchResult finished) {
    {
        const std::lock_guard lock(mutex);
        result = std::move(finished);
        // Set under the mutex so that a WaitFor caller cannot test the flag, miss the notification
        // and then sleep. The release order makes the result visible to a thread that sees done
        // through the acquire load in Done.
        done.store(true, std::memory_order_release);
    }
    doneChanged.notify_all();
}

// The predicate is tested before sleeping and after each wake-up, so a finished download returns
// at once and a spurious wake-up does not end the wait.
bool HttpFetch::WaitFor(double seconds) {
    std::unique_lock lock(shared_->mutex);
    return shared_->doneChanged.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return Done(); });
}

const HttpFetchResult& HttpFetch::Result() const {
    SIRENLINE_ASSERT(Done(), "a download's result was read before it ended");
    // Read without the mutex, relying on the done flag. The reference points into the shared
    // state, so it must not be kept beyond the life of this fetch.
    return shared_->result;
}

}  // namespace engine
