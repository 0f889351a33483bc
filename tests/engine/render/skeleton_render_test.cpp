// Drawn skeletons: the triangles of a pose (areas, rotation, scale, colours)
// and a skeleton graphic rendered headless, checked at points well inside its
// shapes, with a redraw only when the pose changes; an upright pose drawn
// once into a texture looks as its triangles drawn straight, and a looping
// animation makes no new texture after its first round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/core/App.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/TextureLedger.h"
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

// The colour is packed as red, green, blue, alpha from the highest byte down, so the default is
// opaque red. The kind also serves as the part's name.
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
    // Sizes are multiplied by 100, so a rect of 1 by 0.5 covers 100 x 50 = 5000 and a circle 0.4
    // wide has a radius of 20. Place and rotation must not change the area. A zero or NaN size
    // must give no area rather than spread NaN into the mesh.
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
        // The added 1e-3 keeps a tolerance for the cases whose expected area is 0, where two
        // percent would be nothing.
        EXPECT_NEAR(engine::render::MeshArea(mesh), c.area, c.area * 0.02f + 1e-3f);
    }
    // A turned rectangle: its corners turn about its centre.
    const auto turned = PoseMesh({Shape("rect", 1, 0, 2, 0.2f, 90)}, 100, white, 0);
    // The bounds start far outside any expected position, so the first vertex replaces them. An
    // empty mesh would leave them as they are and fail the checks.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const auto& v : turned.vertices) {
        minX = std::min(minX, v.pos.x);
        maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    // The rectangle is 200 x 20 around (100, 0). Turned by 90 degrees about its own centre it
    // spans x 90 to 110 and y -100 to 100. Turned about the skeleton's origin it would span x -10
    // to 10 and y 0 to 200 instead.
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
    // Channels are multiplied one by one: red 0x80 / 255 * 1 is about 0.502, green 1 * 0.5, blue 0
    // * 1 and alpha 1 * 0.5.
    EXPECT_NEAR(tinted.vertices[0].color.r, 128.0f / 255.0f, 1e-3);
    EXPECT_NEAR(tinted.vertices[0].color.g, 0.5f, 1e-3);
    EXPECT_NEAR(tinted.vertices[0].color.b, 0.0f, 1e-3);
    EXPECT_NEAR(tinted.vertices[0].color.a, 0.5f, 1e-3);
}

// Three steps per channel leave room for rounding in blending. Alpha is not compared.
bool Near(Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
}

TEST(SkeletonRender, TheGraphicDrawsItsPoseAndRedrawsWhenItChanges) {
    // At this scale the 540 x 960 picture shows a canvas of 1080 x 1920 units, so canvas lengths
    // are halved to find the pixels below.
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
    // The ball's place is 200 canvas units, or 100 pixels, right of the centre. Its width is 0 in
    // the setup pose, so the background shows there.
    EXPECT_TRUE(Near(renderer->PixelAt(370, 480), 0, 0, 0)) << "no ball yet";

    skeleton->SetAnimation(0, "throw", false);
    lmtest::FrameDriver::Step();
    // The key frame at time 0 lists no shapes, so the setup shapes stand and the pose is the one
    // already drawn. Starting an animation must not by itself cause a redraw.
    EXPECT_FALSE(renderer->RenderIfChanged()) << "the first frame looks like the setup pose";
    lmtest::FrameDriver::RunFor(0.3);
    EXPECT_FALSE(renderer->RenderIfChanged()) << "the same frame of the animation";
    lmtest::FrameDriver::RunFor(0.25);
    // The two runs add up to at least 0.55 s, past the key at 0.5 s. Shapes change at a key and
    // hold until the next one, so this is the first moment that calls for a new picture.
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
    // Clearing the tracks stops the animation from having a say in the pose, and the setup pose
    // then puts the ball's width back to 0. The graphic must notice this change of the skeleton
    // even though it is frozen itself.
    skeleton->ClearTracks();
    skeleton->SetToSetupPose();
    lmtest::FrameDriver::Step();
    EXPECT_TRUE(renderer->RenderIfChanged());
    // The rectangle is still turned, so the ball would be above the body if it were drawn. The
    // check is made there, not at its first place on the right.
    EXPECT_TRUE(Near(renderer->PixelAt(270, 380), 0, 0, 0));
    engine::App::Shutdown();
}

// Overlapping shapes, some see-through, and a ball that shows in the second
// half of each second of the looping "bounce".
constexpr const char* kLoopingSkeleton = R"({
  "scale": 0.01,
  "setup": [{"part": "body", "kind": "ellipse", "w": 300, "h": 180, "color": "#d9a066"},
            {"part": "patch", "kind": "rect", "x": 60, "y": 30, "w": 140, "h": 90, "rotation": 25, "color": "#40c04080"},
            {"part": "eye", "kind": "circle", "x": -60, "y": 40, "w": 50, "h": 50, "color": "#20202099"},
            {"part": "ball", "kind": "circle", "x": 260, "w": 0}],
  "animations": [{"name": "bounce", "duration": 1, "frames": [
    {"time": 0},
    {"time": 0.5, "shapes": [{"part": "ball", "kind": "circle", "x": 260, "w": 80, "color": "#0000ff"}]}]}]
})";

// Pixels are stored row by row, so (x, y) is at y * width + x. Two pictures of the same size can
// then be compared index by index.
std::vector<Pixel> Picture(const Renderer& r) {
    std::vector<Pixel> p;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) p.push_back(r.PixelAt(x, y));
    return p;
}

