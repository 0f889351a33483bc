// Drawing only what changed: after each change a renderer that draws the
// changed rectangles shows exactly what one drawing the whole frame shows,
// and a small change draws a small part of the screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/BoardBenchScene.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/RawImage.h"
#include "engine/canvas/graphics/RectMask2D.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/io/AppFolders.h"
#include "engine/media/ShapeSkeleton.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

using engine::Object;
using engine::render::Renderer;

namespace {

constexpr int kW = 540, kH = 960;
// 518400 pixels, the whole that each maxShare is taken from: 0.02 allows 10368 of them.
constexpr std::int64_t kScreen = static_cast<std::int64_t>(kW) * kH;

// EXPECT_NE notes a missing path as a failure but doesn't stop the test, so null can come back to
// the caller.
Object* Find(const std::string& path) {
    Object* o = engine::SceneManager::FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}
// Hands on the null of Find instead of using it; the failure has then been noted with its path.
template <typename T>
T* Get(const std::string& path) {
    Object* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

// One change to the scene, run by Play between two draws. The text in what names the step in
// failure messages.
struct Step {
    const char* what;
    std::function<void()> change;
    // At most this share of the screen is drawn again (1: no bound).
    double maxShare;
};

// The partly drawing renderer against a whole frame after every step: the
// same pixels, every one of them.
void Play(const char* scene, const std::vector<Step>& steps) {
    Renderer::InstallServices();
    engine::render::DemoScene::Register();
    bench::BoardBenchScene::Register();
    // Both renderers draw the same scene. This one goes only through RenderIfChanged, the other
    // only through RenderFrame, so the second never relies on what it drew before.
    auto partial = Renderer::CreateHeadless(kW, kH);
    auto whole = Renderer::CreateHeadless(kW, kH);
    ASSERT_TRUE(partial && whole);
    engine::SceneManager::Load(scene);
    lmtest::RunFrames(1);
    // The whole first draw gives the partial renderer a complete picture, which the later partial
    // draws build on.
    ASSERT_TRUE(partial->RenderIfChanged());
    EXPECT_EQ(partial->LastDrawnPixels(), kScreen) << "the first draw is whole";
    for (const Step& s : steps) {
        // Changes add up: each step starts from the scene as the one before left it, so moving or
        // dropping a step alters what the later ones test.
        s.change();
        lmtest::RunFrames(1);
        // A failed ASSERT leaves Play only, not the test that called it, so code after the call to
        // Play still runs.
        ASSERT_TRUE(partial->RenderIfChanged()) << s.what;
        EXPECT_LE(static_cast<double>(partial->LastDrawnPixels()), s.maxShare * static_cast<double>(kScreen))
            << s.what;
        whole->RenderFrame();
        // The scan goes row by row. The counter is raised only for a differing pixel, and its old
        // value 0 marks the first one, whose place is kept for the message.
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!(partial->PixelAt(x, y) == whole->PixelAt(x, y)) && differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differ, 0) << s.what << ": first at " << firstX << "," << firstY;
    }
    // A frame with no change before it must draw nothing, which shows that the last step left no
    // change pending.
    lmtest::RunFrames(1);
    EXPECT_FALSE(partial->RenderIfChanged()) << "nothing changed after the last step";
}

TEST(PartialRedraw, BoardScreenChanges) {
    using engine::Vec2;
    const std::string board = "Canvas/Board/";
    // The lambdas hold board by reference, which is fine because Play runs them all before this
    // test returns. The order counts: the hidden cell is shown again, and the highlighter is
    // already turned when it goes under the cells.
    const std::vector<Step> steps = {
        {"a letter changes", [&] { Get<engine::Text>(board + "Cell_4_4/Letter")->SetText("Q"); }, 0.02},
        {"the highlighter slides by part of a pixel",
         [&] { Get<engine::RectTransform>(board + "Highlighter")->SetAnchoredPosition({-199.3f, 450}); }, 0.08},
        {"the highlighter slides a row down",
         [&] { Get<engine::RectTransform>(board + "Highlighter")->SetAnchoredPosition({-150, 350}); }, 0.15},
        {"a cell turns another colour", [&] { Get<engine::Image>(board + "Cell_7_2")->SetColor({1, 0.8f, 0.2f, 1}); },
         0.02},
        {"a cell hides", [&] { Find(board + "Cell_9_9")->SetActive(false); }, 0.02},
        {"it shows again", [&] { Find(board + "Cell_9_9")->SetActive(true); }, 0.02},
        {"the highlighter turns (drawn as a mesh)",
         [&] { Get<engine::RectTransform>(board + "Highlighter")->SetRotationZ(35); }, 0.25},
        {"the highlighter goes under the cells", [&] { Find(board + "Highlighter")->SetSiblingIndex(0); }, 0.25},
        {"the words panel fades",
         [&] { Find("Canvas/Words")->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f); }, 0.2},
        {"a word gets a gradient (its glyphs on triangles)",
         [&] {
             // The effect is added to a text that has been drawn plainly before, so the same
             // glyphs change from one way of drawing to another.
             auto* g = Find("Canvas/Words/Word_4")->AddComponent<engine::GradientEffect>();
             g->SetColors({1, 0, 0, 1}, {0, 0, 1, 1});
         },
         0.05},
        {"a mask cuts the board",
         [&] {
             // Mask and new size come in one step. Much of the screen may change here, so the
             // share is 1.0 and only the pixels are compared.
             Find("Canvas/Board")->AddComponent<engine::RectMask2D>();
             Get<engine::RectTransform>("Canvas/Board")->SetSizeDelta({700, 900});
         },
         1.0},
        {"the coins fill half way (a clipped mesh)",
         [&] {
             // Turns an image that was drawn whole into a radial fill at one half, while the mask
             // from the step before is still on the board.
             auto* img = Get<engine::Image>("Canvas/TopBar/Coins");
             img->SetType(engine::ImageType::Filled);
             img->SetFillMethod(engine::FillMethod::Radial360);
             img->SetFillAmount(0.5f);
         },
         0.05},
        {"the coin count changes", [&] { Get<engine::Text>("Canvas/TopBar/Coins/Amount")->SetText("1300"); }, 0.02},
    };
    Play(bench::BoardBenchScene::kName, steps);
}

