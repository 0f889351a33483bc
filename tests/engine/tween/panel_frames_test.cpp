// A panel slides in and out with a tween sequence; its frames are rendered
// headless and saved as PNG, and the saved pictures show it where the
// timeline says it is.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "support/TestEnv.h"

namespace {
using engine::render::Pixel;

constexpr int kW = 540, kH = 960;

bool Near(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// The pixel at (x, y) of a saved PNG.
Pixel PngPixel(const std::string& path, int x, int y) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Pixel p{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    SDL_FreeSurface(s);
    return p;
}
}  // namespace

TEST(PanelFrames, APanelAnimatesInAndOutAndItsFramesAreSaved) {
    engine::render::Renderer::InstallServices();
    auto renderer = engine::render::Renderer::CreateHeadless(kW, kH);
    ASSERT_NE(renderer, nullptr);
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* bg = engine::UIFactory::CreateStretched("Background", canvas->rectTransform());
    bg->GetObject().AddComponent<engine::Image>()->SetColor({0.2f, 0.4f, 0.6f, 1});
    engine::RectTransform* panel = engine::UIFactory::CreateObject("Panel", canvas->rectTransform());
    panel->SetSizeDelta({600, 600});
    panel->SetAnchoredPosition({-1500, 0});  // off the left edge
    panel->GetObject().AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});

    // In over 0.5 s, hold 0.5 s, out to the right over 0.5 s.
    auto seq = engine::Tweens::NewSequence();
    seq.Append(engine::tween::DOAnchorPosX(panel, 0, 0.5f).SetEase(engine::Ease::Linear));
    seq.AppendInterval(0.5f);
    seq.Append(engine::tween::DOAnchorPosX(panel, 1500, 0.5f).SetEase(engine::Ease::Linear));

    lmtest::TempDir dir;
    const Pixel back{51, 102, 153, 255}, white{255, 255, 255, 255};
    struct Shot {
        int frame;    // frames of 1/60 s run before the shot
        Pixel centre; // what the middle of the screen shows
    };
    const Shot shots[] = {{1, back}, {40, white}, {55, white}, {100, back}};
    int ran = 0;
    for (const Shot& s : shots) {
        lmtest::RunFrames(s.frame - ran);
        ran = s.frame;
        const std::string path = dir / ("panel_" + std::to_string(s.frame) + ".png");
        ASSERT_TRUE(renderer->Screenshot(path)) << path;
        EXPECT_TRUE(Near(PngPixel(path, kW / 2, kH / 2), s.centre)) << "frame " << s.frame;
        EXPECT_TRUE(Near(PngPixel(path, 4, 4), back)) << "corner stays background, frame " << s.frame;
    }
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 1500.0f);
    engine::Object::DestroyImmediate(&canvas->GetObject());
    renderer.reset();
    engine::text::FontLibrary::Shutdown();
}