TEST(SkeletonRender, AnUprightPoseDrawnOnceLooksAsItsTrianglesDrawnStraight) {
    auto renderer = Renderer::CreateHeadless(540, 960);
    ASSERT_NE(renderer, nullptr);
    Renderer::InstallServices();
    renderer->SetClearColor({0.9f, 0.9f, 1, 1});
    auto data = engine::ParseJson(kLoopingSkeleton);
    std::shared_ptr<ShapeSkeleton> skeleton = ShapeSkeleton::FromJson(*data, "test");
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Pet", canvas->rectTransform());
    rt->SetSizeDelta({600, 300});
    // At half a pixel per unit the shift is 5.15 pixels across and 10.35 down. A texture placed on
    // whole pixels without regard to the fraction would show edges that differ from the
    // triangles'.
    rt->SetAnchoredPosition({10.3f, -20.7f});  // the origin inside a pixel, not on its corner
    auto* graphic = rt->GetObject().AddComponent<SkeletonGraphic>(skeleton);
    // A shade short of opaque: drawn as triangles, in the same vertex colours.
    graphic->SetColor({1, 1, 1, 0.999f});
    lmtest::FrameDriver::Step();
    // The bytes are read before the first picture, so that equality afterwards shows that drawing
    // the triangles made no texture.
    const std::int64_t before = engine::render::TextureLedger::LiveBytes();
    renderer->RenderFrame();
    EXPECT_EQ(engine::render::TextureLedger::LiveBytes(), before);
    const std::vector<Pixel> straight = Picture(*renderer);

    // Full opacity lets the graphic take the texture path. Skeleton, place and size stay the same,
    // so any difference between the two pictures comes from the way of drawing.
    graphic->SetColor(Color::White());
    lmtest::FrameDriver::Step();
    renderer->RenderFrame();
    EXPECT_GT(engine::render::TextureLedger::LiveBytes(), before) << "the opaque pose is drawn into a texture";
    const std::vector<Pixel> upright = Picture(*renderer);
    // The loop below indexes both pictures with one counter, so a difference in size has to end
    // the test here.
    ASSERT_EQ(upright.size(), straight.size());
    int coloured = 0, differ = 0;
    for (std::size_t i = 0; i < upright.size(); ++i) {
        const Pixel a = upright[i], b = straight[i];
        // This is the clear colour, 0.9 * 255 = 229.5 rounded up to 230. The comparison adds 1 for
        // a pixel that shows anything else.
        coloured += !(a == Pixel{230, 230, 255, 255});
        // Rounding where see-through edges meet the background.
        if (std::abs(a.r - b.r) > 4 || std::abs(a.g - b.g) > 4 || std::abs(a.b - b.b) > 4) ++differ;
    }
    // Two blank pictures would also agree, so this makes sure there is something to compare. The
    // body alone, with half axes of 75 and 45 pixels, covers about 10600.
    EXPECT_GT(coloured, 10000) << "the pose is on the picture";
    EXPECT_EQ(differ, 0);
    engine::App::Shutdown();
}

TEST(SkeletonRender, ALoopingAnimationDrawsEachKeyFrameOnce) {
    auto renderer = Renderer::CreateHeadless(540, 960);
    ASSERT_NE(renderer, nullptr);
    Renderer::InstallServices();
    renderer->SetClearColor({0, 0, 0, 1});
    auto data = engine::ParseJson(kLoopingSkeleton);
    std::shared_ptr<ShapeSkeleton> skeleton = ShapeSkeleton::FromJson(*data, "test");
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Pet", canvas->rectTransform());
    rt->SetSizeDelta({600, 300});
    rt->GetObject().AddComponent<SkeletonGraphic>(skeleton);
    skeleton->SetAnimation(0, "bounce", true);
    lmtest::FrameDriver::Step();
    // This is read before the first picture, so the textures of both key frames count as growth
    // over it.
    const std::int64_t start = engine::render::TextureLedger::LiveBytes();
    renderer->RenderFrame();

    // The ball's centre: 260 canvas units right of the origin, 130 pixels.
    const auto ball = [&] { return renderer->PixelAt(270 + 130, 480); };
    // The first round fills this in, and the later rounds compare with it. The value -1 can't be
    // mistaken for a real number of bytes.
    std::int64_t afterFirstRound = -1;
    // A round runs 0.25 + 0.5 + 0.25 s, exactly one length of the animation. The checks therefore
    // fall near 0.25 and 0.75 s in each round, a quarter of a second away from the key at 0.5 s,
    // and small timing errors do not matter.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        lmtest::FrameDriver::RunFor(0.25);
        renderer->RenderIfChanged();
        EXPECT_TRUE(Near(ball(), 0, 0, 0)) << "no ball in the first half";
        lmtest::FrameDriver::RunFor(0.5);
        renderer->RenderIfChanged();
        EXPECT_TRUE(Near(ball(), 0, 0, 255)) << "the ball in the second half";
        // The point is 60 canvas units below the centre, inside the body's half height of 90. The
        // turned patch reaches down to about -40 and the eye stays above the centre, so the body's
        // own colour shows unmixed.
        EXPECT_TRUE(Near(renderer->PixelAt(270, 480 + 30), 0xd9, 0xa0, 0x66)) << "the body";
        lmtest::FrameDriver::RunFor(0.25);
        renderer->RenderIfChanged();
        if (round == 0) {
            afterFirstRound = engine::render::TextureLedger::LiveBytes();
            EXPECT_GT(afterFirstRound, start) << "both key frames drawn into textures";
        } else {
            // Equal bytes mean that the textures of the two key frames are found again when the
            // loop returns to them. A key that took in the running time would add a texture in
            // later rounds.
            EXPECT_EQ(engine::render::TextureLedger::LiveBytes(), afterFirstRound) << "no new texture";
        }
    }
    engine::App::Shutdown();
}

}  // namespace
