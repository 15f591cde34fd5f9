/*
 * Checks that two live TempDir objects own different folders and that leaving scope deletes a
 * folder together with its contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.hpp"

namespace {

TEST(TempDirTest, MakesDistinctFoldersAndRemovesThemWithTheirContents) {
    std::filesystem::path kept;
    {
        const TempDir first;
        const TempDir second;
        ASSERT_FALSE(first.path().empty());
        EXPECT_TRUE(std::filesystem::is_directory(first.path()));
        EXPECT_NE(first.path(), second.path());
        std::filesystem::create_directories(first / "nested");
        // The unnamed stream closes when this statement ends, so no handle is open when the
        // destructor deletes the folder.
        std::ofstream(first / "nested" / "save.db") << "data";
        kept = first.path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
