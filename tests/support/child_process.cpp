/*
 * Starts a program with posix_spawn, waits for it and returns its exit status and output. The
 * arguments and environment are built as strings first and then exposed as pointer arrays, which
 * stay valid only while those strings live unchanged. Output goes through files in the scratch
 * directory, so a child that prints a lot cannot block on a full pipe, but runs sharing a
 * directory must not overlap.
 */
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/support/failing_file_writes.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This process's environment without the names `extraEnv` sets, then `extraEnv`.
std::vector<std::string> Environment(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> words;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string word = *entry;
        // Keeps the '=' so that only whole names match: "HOME=" is replaced by "HOME=/tmp" but not
        // by "HOMEDIR=/tmp".
        const std::string name = word.substr(0, word.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : extraEnv) {
            replaced = replaced || extra.starts_with(name);
        }
        if (!replaced) {
            words.push_back(word);
        }
    }
    words.insert(words.end(), extraEnv.begin(), extraEnv.end());
    return words;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    // Ends the array, as posix_spawn requires for both the arguments and the environment.
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildResult RunChild(const std::filesystem::path& scratch, const std::vector<std::string>& argv,
                     const std::vector<std::string>& extraEnv, std::optional<rlim_t> fileSizeLimit) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = Environment(extraEnv);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const std::string outFile = (scratch / "child-stdout.txt").string();
    const std::string errFile = (scratch / "child-stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A file size limit, when given, is inherited by the child and so also caps these two capture
    // files.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildResult result;
    pid_t pid = 0;
    int spawned = 0;
    {
        // Only the started program inherits the limit: this process keeps it for the spawn alone.
        const std::optional<FailingFileWrites> fullDisk =
            fileSizeLimit ? std::make_optional<FailingFileWrites>(*fileSizeLimit) : std::nullopt;
        spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    }
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv.front();
        return result;
    }
    int status = 0;
    // A signal handled in this process can interrupt the wait, which is then repeated until the
    // child is reaped.
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    // For example, exit(3) gives 3 and a death by SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(outFile);
    result.err = ReadAll(errFile);
    return result;
}