TEST(PartialRedraw, DemoScreenChanges) {
    // These lambdas capture nothing, since Find and Get are free functions and the paths are
    // written out in full.
    const std::vector<Step> steps = {
        {"the counter changes", [] { Get<engine::Text>("Canvas/Counter")->SetText("Taps: 12"); }, 0.03},
        {"the toast shows", [] { Find("Canvas/Toast")->SetActive(true); }, 0.06},
        {"the toast hides", [] { Find("Canvas/Toast")->SetActive(false); }, 0.06},
        {"the stroke turns further", [] { Get<engine::RectTransform>("Canvas/Stroke")->SetRotationZ(28); }, 0.2},
        {"an icon fades", [] { Get<engine::Image>("Canvas/Icons/Gift/Icon")->SetAlpha(0.3f); }, 0.02},
        {"the greeting wraps",
         [] {
             // Wrapping and text change in the same step. The new text mixes Latin, Cyrillic and
             // Devanagari letters, so more than one script is drawn again at once.
             auto* t = Get<engine::Text>("Canvas/Panel/Greeting");
             t->SetWrapping(true);
             t->SetText("Hello again, \u041F\u0440\u0438\u0432\u0435\u0442, \u0928\u092E\u0938\u094D\u0924\u0947!");
         },
         0.15},
    };
    Play(engine::render::DemoScene::kName, steps);
}

// The shipped puppy over a card.
constexpr const char* kSkeletonScene = "SkeletonRedraw";
// Shared between BuildSkeletonScene, which fills it when the scene loads, and the steps below,
// which set animations on it. It is null until Play has loaded the scene.
std::shared_ptr<engine::media::ShapeSkeleton> g_skeleton;

// ASSERT_NE may stand here because the function returns void. On a failed load it returns before a
// canvas is made, so the paths used by the steps won't be found.
void BuildSkeletonScene(engine::Scene&) {
    g_skeleton = engine::media::ShapeSkeleton::Load("Skeletons/Puppy");
    ASSERT_NE(g_skeleton, nullptr);
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* card = engine::UIFactory::CreateObject("Card", canvas->rectTransform());
    card->SetSizeDelta({800, 600});
    card->GetObject().AddComponent<engine::Image>()->SetSprite("Panels/Card");
    // Pet is a child of Card, which gives the path Canvas/Card/Pet used by the steps.
    engine::RectTransform* pet = engine::UIFactory::CreateObject("Pet", card);
    pet->SetSizeDelta({400, 400});
    // The graphic gets the same skeleton that g_skeleton points to, so an animation set there
    // shows on the screen.
    pet->GetObject().AddComponent<engine::media::SkeletonGraphic>(g_skeleton);
}

