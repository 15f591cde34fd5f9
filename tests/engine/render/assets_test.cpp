/*
 * Checks textures, sprites and particles by their data, without comparing rendered images. Texture
 * cases write pixels or PNG files and read them back, which fixes the bottom-up row order and the
 * null result for unreadable files. The particle case steps the simulation by hand with a fixed
 * time step, so the expected counts follow from rate and lifetime.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "engine/render/particle_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine/render/render_fixture.hpp"
#include "tests/support/temp_dir.hpp"

using namespace engine;

namespace {

TEST(TextureTest, PixelsRevisionAndPngRowsBottomUp) {
    auto t = Texture::Create(3, 2, false);
    EXPECT_FALSE(t->mipmaps);
    const std::uint64_t before = t->revision();
    t->SetPixel(2, 1, Color32(10, 20, 30, 40));
    t->SetPixel(5, 5, Color32(1, 1, 1, 1));  // outside: ignored
    t->Apply();
    EXPECT_GT(t->revision(), before);
    EXPECT_EQ(t->GetPixel(2, 1), Color32(10, 20, 30, 40));
    // 3 × 2 pixels with 4 bytes each make 24 bytes; the write outside the texture must not enlarge
    // the buffer.
    EXPECT_EQ(t->pixels().size(), 24u);
    EXPECT_EQ(Texture::White()->GetPixel(0, 0), Color32(255, 255, 255, 255));
    EXPECT_NE(Texture::Create(1, 1)->id(), t->id());

    TempDir dir;
    // A 1 × 2 PNG: top row red, bottom row blue (PNG rows run top-down).
    const std::uint8_t rows[] = {255, 0, 0, 255, 0, 0, 255, 255};
    const std::string path = (dir / "two.png").string();
    ASSERT_NE(stbi_write_png(path.c_str(), 1, 2, 4, rows, 4), 0);
    auto loaded = Texture::LoadPng(path);
    ASSERT_NE(loaded, nullptr);
    // Loading flips the rows: y = 0 is the bottom of the picture, so the blue second PNG row comes
    // first.
    EXPECT_EQ(loaded->GetPixel(0, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(loaded->GetPixel(0, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(Texture::LoadPng((dir / "missing.png").string()), nullptr);
    dir.Write("broken.png", "not a png");
    EXPECT_EQ(Texture::LoadPng((dir / "broken.png").string()), nullptr);
}

TEST(TextureTest, SpriteUvRectAndNullTexture) {
    auto sprite = Sprite::Create(Texture::Create(64, 32), Rect(16, 8, 32, 16));
    // The pixel rectangle is divided by the texture size: 16/64, 8/32, 32/64 and 16/32.
    EXPECT_EQ(sprite->UvRect(), Rect(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1))->texture, Texture::White());
}

class ParticleTest : public RenderWorld {};

TEST_F(ParticleTest, EmissionLifetimeAndCap) {
    auto* ps = MakeObject("Smoke")->AddComponent<ParticleSystem>();
    ps->emissionRate = 10.0f;
    ps->startLifetime = 0.55f;
    ASSERT_TRUE(ps->isPlaying());
    for (int i = 0; i < 20; ++i) {
        ps->Simulate(0.05f);
    }
    // 20 steps of 0.05 make one second. At 10 particles per second and a lifetime of 0.55, five or
    // six are alive, depending on where rounding puts the births.
    EXPECT_GE(ps->particleCount(), 5u);
    EXPECT_LE(ps->particleCount(), 6u);
    for (const auto& p : ps->Particles()) {
        EXPECT_LT(p.age, p.lifetime);
        // A particle born in the last step has age zero and may not have moved yet.
        if (p.age > 0.0f) {
            EXPECT_GT(p.position.y, 0.0f) << "particles rise along +Y";
        }
    }
    ps->Stop();
    // 12 steps make 0.6 seconds, longer than a lifetime, so the particles left after Stop have
    // expired.
    for (int i = 0; i < 12; ++i) {
        ps->Simulate(0.05f);
    }
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->maxParticles = 3;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3u);
    EXPECT_FLOAT_EQ(ps->SizeAt(0.5f), (ps->startSize + ps->endSize) * 0.5f);
    EXPECT_FLOAT_EQ(ps->ColorAt(1.0f).a, ps->endColor.a);
}

}  // namespace
