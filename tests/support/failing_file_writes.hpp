#pragma once

#include <sys/resource.h>

#include <csignal>

/// While it lives, writes of this process into a regular file beyond its first `allowedBytes`
/// fail as on a full disk (with 0, every write does): the file size limit drops to that size and
/// SIGXFSZ, which a full disk does not send, is ignored. Processes started meanwhile inherit
/// both. Pipes and terminals are not files, so test output still arrives (unless it is
/// redirected into a file).
class FailingFileWrites {
public:
    explicit FailingFileWrites(rlim_t allowedBytes = 0) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = allowedBytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FailingFileWrites() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    FailingFileWrites(const FailingFileWrites&) = delete;
    FailingFileWrites& operator=(const FailingFileWrites&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_DFL;
};
