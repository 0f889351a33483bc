// Whole screens drawn headless at 540 x 960 against PNGs kept in
// tests/engine/render/reference/: the demo scene and the benchmarks' board
// scene must look as they did, up to small anti-aliasing differences.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/BoardBenchScene.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "support/TestEnv.h"

using engine::render::Pixel;
using engine::render::Renderer;

namespace {

constexpr int kW = 540, kH = 960;

// The name is the scene's own, so a new scene in the list at the end needs a PNG of the same name.
std::string Reference(const std::string& name) {
    return lmtest::SourceDir() + "/tests/engine/render/reference/" + name + ".png";
}

// Gives null when no renderer can be made, which the test checks. One frame runs after the load,
// before the scene is drawn.
std::unique_ptr<Renderer> DrawScene(const char* scene) {
    Renderer::InstallServices();
    engine::render::DemoScene::Register();
    bench::BoardBenchScene::Register();
    auto r = Renderer::CreateHeadless(kW, kH);
    if (!r) return r;
    engine::SceneManager::Load(scene);
    lmtest::RunFrames(1);
    r->RenderFrame();
    return r;
}

// Per channel, the most a pixel may differ from its reference.
constexpr int kTolerance = 24;

// The first place stays at -1,-1 as long as no pixel goes beyond the tolerance.
struct Diff {
    int worst = 0;
    int over = 0;  // pixels beyond kTolerance
    int firstX = -1, firstY = -1;
};

// Reads ref as 32-bit ARGB of at least kW x kH pixels, so the caller checks the size first.
Diff Compare(const Renderer& r, SDL_Surface* ref) {
    Diff d;
    for (int y = 0; y < kH; ++y) {
        // Rows are stepped in bytes by pitch, since a row may be longer than its 540 pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ref->pixels) + y * ref->pitch);
        for (int x = 0; x < kW; ++x) {
            // Alpha is in the top byte, then red, green and blue: 0xFF336699 gives 51, 102, 153,
            // 255.
            const Uint32 v = row[x];
            const Pixel want{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
            const Pixel got = r.PixelAt(x, y);
            // The worst channel decides. A difference of 24 still passes and 25 counts as over.
            const int e = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                                    std::abs(got.a - want.a)});
            d.worst = std::max(d.worst, e);
            if (e > kTolerance && d.over++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    }
    return d;
}

// The parameter is a scene name; it picks the scene, the reference and the name of the drawn file.
class ReferenceScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceScreenshot, LooksAsBefore) {
    auto r = DrawScene(GetParam());
    ASSERT_NE(r, nullptr);
    SDL_Surface* ref = lmtest::LoadPngArgb(Reference(GetParam()));
    ASSERT_NE(ref, nullptr) << IMG_GetError();
    ASSERT_EQ(ref->w, kW);
    ASSERT_EQ(ref->h, kH);
    const Diff d = Compare(*r, ref);
    // Freed before the result is judged, as Diff holds only numbers.
    SDL_FreeSurface(ref);
    if (d.over > 0) {
        // The frame as drawn now, to look at next to the reference.
        const std::string out = std::string(LM_BINARY_DIR) + "/" + GetParam() + "-drawn.png";
        r->SavePng(out);
        ADD_FAILURE() << d.over << " pixels differ by more than " << kTolerance << ", the first at " << d.firstX
                      << "," << d.firstY << "; the frame drawn is " << out;
    }
    // Recorded on a pass as well, so a slow drift below the tolerance can be seen in the test
    // report.
    RecordProperty("worst", d.worst);
}

// The last argument names each case after its scene. GoogleTest takes only letters, digits and
// underscores there, so scene names listed here must keep to those.
INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceScreenshot,
                         ::testing::Values(engine::render::DemoScene::kName, bench::BoardBenchScene::kName),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
