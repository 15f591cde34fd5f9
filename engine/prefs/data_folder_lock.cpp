/*
 * Guards a data folder with a non-blocking flock on one file inside it. Acquire opens the file,
 * checks that it is a regular one, tries the lock and only then writes the process id, so a
 * refused attempt does not overwrite the holder's record. The open descriptor is the lock: it
 * passes to the returned object, whose destructor closes it unless HoldUntilExit has made that
 * object forget it.
 */
#include "engine/prefs/data_folder_lock.hpp"

#include "engine/core/log.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// Longest process id record read back from the lock file, in bytes.
constexpr std::size_t kMaxRecordBytes = 32;

// The process id recorded in the lock file, or 0 when there is none readable.
long RecordedHolder(int fd) {
    std::array<char, kMaxRecordBytes> buffer{};
    const ssize_t size = pread(fd, buffer.data(), buffer.size(), 0);
    if (size <= 0) {
        return 0;
    }
    long pid = 0;
    const char* end = buffer.data() + size;
    // A record counts only as a positive number that ends at a newline or at the end of what was
    // read: "4711\n" gives 4711, "47a" gives 0.
    const auto [stop, ec] = std::from_chars(buffer.data(), end, pid);
    return ec == std::errc() && pid > 0 && (stop == end || *stop == '\n') ? pid : 0;
}

void RecordHolder(int fd) {
    const std::string record = fmt::format("{}\n", static_cast<long>(getpid()));
    // Emptied first, so no tail of a longer old record remains. A failure is only logged, since
    // the lock holds without the record.
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, record.data(), record.size(), 0) != static_cast<ssize_t>(record.size())) {
        LogDebug("prefs: cannot record the lock holder: {}", std::strerror(errno));
    }
}

// Returns 0 or the errno of the failure. LOCK_NB turns a held lock into EWOULDBLOCK instead of a
// wait; a signal's EINTR just tries again.
int LockNow(int fd) {
    int rc = 0;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

}  // namespace

DataFolderLock::Attempt DataFolderLock::Acquire(const std::filesystem::path& folder) {
    Attempt attempt;
    const std::filesystem::path file = folder / kFileName;
    // The data folder is outside data: a link could point the write elsewhere, a FIFO could block.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        attempt.detail = fmt::format("cannot open the lock file {}: {}", file.string(), std::strerror(errno));
        LogInfo("prefs: {}", attempt.detail);
        return attempt;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        attempt.detail = fmt::format("the lock file {} is not a regular file", file.string());
        LogInfo("prefs: {}", attempt.detail);
        return attempt;
    }
    const int error = LockNow(fd);
    if (error != 0) {
        attempt.inUse = error == EWOULDBLOCK;
        if (attempt.inUse) {
            const long holder = RecordedHolder(fd);
            attempt.detail = fmt::format("the data folder {} is in use by another sirenline process{}",
                                         folder.string(), holder > 0 ? fmt::format(" (pid {})", holder) : "");
        } else {
            attempt.detail = fmt::format("cannot lock {}: {}", file.string(), std::strerror(error));
        }
        close(fd);
        LogInfo("prefs: {}", attempt.detail);
        return attempt;
    }
    RecordHolder(fd);
    attempt.lock.reset(new DataFolderLock(fd));
    return attempt;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

void DataFolderLock::HoldUntilExit() {
    // The destructor skips -1, so the descriptor stays open, and the lock with it, until the
    // process ends.
    fd_ = -1;
}

}  // namespace engine
