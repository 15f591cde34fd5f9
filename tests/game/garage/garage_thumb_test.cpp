/*
 * Tests how the garage's car thumbnails are packed into one atlas, cached in a file and cut up
 * again. A small patterned atlas goes through Encode and Decode, then through Write and Read, and
 * is damaged in many ways to check that a bad cache is refused with a reason. Decoding needs the
 * expected names and cell size, so an intact atlas made for other cars is refused too. The last
 * tests cover the studio, which makes no thumbnails with the null renderer and cuts an atlas into
 * sprites over one shared texture.
 */
#include "game/garage/garage_thumb_atlas.hpp"
#include "game/garage/garage_thumb_studio.hpp"

#include "engine/render/null_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace game::testing {
namespace {

// The name lengths of 5, 6 and 5 are built into a byte offset in the damage table below; change
// them together.
const std::vector<std::string> kNames{"Hatch", "Patrol", "Sedan"};
// Width and height differ, so a mix-up of the two shows in the expected positions.
constexpr int kCellW = 8;
constexpr int kCellH = 4;

// Fills the atlas with a pattern that repeats only after 256 bytes, because 7 and 256 share no
// factor; neighbouring bytes therefore differ, and shifted pixels would not compare equal.
GarageThumbAtlas Sample() {
    GarageThumbAtlas atlas = GarageThumbAtlas::Blank(kNames, kCellW, kCellH, 2);
    for (std::size_t i = 0; i < atlas.pixels.size(); ++i) {
        atlas.pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    return atlas;
}

TEST(GarageThumbAtlasTest, AnAtlasReadsBackAsItWasWrittenWithItsCellsInPlace) {
    const GarageThumbAtlas atlas = Sample();
    // Two columns of 8 make 16, and three cells need two rows of 4, which make 8. CellY counts
    // from the bottom, so cell 0 in the top row is at 4 and cell 2 below it is at 0.
    EXPECT_EQ(atlas.width(), 16);
    EXPECT_EQ(atlas.height(), 8) << "three cells in rows of two";
    EXPECT_EQ(atlas.CellX(2), 0);
    EXPECT_EQ(atlas.CellY(0), 4) << "the first row is the top one";
    EXPECT_EQ(atlas.CellY(2), 0);
    std::string error;
    const auto read = GarageThumbAtlas::Decode(atlas.Encode(), kNames, kCellW, kCellH, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->names, kNames);
    EXPECT_EQ(read->pixels, atlas.pixels);
    EXPECT_EQ(read->columns, 2);
}

// Every damage a cached file may have is refused with a reason, never read past its end.
TEST(GarageThumbAtlasTest, ADamagedOrForeignFileIsRefused) {
    // The defaults match Sample, so a case that changes bytes is refused for the damage alone. The
    // last two cases leave the bytes intact and ask for other names or another cell width.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::vector<std::string> expected = kNames;
        int cellWidth = kCellW;
    };
    // The offsets follow the encoded layout, with the low byte first: FF FF FF 7F reads as
    // 2147483647. The names start at byte 28, each behind a two-byte length, so they take 7 + 8 +
    // 7 = 22 bytes; four bytes further on, at 54, is the image height.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut in its header", [](auto& b) { b.resize(20); }},
        {"cut in its pixels", [](auto& b) { b.resize(b.size() - 40); }},
        {"one byte too many", [](auto& b) { b.push_back(0); }},
        {"another magic", [](auto& b) { b[0] = 'X'; }},
        {"another version", [](auto& b) { b[8] = 9; }},
        {"a huge cell width", [](auto& b) { b[12] = 0xFF, b[13] = 0xFF, b[14] = 0xFF, b[15] = 0x7F; }},
        {"zero columns", [](auto& b) { b[20] = b[21] = b[22] = b[23] = 0; }},
        {"a name longer than the file", [](auto& b) { b[28] = 0xFF, b[29] = 0xFF; }},
        {"a wrong image height", [](auto& b) { b[28 + 2 + 5 + 2 + 6 + 2 + 5 + 4] ^= 1; }},
        {"a changed pixel", [](auto& b) { b[b.size() - 20] ^= 0x40; }},
        {"a changed checksum", [](auto& b) { b.back() ^= 1; }},
        {"other cars", [](auto&) {}, {"Hatch", "Patrol"}},
        {"another cell size", [](auto&) {}, kNames, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own fresh copy, so the faults do not add up.
        std::vector<std::uint8_t> bytes = Sample().Encode();
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(GarageThumbAtlas::Decode(bytes, c.expected, c.cellWidth, kCellH, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(GarageThumbAtlasTest, TheFileIsReplacedWholeAndAnOversizedOneIsNotRead) {
    TempDir folder;
    const std::filesystem::path file = folder.path() / "thumbs.bin";
    std::string error;
    ASSERT_TRUE(Sample().Write(file, error)) << error;
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    EXPECT_TRUE(GarageThumbAtlas::Read(file, kNames, kCellW, kCellH, error)) << error;
    // Grows the file to 64 MiB. The error must speak of the size, which shows that this limit
    // refused it and not a later check of the contents.
    std::filesystem::resize_file(file, 64 * 1024 * 1024);
    EXPECT_FALSE(GarageThumbAtlas::Read(file, kNames, kCellW, kCellH, error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    EXPECT_FALSE(GarageThumbAtlas::Read(folder.path() / "missing.bin", kNames, kCellW, kCellH, error));
}

class GarageThumbStudioTest : public TestWorld {};

// Headless runs draw with the null renderer: no pictures, and the data folder stays untouched
// (a damaged cache left there is neither read nor replaced).
TEST_F(GarageThumbStudioTest, TheNullRendererMakesNoThumbnailsAndTouchesNoFile) {
    engine::NullRenderer renderer;
    TempDir folder;
    const std::filesystem::path cache = folder.path() / GarageThumbStudio::kCacheFileName;
    EXPECT_TRUE(GarageThumbStudio::LoadOrRender(kNames, cache).empty());
    EXPECT_FALSE(std::filesystem::exists(cache));
    { std::ofstream(cache) << "damaged"; }
    // The stream above is closed by its own braces, so its text is on disk before the studio looks
    // at the path.
    EXPECT_TRUE(GarageThumbStudio::LoadOrRender(kNames, cache).empty());
    // The seven characters of "damaged" are still there, so the cache was not rewritten.
    EXPECT_EQ(std::filesystem::file_size(cache), 7u);
    EXPECT_FALSE(GarageThumbStudio::Render(kNames));
}

TEST(GarageThumbSliceTest, EachCarGetsItsCellOfOneSharedTexture) {
    const GarageThumbAtlas atlas = Sample();
    const std::vector<GarageCarThumb> thumbs = GarageThumbStudio::Slice(atlas);
    ASSERT_EQ(thumbs.size(), 3u);
    EXPECT_EQ(thumbs[1].name, "Patrol");
    // Comparing the pointers shows that the cells share one texture and are not copies.
    EXPECT_EQ(thumbs[0].sprite->texture, thumbs[2].sprite->texture);
    // Patrol is cell 1, the right one of the top row: x is one cell width, 8, and y is one row up
    // from the bottom, 4.
    EXPECT_FLOAT_EQ(thumbs[1].sprite->rect.x, 8.0f);
    EXPECT_FLOAT_EQ(thumbs[1].sprite->rect.y, 4.0f);
    EXPECT_EQ(thumbs[0].sprite->texture->pixels(), atlas.pixels);
}

}  // namespace
}  // namespace game::testing
