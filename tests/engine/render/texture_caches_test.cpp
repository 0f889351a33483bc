// The renderer's texture caches: least recently used out within their
// bounds, never what the frame being made uses, ids never given twice;
// shapes drawn once per placement and dropped when the sprites load again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "engine/json/Json.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureLedger.h"
#include "engine/render/TextureLru.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontLibrary.h"
#include "support/TestEnv.h"

using engine::render::TextureLru;

namespace {

// A software renderer draws into a surface in memory, so no window is needed. The caches are
// locals of the test bodies and are gone before TearDown runs, which matters because their
// textures belong to this renderer.
class Caches : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
    }
    void TearDown() override {
        engine::render::SpriteLibrary::Reset();
        engine::text::FontLibrary::Shutdown();
        // The renderer goes first, since it draws into the surface and must not outlive it.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // An 8 x 8 texture: 256 bytes.
    SDL_Texture* Texture() {
        return engine::render::TextureLedger::Create(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_F(Caches, LeastRecentlyUsedGoFirstButNotWhatTheFrameUses) {
    using engine::render::TextureLedger;
    // The ledger counts for the whole process, so the test compares with the bytes alive at its
    // start and not with 0.
    const std::int64_t live = TextureLedger::LiveBytes();
    // Three entries are allowed. The byte bound of 1 MiB is far above the few textures used here,
    // so just the count decides what goes.
    TextureLru<int, int> lru(3, 1 << 20);
    std::set<std::uint64_t> ids;
    for (int k = 0; k < 3; ++k) ids.insert(lru.Insert(k, Texture(), 256, k).id);
    lru.EndFrame();
    ASSERT_NE(lru.Find(0), nullptr);  // 0 is now the most recent; 1 the oldest
    // Ending the frame lifts the protection of what it used. Entry 0 then stays because it was
    // used last, not because the current frame needs it.
    lru.EndFrame();
    // The order from oldest to newest is 1, 2, 0, so the fourth entry pushes out 1. This happens
    // within Insert, without waiting for the end of the frame.
    ids.insert(lru.Insert(3, Texture(), 256, 3).id);
    EXPECT_EQ(lru.Size(), 3u);
    EXPECT_EQ(lru.Find(1), nullptr);
    EXPECT_NE(lru.Find(0), nullptr);
    EXPECT_EQ(lru.Bytes(), 3u * 256);
    EXPECT_EQ(TextureLedger::LiveBytes(), live + 3 * 256) << "the one pushed out is destroyed";
    EXPECT_EQ(ids.size(), 4u) << "every texture has its own id";
    // No texture gets the id 0, so a caller can use 0 to mean that it has none.
    EXPECT_EQ(ids.count(0), 0u);

    // One frame that needs more than the bound keeps all it made until it ends.
    lru.EndFrame();
    for (int k = 10; k < 15; ++k) lru.Insert(k, Texture(), 256, k);
    // The older entries went as these came in, but the five new ones belong to the running frame
    // and stay above the bound of three. Their textures may still be needed to finish the picture.
    EXPECT_EQ(lru.Size(), 5u);
    for (int k = 10; k < 15; ++k) EXPECT_NE(lru.Find(k), nullptr) << k;
    lru.EndFrame();
    // The end of the frame makes up for it: 10 and 11, the oldest, go, and 12, 13 and 14 stay.
    EXPECT_EQ(lru.Size(), 3u);
    EXPECT_NE(lru.Find(14), nullptr);
    EXPECT_EQ(lru.Find(10), nullptr);

    lru.Clear();
    EXPECT_EQ(lru.Size(), 0u);
    EXPECT_EQ(lru.Bytes(), 0u);
    EXPECT_EQ(TextureLedger::LiveBytes(), live);
}

TEST_F(Caches, TheByteBoundHoldsAfterEachFrame) {
    TextureLru<int, int> lru(100, 1000);
    // Each frame adds 512 bytes. Three textures take 768 and fit, four take 1024 and do not, so
    // from the second frame on one of the older ones has to go each time.
    for (int frame = 0; frame < 10; ++frame) {
        lru.Insert(frame, Texture(), 256, frame);
        lru.Insert(100 + frame, Texture(), 256, frame);
        lru.EndFrame();
        EXPECT_LE(lru.Bytes(), 1000u) << frame;
    }
    EXPECT_EQ(lru.Size(), 3u);
    // Replacing a key gives its bytes back.
    lru.Insert(109, Texture(), 128, 0);
    // Key 109 is still there from the last frame. Its 256 bytes are taken off before the new 128
    // are added: 768 - 256 + 128 = 640. The cache counts the size it is told and does not measure
    // the texture.
    EXPECT_EQ(lru.Bytes(), 2u * 256 + 128);
}

TEST_F(Caches, ShapesAreDrawnOncePerPlacement) {
    engine::render::SpriteLibrary::Load(engine::Json::parse(R"({"sprites": {
        "Card": {"shape": "roundedRect", "radius": 20, "fill": "#FFFFFF", "outline": {"width": 4, "color": "#000000"}},
        "Ring": {"shape": "ring", "thickness": 10}}})"));
    const engine::render::SpriteDef* card = engine::render::SpriteLibrary::Find("Card");
    const engine::render::SpriteDef* ring = engine::render::SpriteLibrary::Find("Ring");
    ASSERT_TRUE(card && ring);
    engine::render::ShapeCache shapes(sdl);
    // The shape is 200 x 100 units at half a pixel per unit. The last argument is the place inside
    // a pixel, which changes how the edges are smoothed and so is part of the key.
    const auto* a = shapes.Get(*card, {200, 100}, {0.5f, 0.5f}, 1, {0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->texture, nullptr);
    // 100 x 50 pixels and the fringe of the edges around them.
    EXPECT_GE(a->width, 100);
    EXPECT_LE(a->width, 104);
    EXPECT_GE(a->height, 50);
    EXPECT_LE(a->height, 54);
    EXPECT_LE(a->left, 0);
    EXPECT_LE(a->top, 0);
    EXPECT_EQ(shapes.Get(*card, {200, 100}, {0.5f, 0.5f}, 1, {0, 0}), a) << "the same placement: the same texture";
    // The id is copied because the entry behind the pointer is dropped when the sprites load
    // again, and the pointer may not be read after that.
    const std::uint64_t firstId = a->id;
    const auto* shifted = shapes.Get(*card, {200, 100}, {0.5f, 0.5f}, 1, {0.5f, 0});
    ASSERT_NE(shifted, nullptr);
    EXPECT_NE(shifted->id, firstId) << "another place inside the pixel";
    EXPECT_EQ(shapes.Size(), 2u);
    // Four bytes are counted per pixel, fringe included. Reading a here relies on entries staying
    // in place while others are added.
    EXPECT_EQ(shapes.Bytes(),
              static_cast<std::size_t>(a->width * a->height + shifted->width * shifted->height) * 4);

    // The card's white middle is a fill; the ring has none (its middle is empty).
    EXPECT_GT(a->core.w * a->core.h, 100 * 50 / 2);
    EXPECT_EQ(a->coreColor.r, 255);
    const auto* r = shapes.Get(*ring, {100, 100}, {1, 1}, 1, {0, 0});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->core.w, 0);

    engine::render::SpriteLibrary::Load(engine::Json::parse(R"({"sprites": {"Card": {"shape": "circle"}}})"));
    // Load replaces the definitions, so the sprite is looked up again and the earlier card and
    // ring pointers are not used any more.
    const engine::render::SpriteDef* again = engine::render::SpriteLibrary::Find("Card");
    ASSERT_NE(again, nullptr);
    const auto* redrawn = shapes.Get(*again, {200, 100}, {0.5f, 0.5f}, 1, {0, 0});
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(shapes.Size(), 1u) << "what was drawn from the old sprites is gone";
    // The name and placement are the same as at first, but the shape is now a circle. The new id
    // tells anyone who remembered the old one that the picture has changed.
    EXPECT_NE(redrawn->id, firstId);
}

TEST_F(Caches, GlyphRunsStayWithinTheirBound) {
    engine::text::FontAsset* font = engine::text::FontLibrary::Get("Regular SDF");
    ASSERT_NE(font, nullptr);
    engine::render::GlyphCache glyphs(sdl);
    // The flag is part of the key, so one text gives two entries: the upright form cropped to its
    // drawn pixels, and the mapped form whose box keeps the full width.
    const auto* upright = glyphs.Run(font->face(), 40, U"Wordy", true);
    const auto* mapped = glyphs.Run(font->face(), 40, U"Wordy", false);
    ASSERT_TRUE(upright && mapped);
    EXPECT_NE(upright->id, mapped->id);
    EXPECT_EQ(upright->width, mapped->width);
    EXPECT_EQ(mapped->box.w, mapped->width) << "the mapped form keeps the whole run";
    EXPECT_LT(upright->box.w * upright->box.h, upright->width * upright->height)
        << "the upright form keeps only its drawn pixels";
    EXPECT_EQ(glyphs.Run(font->face(), 40, U"   ", true), nullptr) << "a blank run draws nothing";

    // Fifty runs more than fit make the cache drop some. The second and third letters count in
    // base 26, so no text comes twice: i = 30 gives "neb".
    const std::size_t runs = engine::render::GlyphCache::kCapacity + 50;
    for (std::size_t i = 0; i < runs; ++i) {
        std::u32string run(3, U'n');
        run[1] = U'a' + static_cast<char32_t>(i % 26);
        run[2] = U'a' + static_cast<char32_t>(i / 26);
        ASSERT_NE(glyphs.Run(font->face(), 12, run, true), nullptr);
        // Frames end now and then because runs used in the current frame can't be dropped. Without
        // this all the runs would count as in use until the end.
        if (i % 100 == 99) glyphs.EndFrame();
    }
    // The last runs may belong to a frame that is still open, and the bounds hold for certain just
    // after a frame has ended.
    glyphs.EndFrame();
    EXPECT_LE(glyphs.Size(), engine::render::GlyphCache::kCapacity);
    EXPECT_LE(glyphs.Bytes(), engine::render::GlyphCache::kMaxBytes);
    glyphs.Clear();
    EXPECT_EQ(glyphs.Bytes(), 0u);
}

}  // namespace
