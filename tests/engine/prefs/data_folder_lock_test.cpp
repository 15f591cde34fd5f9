#include "engine/prefs/data_folder_lock.hpp"

#include "tests/engine/prefs/file_bytes.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir folder;
    auto first = DataFolderLock::Acquire(folder.path());
    ASSERT_NE(first.lock, nullptr) << first.detail;

    const auto second = DataFolderLock::Acquire(folder.path());
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_TRUE(second.inUse);
    EXPECT_NE(second.detail.find("in use by another sirenline process (pid " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << second.detail;

    first.lock.reset();
    const auto third = DataFolderLock::Acquire(folder.path());
    EXPECT_NE(third.lock, nullptr) << third.detail;
}

// Child side: takes the lock, gives up its own release, reports, then waits to be killed.
[[noreturn]] void HoldAndWait(const fs::path& folder, int reportFd, int waitFd) {
    auto attempt = DataFolderLock::Acquire(folder);
    const char locked = attempt.lock ? 'y' : 'n';
    if (attempt.lock) {
        attempt.lock->HoldUntilExit();
        attempt.lock.reset();
    }
    if (write(reportFd, &locked, 1) == 1) {
        char ignored = 0;
        // Returns only when the parent closes its end, which it never does before killing us.
        while (read(waitFd, &ignored, 1) > 0) {
        }
    }
    _exit(0);
}

// Kills and reaps the child when the test leaves early, so a failed check never leaves it waiting.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(DataFolderLock, AnotherProcessHoldsItUntilItIsKilled) {
    TempDir folder;
    int report[2];
    int hold[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        close(hold[1]);
        HoldAndWait(folder.path(), report[1], hold[0]);
    }
    ChildGuard guard{child};
    close(report[1]);
    close(hold[0]);
    char locked = 0;
    ASSERT_EQ(read(report[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');

    // Dropping the lock object did not release it: the child keeps it until it ends.
    const auto whileHeld = DataFolderLock::Acquire(folder.path());
    EXPECT_EQ(whileHeld.lock, nullptr);
    EXPECT_TRUE(whileHeld.inUse);
    EXPECT_NE(whileHeld.detail.find("(pid " + std::to_string(child) + ")"), std::string::npos) << whileHeld.detail;

    // A crash frees the folder: the kernel drops the lock with the process.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = 0;
    EXPECT_TRUE(WIFSIGNALED(status));
    close(report[0]);
    close(hold[1]);
    const auto afterCrash = DataFolderLock::Acquire(folder.path());
    EXPECT_NE(afterCrash.lock, nullptr) << afterCrash.detail;
}

TEST(DataFolderLock, ALockFileThatIsNotAPlainFileIsRefusedAndLeftAlone) {
    TempDir folder;
    const fs::path target = folder.Write("elsewhere", "keep me");
    const fs::path lockFile = folder / DataFolderLock::kFileName;
    struct Case {
        const char* name;
        void (*make)(const fs::path& lockFile, const fs::path& target);
    };
    const Case cases[] = {
        {"link", [](const fs::path& l, const fs::path& t) { fs::create_symlink(t, l); }},
        {"folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }},
        {"fifo", [](const fs::path& l, const fs::path&) { ASSERT_EQ(mkfifo(l.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(lockFile, target);
        const auto attempt = DataFolderLock::Acquire(folder.path());
        EXPECT_EQ(attempt.lock, nullptr);
        EXPECT_FALSE(attempt.inUse);
        EXPECT_NE(attempt.detail.find(lockFile.string()), std::string::npos) << attempt.detail;
        EXPECT_EQ(test::ReadBytes(target), "keep me");
        fs::remove(lockFile);
    }
}

}  // namespace
}  // namespace engine
