// Headless drawing: a test scene rendered offscreen, checked at points well
// inside its shapes (the software renderer's edges differ from a GPU's),
// written to PNG and read back; drawing only after a change; the surface
// following the display size.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/RectMask2D.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/text/FontLibrary.h"
#include "engine/tween/Tweens.h"
#include "support/TestEnv.h"

using engine::Color;
using engine::Vec2;
using engine::render::Pixel;
using engine::render::Renderer;

namespace {

constexpr int kW = 540, kH = 960;  // half the reference canvas: 0.5 pixels per unit
const Color kBack{0.2f, 0.4f, 0.6f, 1};
// kBack as bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
const Pixel kBackPx{51, 102, 153, 255};

// Canvas units (centre origin, y up) to pixels of the 540 x 960 surface.
int Px(float x) { return static_cast<int>(kW / 2 + x * 0.5f); }
// The sign turns because pixel rows count downwards: y 600 gives 480 - 300 = 180. The cast drops
// the fraction, so y 735 gives 112 and not 112.5.
int Py(float y) { return static_cast<int>(kH / 2 - y * 0.5f); }

// Each channel may be off by tol on its own, which takes up rounding in blending and scaling.
bool Near(Pixel a, Pixel b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}
// Every value is added with a comma after it, then the last comma becomes the bracket:
// (51,102,153,255).
std::string Str(Pixel p) {
    std::string s(1, '(');
    for (int v : {p.r, p.g, p.b, p.a}) s.append(std::to_string(v)).append(1, ',');
    s.back() = ')';
    return s;
}
// Ends without a semicolon so that a test can stream more text after it. A colour written in place
// needs its own brackets, as in (Pixel{0, 255, 0, 255}), or the preprocessor splits it at the
// commas.
#define EXPECT_PIXEL(r, x, y, want) \
    EXPECT_TRUE(Near((r).PixelAt(x, y), want)) << "at " << (x) << "," << (y) << ": " << Str((r).PixelAt(x, y))

// Gives each test a fresh renderer and a canvas with a plain background, and takes both down
// again, since scene, sprites and fonts are shared by the whole process.
class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        Renderer::InstallServices();
        // The sprites the tests name are defined here, so the expected pixels don't hang on the
        // sprites the program ships. T/Home is the only one drawn from an icon.
        engine::render::SpriteLibrary::Load(engine::Json::parse(R"({
            "iconCodepoints": "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss",
            "sprites": {
              "T/Circle": {"size": [100, 100], "shape": "circle"},
              "T/Ring":   {"size": [100, 100], "shape": "ring", "thickness": 60},
              "T/Bar":    {"size": [100, 20], "shape": "stroke", "fill": "#00FF00"},
              "T/Card":   {"shape": "roundedRect", "radius": 40, "fill": "#FFFFFF",
                           "outline": {"width": 30, "color": "#000000"}},
              "T/Fade":   {"shape": "gradient", "gradient": {"from": "#000000", "to": "#FFFFFF", "direction": "horizontal"}},
              "T/Home":   {"size": [96, 96], "icon": "home"}
            }})"));
        renderer = Renderer::CreateHeadless(kW, kH);
        ASSERT_NE(renderer, nullptr);
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        root = canvas->rectTransform();
        // The background fills the canvas, so a point that no shape covers has the known colour
        // kBackPx.
        engine::RectTransform* bg = engine::UIFactory::CreateStretched("Background", root);
        bg->GetObject().AddComponent<engine::Image>()->SetColor(kBack);
    }
    void TearDown() override {
        // Goes back through SetUp in reverse: canvases, then the renderer, then the sprites. Top
        // is made by one test only, and FindObject's null is skipped for the others.
        for (const char* name : {"Canvas", "Top"})
            if (engine::Object* o = engine::SceneManager::FindObject(name)) engine::Object::DestroyImmediate(o);
        renderer.reset();
        engine::render::SpriteLibrary::Reset();
        engine::text::FontLibrary::Shutdown();
    }
    // Without a parent the image goes straight under the root canvas. Images added later draw over
    // earlier ones, which the Veil check relies on. An empty sprite name gives a plain rectangle
    // in colour c.
    engine::Image* AddImage(const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite, Color c,
                            engine::RectTransform* parent = nullptr) {
        engine::RectTransform* rt = engine::UIFactory::CreateObject(name, parent ? parent : root);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        auto* img = rt->GetObject().AddComponent<engine::Image>();
        img->SetSprite(sprite);
        img->SetColor(c);
        return img;
    }
    // Pixels in a canvas rectangle darker than the background's darkest channel.
    int InkIn(Vec2 centre, Vec2 size) const {
        int n = 0;
        // The loop starts at the upper edge, whose larger canvas y is the smaller pixel row. A box
        // of 900 x 200 at 0,500 covers columns 45 to 494 and rows 180 to 279.
        for (int y = Py(centre.y + size.y / 2); y < Py(centre.y - size.y / 2); ++y)
            for (int x = Px(centre.x - size.x / 2); x < Px(centre.x + size.x / 2); ++x) {
                const Pixel p = renderer->PixelAt(x, y);
                // All three channels must be below 20. The background's lowest is 51, so it never
                // counts, and neither do the paler edge pixels of a glyph.
                if (p.r < 20 && p.g < 20 && p.b < 20) ++n;
            }
        return n;
    }

    std::unique_ptr<Renderer> renderer;
    // These two only point into the scene. TearDown destroys the canvas by its name, not through
    // them.
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
};

