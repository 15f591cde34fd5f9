/*
 * Exercises engine::ReadFileText, which gives a regular file's bytes, or an empty optional and, on
 * request, a reason that names the path. Ordinary files, a folder and a link are made in a TempDir
 * for the purpose.
 */
#include "engine/core/file_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace {

TEST(FileTextTest, ReadsEveryByteOfARegularFile) {
    TempDir dir;
    // The explicit length is needed because the text holds a zero byte, where a plain C string
    // would end. The 14 characters written and the literal's own closing zero make 15.
    const std::string bytes("key,en\n\0\xff tail", 15);
    EXPECT_EQ(engine::ReadFileText(dir.Write("terms.csv", bytes)), bytes);
    // An empty file is a success holding no bytes, unlike a failure.
    EXPECT_EQ(engine::ReadFileText(dir.Write("empty.csv", "")), "");
}

// A folder opens as a stream on Linux: reading it used to throw out of the loaders, or give an
// empty text that passed for a file.
TEST(FileTextTest, WhatIsNoReadableFileGivesThePathAndTheReason) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.json");
    // The link points at itself, so following it never arrives at a file.
    std::filesystem::create_symlink(dir / "loop.json", dir / "loop.json");
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.json", "no such file"},
        {"folder.json", "it is a folder"},
        {"loop.json", "symbolic links"},
        {"missing-folder/inner.json", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(engine::ReadFileText(dir / c.name, &error).has_value());
        EXPECT_NE(error.find((dir / c.name).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(engine::ReadFileText(dir / c.name).has_value()) << "the reason is optional";
    }
    std::string error;
    EXPECT_FALSE(engine::ReadFileText("/dev/null", &error).has_value());
    EXPECT_NE(error.find("/dev/null: it is not a regular file"), std::string::npos) << error;
}

}  // namespace
