// Drawn skeletons: the triangles of a pose (areas, rotation, scale, colours)
// and a skeleton graphic rendered headless, checked at points well inside its
// shapes, with a redraw only when the pose changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonMesh.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using engine::Color;
using engine::media::DrawnShape;
using engine::media::ShapeSkeleton;
using engine::media::SkeletonGraphic;
using engine::render::Pixel;
using engine::render::PoseMesh;
using engine::render::Renderer;

DrawnShape Shape(const char* kind, float x, float y, float w, float h, float rotation = 0,
                 std::uint32_t rgba = 0xff0000ffu) {
    DrawnShape s;
    s.part = kind;
    s.kind = kind;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.rotation = rotation;
    s.rgba = rgba;
    return s;
}

TEST(SkeletonMesh, ShapesCoverTheirScaledAreasWhereverTheyTurn) {
    const auto white = [](engine::Vec2) { return Color::White(); };
    struct Case {
        DrawnShape shape;
        float area;  // at 100 units per skeleton unit
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {Shape("rect", 0, 0, 1, 0.5f), 5000},
        {Shape("rect", 3, -2, 1, 0.5f, 30), 5000},
        {Shape("ellipse", 0, 0, 2, 1), pi * 100 * 50},
        {Shape("circle", 1, 1, 0.4f, 0.4f, 45), pi * 20 * 20},
        {Shape("rect", 0, 0, 0, 1), 0},
        {Shape("rect", 0, 0, 1, NAN), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.kind + " " + std::to_string(c.shape.w));
        const auto mesh = PoseMesh({c.shape}, 100, white, 100);  // a thin fringe, smooth curves
        EXPECT_NEAR(engine::render::MeshArea(mesh), c.area, c.area * 0.02f + 1e-3f);
    }
    // A turned rectangle: its corners turn about its centre.
    const auto turned = PoseMesh({Shape("rect", 1, 0, 2, 0.2f, 90)}, 100, white, 0);
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const auto& v : turned.vertices) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    EXPECT_NEAR(minX, 90, 1e-3);
    EXPECT_NEAR(maxX, 110, 1e-3);
    EXPECT_NEAR(minY, -100, 1e-3);
    EXPECT_NEAR(maxY, 100, 1e-3);
    // The shape's own colour times the tint.
    const auto tinted = PoseMesh(
        {Shape("rect", 0, 0, 1, 1, 0, 0x80ff00ffu)}, 100,
        [](engine::Vec2) {
            return Color{1, 0.5f, 1, 0.5f};
        },
        0);
    ASSERT_FALSE(tinted.vertices.empty());
    EXPECT_NEAR(tinted.vertices[0].color.r, 128.0f / 255.0f, 1e-3);
    EXPECT_NEAR(tinted.vertices[0].color.g, 0.5f, 1e-3);
    EXPECT_NEAR(tinted.vertices[0].color.b, 0.0f, 1e-3);
    EXPECT_NEAR(tinted.vertices[0].color.a, 0.5f, 1e-3);
}

bool Near(Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
}

TEST(SkeletonRender, TheGraphicDrawsItsPoseAndRedrawsWhenItChanges) {
    auto renderer = Renderer::CreateHeadless(540, 960);  // 0.5 pixels per canvas unit
    ASSERT_NE(renderer, nullptr);
    Renderer::InstallServices();
    renderer->SetClearColor({0, 0, 0, 1});
    // A red body and, from 0.5 s, a blue ball 2 units (200 canvas units) to its right.
    auto data = engine::ParseJson(R"({
      "scale": 0.01,
      "setup": [{"part": "body", "kind": "ellipse", "w": 200, "h": 120, "color": "#ff0000"},
                {"part": "ball", "kind": "circle", "x": 200, "w": 0}],
      "animations": [{"name": "throw", "duration": 1, "frames": [
        {"time": 0},
        {"time": 0.5, "shapes": [{"part": "ball", "kind": "circle", "x": 200, "w": 80, "color": "#0000ff"}]}]}]
    })");
    std::shared_ptr<ShapeSkeleton> skeleton = ShapeSkeleton::FromJson(*data, "test");
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Pet", canvas->rectTransform());
    rt->SetSizeDelta({600, 300});
    auto* graphic = rt->GetObject().AddComponent<SkeletonGraphic>(skeleton);
    lmtest::FrameDriver::Step();
    renderer->RenderFrame();
    // Canvas centre at pixel (270, 480); the skeleton's origin is the rectangle's pivot, its centre.
    EXPECT_TRUE(Near(renderer->PixelAt(270, 480), 255, 0, 0));
    EXPECT_TRUE(Near(renderer->PixelAt(270 + 30, 480 - 15), 255, 0, 0));
    EXPECT_TRUE(Near(renderer->PixelAt(270, 480 - 40), 0, 0, 0)) << "above the body";
    EXPECT_TRUE(Near(renderer->PixelAt(370, 480), 0, 0, 0)) << "no ball yet";

    skeleton->SetAnimation(0, "throw", false);
    lmtest::FrameDriver::Step();
    EXPECT_FALSE(renderer->RenderIfChanged()) << "the first frame looks like the setup pose";
    lmtest::FrameDriver::RunFor(0.3);
    EXPECT_FALSE(renderer->RenderIfChanged()) << "the same frame of the animation";
    lmtest::FrameDriver::RunFor(0.25);
    EXPECT_TRUE(renderer->RenderIfChanged());
    EXPECT_TRUE(Near(renderer->PixelAt(370, 480), 0, 0, 255)) << "the ball";

    // Moved and turned with its rectangle.
    rt->SetLocalEulerAngles({0, 0, 90});
    lmtest::FrameDriver::Step();
    renderer->RenderFrame();
    EXPECT_TRUE(Near(renderer->PixelAt(270, 380), 0, 0, 255)) << "the ball above the body";
    EXPECT_TRUE(Near(renderer->PixelAt(370, 480), 0, 0, 0));

    // Frozen, nothing moves; the setup pose set between frames still shows.
    graphic->SetFreeze(true);
    skeleton->ClearTracks();
    skeleton->SetToSetupPose();
    lmtest::FrameDriver::Step();
    EXPECT_TRUE(renderer->RenderIfChanged());
    EXPECT_TRUE(Near(renderer->PixelAt(270, 380), 0, 0, 0));
    engine::App::Shutdown();
}

}  // namespace