TEST_F(Screenshot, ShapesColoursAndOrderLandWhereTheyArePlaced) {
    AddImage("Plain", {-300, 600}, {200, 200}, "", {1, 0, 0, 1});
    // Plain reaches from y 500 to 700 and Veil from 600 to 700, so 550 shows plain red and 650 the
    // blend.
    AddImage("Veil", {-300, 650}, {200, 100}, "", {1, 1, 1, 0.5f});  // over the top half of Plain
    AddImage("Circle", {200, 600}, {300, 300}, "T/Circle", {0, 1, 0, 1});
    AddImage("Ring", {-250, 100}, {400, 400}, "T/Ring", {1, 1, 0, 1});
    // The sprite itself is green, so a white image colour leaves it as it is.
    engine::Image* bar = AddImage("Bar", {250, 100}, {400, 60}, "T/Bar", Color::White());
    // Turned, the bar is 60 wide and 400 high, x 220 to 280 and y -100 to 300. The point 250,250
    // lies in it only when turned, and 350,100 only when not.
    bar->rectTransform()->SetRotationZ(90);
    AddImage("Card", {0, -300}, {600, 300}, "T/Card", Color::White());
    // The red image colour multiplies the black to white gradient: red climbs from 0 to 255 from
    // left to right while green stays 0.
    AddImage("Fade", {0, -650}, {800, 100}, "T/Fade", {1, 0, 0, 1});
    engine::Image* fill = AddImage("Fill", {-300, -850}, {200, 100}, "", {0, 0, 1, 1});
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    // Half of 200 units is filled, x -400 to -300, so -350 is blue and -250 shows the background.
    fill->SetFillAmount(0.5f);
    // A hidden group and a second canvas sorted above this one.
    engine::RectTransform* hidden = engine::UIFactory::CreateObject("Hidden", root);
    hidden->GetObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    AddImage("Ghost", {300, -850}, {200, 100}, "", {1, 0, 1, 1}, hidden);
    // Over sits at the centre of Circle, where blue can only win if the canvas with order 5 is
    // drawn later.
    engine::Canvas* top = engine::UIFactory::CreateRootCanvas("Top", 5);
    engine::RectTransform* t = engine::UIFactory::CreateObject("Over", top->rectTransform());
    t->SetAnchoredPosition({200, 600});
    t->SetSizeDelta({60, 60});
    t->GetObject().AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});

    renderer->RenderFrame();
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
    const Pixel white{255, 255, 255, 255}, black{0, 0, 0, 255};
    EXPECT_PIXEL(*renderer, 5, 5, kBackPx);
    EXPECT_PIXEL(*renderer, kW - 5, kH - 5, kBackPx);
    EXPECT_PIXEL(*renderer, Px(-300), Py(550), red);
    EXPECT_PIXEL(*renderer, Px(-300), Py(650), (Pixel{255, 128, 128, 255})) << "half-transparent white over red";
    EXPECT_PIXEL(*renderer, Px(300), Py(600), green);
    // The point is 135 right and 135 up from the centre, about 191 away. That is beyond the radius
    // of 150 but inside the 300 x 300 rectangle.
    EXPECT_PIXEL(*renderer, Px(335), Py(735), kBackPx) << "outside the circle, inside its rectangle";
    EXPECT_PIXEL(*renderer, Px(200), Py(600), blue) << "the canvas with the higher sorting order draws on top";
    EXPECT_PIXEL(*renderer, Px(-250), Py(100), kBackPx) << "the ring's hole";
    // 170 units from the centre of a ring whose outer radius is 200, so the point lies on the
    // band.
    EXPECT_PIXEL(*renderer, Px(-80), Py(100), yellow);
    EXPECT_PIXEL(*renderer, Px(250), Py(250), green) << "the bar turned upright";
    EXPECT_PIXEL(*renderer, Px(350), Py(100), kBackPx) << "where the unturned bar would be";
    EXPECT_PIXEL(*renderer, Px(0), Py(-300), white);
    // The card's top edge is at y -150 and its outline is 30 wide, so y -165 is the middle of the
    // border.
    EXPECT_PIXEL(*renderer, Px(0), Py(-165), black) << "the card's border";
    // 5 units in from both edges. The corner's circle has its centre at 260,-190 and radius 40,
    // and this point is about 49 away from it, so it stays outside.
    EXPECT_PIXEL(*renderer, Px(295), Py(-155), kBackPx) << "the card's rounded corner";
    EXPECT_LT(renderer->PixelAt(Px(-390), Py(-650)).r, 20);
    // The middle of the gradient is half red. The wider margin of 8 allows for the steps of the
    // gradient.
    EXPECT_NEAR(renderer->PixelAt(Px(0), Py(-650)).r, 128, 8);
    EXPECT_GT(renderer->PixelAt(Px(390), Py(-650)).r, 235);
    EXPECT_EQ(renderer->PixelAt(Px(0), Py(-650)).g, 0);
    EXPECT_PIXEL(*renderer, Px(-350), Py(-850), blue);
    EXPECT_PIXEL(*renderer, Px(-250), Py(-850), kBackPx) << "the unfilled half";
    EXPECT_PIXEL(*renderer, Px(300), Py(-850), kBackPx) << "under a group with alpha 0";

    lmtest::TempDir dir;
    const std::string png = dir / "shot.png";
    ASSERT_TRUE(renderer->SavePng(png));
    SDL_Surface* argb = lmtest::LoadPngArgb(png);
    ASSERT_NE(argb, nullptr) << IMG_GetError();
    EXPECT_EQ(argb->w, kW);
    EXPECT_EQ(argb->h, kH);
    for (Vec2 at : {Vec2{-300, 550}, Vec2{200, 600}, Vec2{-80, 100}, Vec2{0, -165}, Vec2{0, -650}}) {
        const int x = Px(at.x), y = Py(at.y);
        // The pitch is in bytes, so it is divided by 4 to step through 32-bit pixels.
        const Uint32 v = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
        const Pixel filePx{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                           static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
        // PNG loses nothing, so the file must match exactly, without the tolerance used for the
        // drawing.
        EXPECT_EQ(filePx, renderer->PixelAt(x, y)) << at.x << "," << at.y;
    }
    SDL_FreeSurface(argb);
    // A folder that doesn't exist must make SavePng return false.
    EXPECT_FALSE(renderer->SavePng(dir / "no-such-folder/x.png"));
}

