#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// Advisory lock (flock) on `<folder>/sirenline.lock` that keeps a second game process out of a
/// data folder, so two sessions never overwrite each other's saves. The kernel drops it when the
/// holder exits or crashes; the file itself stays and only names the last holder's process id.
/// Separate holders conflict even inside one process (each opens the file anew).
class DataFolderLock {
public:
    /// File name of the lock inside the data folder.
    static constexpr const char* kFileName = "sirenline.lock";

    /// Outcome of `Acquire`.
    struct Attempt {
        std::unique_ptr<DataFolderLock> lock;  ///< null when the folder could not be locked
        bool inUse = false;                    ///< another holder has it (else the lock file is unusable)
        std::string detail;                    ///< a sentence for the player when `lock` is null
    };

    /// Takes the lock of `folder` (which must exist) without waiting; records this process's id.
    static Attempt Acquire(const std::filesystem::path& folder);

    /// Releases the lock.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Keeps the lock until the process ends, past static destructors that may still close the
    /// store; this object then releases nothing.
    void HoldUntilExit();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}

    int fd_ = -1;
};

}  // namespace engine
