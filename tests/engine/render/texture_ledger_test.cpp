// The renderers' live texture bytes (what the memory overlay reads as
// graphics memory) and dropping their cached textures, which are
// then made again when next drawn.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/RawImage.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/io/AppFolders.h"
#include "engine/native/ProcessMemory.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLedger.h"
#include "engine/text/FontLibrary.h"
#include "support/TestEnv.h"

namespace {

using engine::render::Pixel;
using engine::render::Renderer;
using engine::render::TextureLedger;

// The size feeds both the written file and the growth check in the test: 16 x 8 at four bytes a
// pixel is 512 bytes.
constexpr int kPicW = 16, kPicH = 8;

// Shipped fonts and sprites, and a red 16 x 8 picture "Pic".
void MakeAssets(const lmtest::TempDir& dir) {
    namespace fs = std::filesystem;
    // The folder has to exist first: neither copy_file nor IMG_SavePNG makes the missing parents
    // of its target.
    fs::create_directories(dir / "Resources");
    for (const char* f : {"Fonts.json", "Sprites.json"})
        fs::copy_file(lmtest::SourceDir() + "/assets/Resources/" + f, dir / (std::string("Resources/") + f));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPicW, kPicH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "Resources/Pic.png").c_str()), 0);
    SDL_FreeSurface(s);
}

TEST(TextureLedger, CountsLiveTexturesAndDropsTheCaches) {
    lmtest::TempDir assets;
    MakeAssets(assets);
    // Only the assets root moves to the temporary folder; the persistent path is handed back as it
    // was.
    ASSERT_TRUE(engine::AppFolders::Configure(engine::AppFolders::PersistentDataPath(), assets.Path()));
    Renderer::InstallServices();
    auto renderer = Renderer::CreateHeadless(540, 960);
    ASSERT_NE(renderer, nullptr);

    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* pic = engine::UIFactory::CreateObject("Pic", canvas->rectTransform());
    pic->SetAnchoredPosition({-200, 0});
    pic->SetSizeDelta({200, 100});
    pic->GetObject().AddComponent<engine::RawImage>()->SetTexture("Pic");
    engine::RectTransform* label = engine::UIFactory::CreateObject("Label", canvas->rectTransform());
    label->SetAnchoredPosition({200, 0});
    label->SetSizeDelta({400, 120});
    auto* text = label->GetObject().AddComponent<engine::Text>();
    text->SetText("Ledger");
    text->SetFontSize(80);
    text->SetColor(engine::Color::Black());
    // A tinted sprite shape: a shape texture and its tinted copy.
    engine::RectTransform* card = engine::UIFactory::CreateObject("Card", canvas->rectTransform());
    card->SetAnchoredPosition({0, 300});
    card->SetSizeDelta({300, 150});
    auto* image = card->GetObject().AddComponent<engine::Image>();
    image->SetSprite("Shapes/RoundedRect");
    image->SetColor({0.2f, 0.4f, 0.8f, 1.0f});

    // Taken with the canvas built but nothing drawn yet, so this is the level the ledger must
    // return to after the caches are dropped and again after the renderer is gone.
    const std::int64_t before = TextureLedger::LiveBytes();
    renderer->RenderFrame();
    const std::int64_t drawn = TextureLedger::LiveBytes();
    // The comparison is strict: the picture's own 512 bytes would not pass, so the other textures
    // have to be counted too.
    EXPECT_GT(drawn - before, kPicW * kPicH * 4) << "the picture and the text's glyphs";
    EXPECT_EQ(engine::native::ProcessMemory().Read().graphicsBytes, drawn);
    const Pixel red{255, 0, 0, 255};
    // The view shows two canvas units per pixel, with the origin at the centre (270, 480). The
    // picture's centre at x = -200 therefore lands on pixel 270 - 100 = 170.
    EXPECT_EQ(renderer->PixelAt(270 - 100, 480), red);
    // Canvas y grows upwards and pixel y downwards, so the card at y = 300 is found 150 pixels
    // above the centre, at 330. Its middle is well away from the rounded corners.
    const Pixel blue = renderer->PixelAt(270, 480 - 150);
    // The tint times 255: 0.2 gives 51, 0.4 gives 102 and 0.8 gives 204.
    EXPECT_EQ(blue, (Pixel{51, 102, 204, 255})) << "the card's middle";

    renderer->RenderFrame();
    EXPECT_EQ(TextureLedger::LiveBytes(), drawn) << "a second frame reuses what the first made";

    engine::native::ProcessMemory().UnloadUnusedAssets();
    EXPECT_EQ(TextureLedger::LiveBytes(), before);
    // Nothing on the canvas was changed, so dropping the textures must by itself count as a
    // change.
    EXPECT_TRUE(renderer->RenderIfChanged()) << "the next frame draws again";
    // Equal to the byte: each dropped texture comes back once, at its former size.
    EXPECT_EQ(TextureLedger::LiveBytes(), drawn);
    EXPECT_EQ(renderer->PixelAt(270 - 100, 480), red);
    EXPECT_EQ(renderer->PixelAt(270, 480 - 150), blue);

    // Destroying the renderer must release what the last frame made again, without another unload.
    renderer.reset();
    EXPECT_EQ(TextureLedger::LiveBytes(), before);
    engine::Object::DestroyImmediate(&canvas->GetObject());
    engine::text::FontLibrary::Shutdown();
}

}  // namespace