TEST_F(Screenshot, TextsAndIconsDrawTheirGlyphs) {
    // Texts are black because InkIn counts near-black pixels. Each box is 900 x 200, the same size
    // that the checks below search.
    auto addText = [&](const char* name, Vec2 pos, const char* utf8, const char* font) {
        engine::RectTransform* rt = engine::UIFactory::CreateObject(name, root);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta({900, 200});
        auto* t = rt->GetObject().AddComponent<engine::Text>();
        t->SetText(utf8);
        t->SetFont(font);
        t->SetFontSize(120);
        t->SetColor(Color::Black());
        t->SetAlignment(engine::TextAnchor::MiddleCenter);
        return t;
    };
    addText("Latin", {0, 500}, "Hello", "Heavy SDF");
    addText("Devanagari", {0, 0}, "\u0928\u092E\u0938\u094D\u0924\u0947", "Regular SDF");
    // Only spaces: the text is not empty, yet it must leave no ink.
    engine::Text* empty = addText("Empty", {0, -300}, "   ", "Regular SDF");
    AddImage("Home", {0, -650}, {200, 200}, "T/Home", Color::Black());
    renderer->RenderFrame();

    EXPECT_GT(InkIn({0, 500}, {900, 200}), 800);
    // This strip runs from x -440 to -360, near the left end of the box, where a text aligned to
    // the left would begin.
    EXPECT_EQ(InkIn({-400, 500}, {80, 200}), 0) << "centred: nothing at the far left";
    EXPECT_GT(InkIn({0, 0}, {900, 200}), 500) << "Devanagari from the fallback font";
    EXPECT_EQ(InkIn({0, -300}, {900, 200}), 0) << empty->text();
    EXPECT_GT(InkIn({0, -650}, {200, 200}), 1000) << "the icon glyph";
    // The box ends 100 units above the centre, so this point is 5 units inside its top edge and
    // must still be free of the glyph.
    EXPECT_PIXEL(*renderer, Px(0), Py(-650 + 95), kBackPx) << "the icon keeps inside its box";
}