TEST(PartialRedraw, SkeletonPoseChanges) {
    // The scene has to be registered before Play, which registers only the demo and board scenes
    // and loads this one by name.
    engine::SceneManager::Register(kSkeletonScene, BuildSkeletonScene);
    const std::vector<Step> steps = {
        {"the puppy starts being happy",
         [] {
             // Time runs on for 0.2 seconds so that the pose is well into the animation when Play
             // draws it.
             g_skeleton->SetAnimation(0, "happy", true);
             lmtest::FrameDriver::RunFor(0.2);
         },
         0.15},
        {"the next frame of it", [] { lmtest::FrameDriver::RunFor(0.15); }, 0.15},
        {"the puppy turns with its rectangle",
         [] { Get<engine::RectTransform>("Canvas/Card/Pet")->SetRotationZ(30); }, 0.25},
        {"the puppy hides", [] { Find("Canvas/Card/Pet")->SetActive(false); }, 0.25},
    };
    Play(kSkeletonScene, steps);
    // Drops the test's own share of the skeleton, which would otherwise live on in the global
    // until the program ends.
    g_skeleton.reset();
}

// Raw images draw their picture, and the pictures are kept (bounded like the
// other textures) until they are needed no more.
TEST(PartialRedraw, RawImagesDrawTheirPictures) {
    lmtest::TempDir assets;
    // The picture goes in a Resources folder under the asset root and is later asked for as Pair,
    // without folder or ending.
    std::filesystem::create_directories(assets / "Resources");
    // A 64 x 32 picture: its left half red, its right half blue.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pic, nullptr);
    SDL_Rect half{0, 0, 32, 32};
    SDL_FillRect(pic, &half, 0xFFFF0000u);
    // The same 32 x 32 rectangle is moved to x 32, so the two fills meet in the middle and cover
    // the picture.
    half.x = 32;
    SDL_FillRect(pic, &half, 0xFF0000FFu);
    ASSERT_EQ(IMG_SavePNG(pic, (assets / "Resources/Pair.png").c_str()), 0);
    SDL_FreeSurface(pic);
    // Only the asset folder changes; the data folder is passed back as it was. The last line of
    // the test points the assets to the source tree again.
    ASSERT_TRUE(engine::AppFolders::Configure(engine::AppFolders::PersistentDataPath(), assets.Path()));

    Renderer::InstallServices();
    auto partial = Renderer::CreateHeadless(kW, kH);
    auto whole = Renderer::CreateHeadless(kW, kH);
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    engine::RectTransform* rt = engine::UIFactory::CreateObject("Pair", canvas->rectTransform());
    // At half a pixel per unit this is 200 x 100 pixels around the centre, x 170 to 370. The
    // points 50 pixels left and right of the centre lie in the middle of the red and the blue
    // half.
    rt->SetSizeDelta({400, 200});
    auto* raw = rt->GetObject().AddComponent<engine::RawImage>();
    raw->SetTexture("Pair");
    lmtest::RunFrames(1);
    ASSERT_TRUE(partial->RenderIfChanged());
    EXPECT_EQ(partial->PixelAt(kW / 2 - 50, kH / 2), (engine::render::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(partial->PixelAt(kW / 2 + 50, kH / 2), (engine::render::Pixel{0, 0, 255, 255}));

    // 100 right and 300 up in canvas units are 50 and 150 pixels, so the middle of the blue half
    // moves from 320,480 to 370,330.
    rt->SetAnchoredPosition({100, 300});
    lmtest::RunFrames(1);
    ASSERT_TRUE(partial->RenderIfChanged());
    whole->RenderFrame();
    // Every third pixel both ways is compared, and ASSERT stops at the first difference instead of
    // reporting thousands.
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; x += 3) ASSERT_EQ(partial->PixelAt(x, y), whole->PixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(partial->PixelAt(kW / 2 + 50 + 50, kH / 2 - 150), (engine::render::Pixel{0, 0, 255, 255}));

    // The same point that was blue must turn white, so the old picture may not stay on the screen.
    raw->SetTexture("NoSuchPicture");  // the plain rectangle, in the image's colour
    lmtest::RunFrames(1);
    ASSERT_TRUE(partial->RenderIfChanged());
    EXPECT_EQ(partial->PixelAt(kW / 2 + 50, kH / 2 - 150), (engine::render::Pixel{255, 255, 255, 255}));
    // This canvas was made directly and not by loading a scene, so the test removes it itself.
    engine::Object::DestroyImmediate(&canvas->GetObject());
    // The folders are shared by the whole process. Without this, later tests would look for assets
    // in a temporary folder.
    ASSERT_TRUE(engine::AppFolders::Configure(engine::AppFolders::PersistentDataPath(), lmtest::SourceDir() + "/assets"));
}

}  // namespace
