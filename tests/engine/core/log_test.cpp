#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

// The log file is process-wide, so the failed and the good open are one test, in that order.
TEST(LogFileTest, OnlyAnOpenedFileIsNamed) {
    TempDir dir;
    const std::string blocked = (dir.Write("a-file", "x") / "sirenline.log").string();
    EXPECT_FALSE(Log::OpenFile(blocked));
    EXPECT_FALSE(Log::FileOpen());
    EXPECT_EQ(Log::FilePath(), "");

    const std::string path = (dir / "logs" / "sirenline.log").string();
    ASSERT_TRUE(Log::OpenFile(path));
    EXPECT_TRUE(Log::FileOpen());
    EXPECT_EQ(Log::FilePath(), path);
    LogWarn("log test: a warning reaches the file at once");
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("a warning reaches the file at once"), std::string::npos) << text.str();
}

int ThreadsOfThisProcess() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// A bench keeps the process on one thread: its log file is written through line by line.
TEST(LogFileTest, WrittenThroughEveryLineWithoutAThread) {
    TempDir dir;
    const std::string path = (dir / "sirenline.log").string();
    const int threads = ThreadsOfThisProcess();
    ASSERT_TRUE(Log::OpenFile(path, Log::FileFlush::EveryLine));
    EXPECT_EQ(ThreadsOfThisProcess(), threads);
    LogInfo("log test: an info line reaches the file at once");
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("an info line reaches the file at once"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace engine