TEST_F(Screenshot, DrawsOnlyAfterSomethingChanged) {
    engine::Image* img = AddImage("Square", {0, 0}, {200, 200}, "", {1, 0, 0, 1});
    lmtest::RunFrames(1);
    EXPECT_TRUE(renderer->RenderIfChanged());
    // Taken after the first draw, so that the idle frames can be shown to leave the count as it
    // is.
    const auto drawn = renderer->FramesDrawn();
    for (int i = 0; i < 5; ++i) {
        lmtest::RunFrames(1);
        EXPECT_FALSE(renderer->RenderIfChanged()) << "idle frame " << i;
    }
    EXPECT_EQ(renderer->FramesDrawn(), drawn);

    img->SetColor({0, 1, 0, 1});
    lmtest::RunFrames(1);
    EXPECT_TRUE(renderer->RenderIfChanged());
    EXPECT_PIXEL(*renderer, Px(0), Py(0), (Pixel{0, 255, 0, 255}));

    // A tween changes the colour frame by frame, then stops.
    engine::Tweens::To<float>([img] { return img->color().a; }, [img](float a) { img->SetAlpha(a); }, 0.0f, 0.1f);
    // Twelve frames outlast the tween of 0.1 seconds. The bounds let the number of draws vary a
    // little, but they fail if drawing goes on after the tween has ended.
    int draws = 0;
    for (int i = 0; i < 12; ++i) {
        lmtest::RunFrames(1);
        draws += renderer->RenderIfChanged() ? 1 : 0;
    }
    EXPECT_GE(draws, 5);
    EXPECT_LE(draws, 8);
    // The tween ended at alpha 0, so the background shows through where the square was.
    EXPECT_PIXEL(*renderer, Px(0), Py(0), kBackPx);
    lmtest::RunFrames(1);
    EXPECT_FALSE(renderer->RenderIfChanged());

    // Invalidate asks for a draw although nothing in the scene has changed.
    renderer->Invalidate();
    EXPECT_TRUE(renderer->RenderIfChanged());
}

TEST_F(Screenshot, TheSurfaceFollowsTheDisplayAndMasksClip) {
    engine::RectTransform* view = engine::UIFactory::CreateObject("View", root);
    view->SetSizeDelta({200, 200});
    view->GetObject().AddComponent<engine::RectMask2D>();
    // Wide reaches from x -400 to 400, but the mask of its parent leaves only -100 to 100. The
    // point at 250 is inside the image and outside the mask.
    AddImage("Wide", {0, 0}, {800, 100}, "", {1, 0, 0, 1}, view);
    renderer->RenderFrame();
    EXPECT_PIXEL(*renderer, Px(50), Py(0), (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL(*renderer, Px(250), Py(0), kBackPx) << "clipped by the mask";

    // At 270 pixels for the width the scale is 0.25 pixels per unit, so the mask reaches 25 pixels
    // to each side of column 135. Column 155 is inside it and 165 is not.
    engine::Display::SetSize(270, 480);  // a quarter of the reference
    lmtest::RunFrames(1);
    EXPECT_TRUE(renderer->RenderIfChanged());
    // The renderer was made at 540 x 960 and takes on the new size when it next draws.
    EXPECT_EQ(renderer->Width(), 270);
    EXPECT_EQ(renderer->Height(), 480);
    EXPECT_PIXEL(*renderer, 135 + 20, 240, (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL(*renderer, 135 + 30, 240, kBackPx) << "the mask is 50 pixels wide now";
    EXPECT_PIXEL(*renderer, 265, 475, kBackPx);
}

}  // namespace
