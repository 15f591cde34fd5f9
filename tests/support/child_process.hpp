#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What a finished program left: its exit status (128 + signal when killed) and its output.
struct ChildResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs `argv` (argv[0] is the program's path; no shell) to the end, with this process's
/// environment plus `extraEnv` ("NAME=value" words, which win over inherited ones) and with
/// stdout and stderr captured in files of `scratch`. With `fileSizeLimit`, the program cannot
/// write files beyond that many bytes, as on a full disk (this process keeps the limit for the
/// spawn alone). A program that cannot start is a test failure with exitCode -1.
ChildResult RunChild(const std::filesystem::path& scratch, const std::vector<std::string>& argv,
                     const std::vector<std::string>& extraEnv = {},
                     std::optional<rlim_t> fileSizeLimit = std::nullopt);
