// The canvas scaler's "expand" factor and the root canvas it drives.
#include <gtest/gtest.h>

#include "CanvasTestUtil.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Display.h"
#include "support/TestEnv.h"

using engine::Vec2;

namespace {

struct ScaleCase {
    int width, height;
    float factor;
    Vec2 canvasSize;  // in canvas units
};

TEST(CanvasScaler, ExpandFitsTheReferenceInEveryWindow) {
    const ScaleCase cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},      // the reference itself
        {540, 960, 0.5f, {1080, 1920}},        // same aspect, half size
        {1080, 2400, 1.0f, {1080, 2400}},      // taller phone: more height
        {1440, 1920, 1.0f, {1440, 1920}},      // tablet: more width
        {1920, 1080, 0.5625f, {3413.333f, 1920}},  // landscape window
        {1000, 1000, 0.5208333f, {1920, 1920}},
    };
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    // A marker pinned to the top-right corner of the canvas.
    engine::RectTransform* corner = engine::UIFactory::CreateObject("Corner", canvas->rectTransform());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 100});
    for (const auto& c : cases) {
        engine::Display::SetSize(c.width, c.height);
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(engine::CanvasScaler::ScaleFactorFor(Vec2(c.width, c.height)), c.factor, 1e-5f) << at;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f) << at;
        const Vec2 size = canvas->rectTransform()->size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f) << at;
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f) << at;
        // The reference area always fits.
        EXPECT_GE(size.x + 0.01f, 1080.0f) << at;
        EXPECT_GE(size.y + 0.01f, 1920.0f) << at;
        // The canvas covers the window exactly: its corners are the window's, in screen pixels.
        auto screen = canvas->rectTransform()->GetScreenCorners();
        EXPECT_NEAR(screen[0].x, 0, 0.01f) << at;
        EXPECT_NEAR(screen[0].y, c.height, 0.01f) << at;  // lower-left is at the bottom
        EXPECT_NEAR(screen[2].x, c.width, 0.01f) << at;
        EXPECT_NEAR(screen[2].y, 0, 0.01f) << at;
        // 100 canvas units are 100 x factor pixels, at the window's top-right.
        auto marker = corner->GetScreenCorners();
        EXPECT_NEAR(marker[2].x, c.width, 0.01f) << at;
        EXPECT_NEAR(marker[2].y, 0, 0.01f) << at;
        EXPECT_NEAR(marker[2].x - marker[1].x, 100 * c.factor, 0.01f) << at;
    }
}

TEST(CanvasScaler, ReferenceChangesApplyAndBadOnesAreRefused) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    engine::Display::SetSize(720, 1280);
    EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080.0f, 1e-5f);
    scaler->SetReferenceResolution({720, 1280});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->rectTransform()->size().x, 720.0f);
    scaler->SetReferenceResolution({0, 1280});
    scaler->SetReferenceResolution({-5, -5});
    EXPECT_EQ(scaler->referenceResolution(), (Vec2{720, 1280}));
    // Without a scaler the canvas is in pixels.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->rectTransform()->size().y, 1280.0f);
}

TEST(CanvasScaler, ARootCanvasCoversTheScreenWhateverHoldsIt) {
    // A template's root object with a rectangle of its own, holding the canvas.
    engine::RectTransform* holder = engine::UIFactory::CreateObject("Manager");
    holder->SetAnchoredPosition({300, 200});
    holder->SetLocalScale({3, 3});
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", 0, &holder->GetObject());
    engine::Display::SetSize(540, 960);
    auto screen = canvas->rectTransform()->GetScreenCorners();
    EXPECT_NEAR(screen[0].x, 0, 0.01f);
    EXPECT_NEAR(screen[0].y, 960, 0.01f);
    EXPECT_NEAR(screen[2].x, 540, 0.01f);
    EXPECT_NEAR(screen[2].y, 0, 0.01f);
    EXPECT_EQ(canvas->rectTransform()->ParentRect(), nullptr);
}

}  // namespace
