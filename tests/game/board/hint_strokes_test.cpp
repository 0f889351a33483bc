// The pointing hand and the two hint strokes on a headless board: the hand's
// delayed fade-in and frames, the idle hint's scrolling texture kept inside
// its bar and its hand loop (with pause and an upside-down board), and the
// tutorial stroke's drawing sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BoardTestSupport.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/core/Weak.h"
#include "game/TemplateValues.h"
#include "game/board/HandAnim.h"
#include "game/board/HintMarkerLine.h"
#include "game/board/HintMarkerLineTutor.h"
#include "game/board/MarkerLineTemplates.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using engine::Vec2;
using lmtest::FrameDriver;
using Quillon::HandAnim;
using Quillon::HintMarkerLine;
using Quillon::HintMarkerLineTutor;
using Quillon::MarkerLineTemplates;

void ExpectNear(Vec2 got, Vec2 want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

HandAnim* NewHand(lmtest::TestBoard& board) {
    return engine::templates::TemplateRegistry::Instantiate<HandAnim>(HandAnim::kTemplateName,
                                                                      &board.cells->GetObject(), false);
}

TEST(HandAnim, ShowsHalfASecondLaterFromAlphaZeroAndPlaysItsFrames) {
    lmtest::TestBoard board;
    HandAnim* hand = NewHand(board);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Alpha(), 0.0f);
    EXPECT_EQ(hand->GetImage()->color().WithAlpha(1), engine::Color::White());
    hand->Hide(false);  // invisible: nothing happens
    EXPECT_EQ(hand->Alpha(), 0.0f);

    const Vec2 target = board.Cell(2, 2)->RectTransform()->position();
    hand->Show(true, target);
    FrameDriver::RunFor(0.45);
    EXPECT_EQ(hand->Alpha(), 0.0f);
    EXPECT_NE(hand->RectTransform()->position(), target);
    FrameDriver::RunFor(0.1);
    ExpectNear(hand->RectTransform()->position(), target, 1e-3f);
    EXPECT_GT(hand->Alpha(), 0.0f);
    FrameDriver::RunFor(0.1);
    EXPECT_FLOAT_EQ(hand->Alpha(), 1.0f);
    // Two frames of 0.25 s each, then 1.5 s on the last before the next pass.
    EXPECT_EQ(hand->FrameIndex(), 0);
    FrameDriver::RunFor(0.15);
    EXPECT_EQ(hand->FrameIndex(), 1);
    FrameDriver::RunFor(1.0);  // 1.8 s
    EXPECT_EQ(hand->FrameIndex(), 1);
    FrameDriver::RunFor(0.6);  // 2.4 s
    EXPECT_EQ(hand->FrameIndex(), 1);
    FrameDriver::RunFor(0.2);  // the next pass began at 2.5 s
    EXPECT_EQ(hand->FrameIndex(), 0);

    // Shown again: from alpha 0 once more.
    hand->Show(false, target);
    EXPECT_EQ(hand->Alpha(), 0.0f);
    FrameDriver::RunFor(0.7);
    EXPECT_FLOAT_EQ(hand->Alpha(), 1.0f);
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(hand->FrameIndex(), 1);  // one pass only

    hand->SetHideTime(0.3f);
    hand->Hide(false);
    FrameDriver::RunFor(0.15);
    EXPECT_GT(hand->Alpha(), 0.2f);
    EXPECT_LT(hand->Alpha(), 0.8f);
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(hand->Alpha(), 0.0f);

    hand->Show(true, target);
    FrameDriver::RunFor(0.7);
    hand->Hide(true);
    EXPECT_EQ(hand->Alpha(), 0.0f);
    FrameDriver::RunFor(3.0);
    EXPECT_EQ(hand->Alpha(), 0.0f);
}

class HintOnBoard : public ::testing::Test {
protected:
    lmtest::TestBoard board;

    // The idle hint on NICE: column 5 from row 0 down to row 3.
    HintMarkerLine* NiceHint() {
        return board.Stroke<HintMarkerLine>(MarkerLineTemplates::kHintTemplate, 0, 0, 5, 3, 5);
    }
};

TEST_F(HintOnBoard, FadesInAndScrollsItsTextureInsideTheBar) {
    HintMarkerLine* hint = NiceHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Group()->alpha(), 0.0f);
    FrameDriver::RunFor(0.52);
    EXPECT_FLOAT_EQ(hint->Group()->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(hint->TextureImage()->pixelsPerUnitMultiplier(), 128.0f / board.Width());
    EXPECT_FLOAT_EQ(hint->MaskImage()->pixelsPerUnitMultiplier(), 128.0f / board.Width());

    const float length = hint->LineRect()->sizeDelta().x;
    float last = hint->OffsetX();
    bool wrapped = false;
    for (int frame = 0; frame < 1900; ++frame) {
        FrameDriver::Step();
        const float now = hint->OffsetX();
        ASSERT_LE(now, 0.0f);
        ASSERT_GE(now, -1024.0f);
        if (now < last) {
            wrapped = true;
            EXPECT_NEAR(now - last, 35.0f / 60 - 1024, 1e-2);
        } else {
            EXPECT_NEAR(now - last, 35.0f / 60, 1e-3);
        }
        last = now;
        EXPECT_FLOAT_EQ(hint->TextureImage()->rectTransform()->anchoredPosition().x, now);
        // Every glow shows only the part of it that lies on the bar.
        for (auto* glow : hint->TextureImage()->GetObject().Children()) {
            auto* image = glow->GetComponent<engine::Image>();
            const float half = glow->GetComponent<engine::RectTransform>()->sizeDelta().x / 2;
            const float centre = now + glow->GetComponent<engine::RectTransform>()->anchoredPosition().x;
            const float shown = image->fillAmount() * 2 * half;
            const float from = image->fillOrigin() == 1 ? centre + half - shown : centre - half;
            if (shown <= 0) continue;
            ASSERT_GE(from, -1e-2f) << frame;
            ASSERT_LE(from + shown, length + 1e-2f) << frame;
        }
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(HintOnBoard, TheHandTravelsFromTheFirstLetterToTheLastAndAgain) {
    HintMarkerLine* hint = NiceHint();
    HandAnim* hand = hint->Hand();
    ASSERT_NE(hand, nullptr);
    hint->ShowLine(board.Cell(3, 5)->RectTransform(), board.cells);
    EXPECT_EQ(hand->GetObject().Parent(), &board.cells->GetObject());
    EXPECT_FLOAT_EQ(hand->HideTime(), 0.3f);
    const Vec2 start = hint->RectTransform()->localPosition();
    const Vec2 end = board.Cell(3, 5)->RectTransform()->localPosition();
    ExpectNear(hand->RectTransform()->localPosition(), start, 1e-2f);

    FrameDriver::RunFor(1.55);  // shown at the stroke, fading in
    EXPECT_GT(hand->Alpha(), 0.0f);
    FrameDriver::RunFor(1.05);  // half the glide (it starts 2 s after ShowLine)
    const Vec2 half = hand->RectTransform()->localPosition();
    ExpectNear(half, start + (end - start) * 0.5f, 0.05f * std::fabs(end.y - start.y));

    hint->PauseAnim(true);
    FrameDriver::RunFor(1.0);
    ExpectNear(hand->RectTransform()->localPosition(), half, 1e-3f);
    hint->PauseAnim(false);
    FrameDriver::RunFor(0.65);
    ExpectNear(hand->RectTransform()->localPosition(), end, 1e-2f);
    FrameDriver::RunFor(0.1 + 0.35);  // the pause at the end, then the 0.3 s hide
    EXPECT_EQ(hand->Alpha(), 0.0f);
    FrameDriver::RunFor(1.5);  // the next round begins at the first letter
    ExpectNear(hand->RectTransform()->localPosition(), start, 1e-2f);
    FrameDriver::RunFor(0.6);
    EXPECT_GT(hand->Alpha(), 0.0f);

    // The hand goes with its stroke.
    engine::Weak<HandAnim> weak(hand);
    engine::Object::Destroy(&hint->GetObject());
    FrameDriver::Step();
    EXPECT_FALSE(weak.Alive());
}

TEST_F(HintOnBoard, OnAnUpsideDownBoardTheStrokeAndTheHandTurn) {
    board.cells->SetRotationZ(-180);
    HintMarkerLine* hint = NiceHint();
    hint->ShowLine(board.Cell(3, 5)->RectTransform(), board.cells);
    EXPECT_FLOAT_EQ(hint->RectTransform()->localEulerAngles().z, 180);
    EXPECT_FLOAT_EQ(hint->Hand()->RectTransform()->localEulerAngles().z, 180);
    hint->SetHandAngle(-30);
    EXPECT_FLOAT_EQ(hint->Hand()->RectTransform()->localEulerAngles().z, -30);
}

TEST_F(HintOnBoard, TheTutorialStrokeDrawsRetractsAndDrawsBack) {
    // DAY: (2, 3) to (4, 1), three letters: D = 0.6 s.
    auto* tutor = board.Stroke<HintMarkerLineTutor>(MarkerLineTemplates::kTutorTemplate, 0, 2, 3, 4, 1);
    ASSERT_NE(tutor, nullptr);
    const float w = board.Width(), h = w / 2;
    const Vec2 full = tutor->LineRect()->sizeDelta();
    const Vec2 anchored = tutor->LineRect()->anchoredPosition();
    const Vec2 endWorld = board.Cell(4, 1)->RectTransform()->position();
    tutor->ShowLine(board.Cell(4, 1)->RectTransform(), board.cells, 3, 2, false);
    const auto gradients = Client::TemplateValues(MarkerLineTemplates::kAssetName).Child("tutor").GetColorPairs("gradients");
    ASSERT_EQ(gradients.size(), 12u);
    EXPECT_EQ(tutor->Gradient()->from(), gradients[2].first);
    EXPECT_EQ(tutor->GetColorIndex(), 2);
    EXPECT_EQ(tutor->SizeFull(), full);
    EXPECT_EQ(tutor->LineRect()->sizeDelta(), (Vec2{h, h}));

    // Frames of 1/60 s: the sequence plays from the frame after ShowLine.
    FrameDriver::Steps(42);  // 0.7 s: drawn to the last letter with the hand
    ExpectNear(tutor->LineRect()->sizeDelta(), full, 0.5f);
    ExpectNear(tutor->NewHand()->position(), endWorld, 1.0f);
    EXPECT_FLOAT_EQ(tutor->NewHandGroup()->alpha(), 1.0f);
    engine::RectTransform* bar = tutor->LineRect();
    const Vec2 farEnd = bar->TransformPoint({bar->rect().xMax(), 0});
    FrameDriver::Steps(18);  // 1.0 s: retracted onto the last letter, faded out
    EXPECT_EQ(bar->pivot().x, 1.0f);
    ExpectNear(bar->sizeDelta(), {w, w}, 0.5f);
    ExpectNear(bar->TransformPoint({0, 0}), farEnd, 0.5f);  // the far end stayed in place
    EXPECT_EQ(tutor->Group()->alpha(), 0.0f);
    FrameDriver::Steps(48);  // 1.8 s: back, and drawn again towards the first letter
    ExpectNear(bar->sizeDelta(), full, 0.5f);
    EXPECT_FLOAT_EQ(tutor->Group()->alpha(), 1.0f);
    ExpectNear(tutor->NewHand()->localPosition(), {0, 0}, 1.0f);
    FrameDriver::Steps(12);  // 2.0 s: retracted to the first letter, everything faded
    EXPECT_EQ(bar->pivot().x, 0.0f);
    EXPECT_EQ(bar->anchoredPosition(), anchored);
    ExpectNear(bar->sizeDelta(), {w, w}, 0.5f);
    EXPECT_EQ(tutor->Group()->alpha(), 0.0f);
    EXPECT_EQ(tutor->NewHandGroup()->alpha(), 0.0f);
    FrameDriver::RunFor(1.0);  // not looped: it stays so
    ExpectNear(bar->sizeDelta(), {w, w}, 0.5f);

    // Looped (pointed at the word again, as the engine does before showing it), it draws again.
    tutor->SetEndPoint(endWorld);
    tutor->ShowLine(board.Cell(4, 1)->RectTransform(), board.cells, 3, 0, true);
    FrameDriver::Steps(120 + 24);  // a whole round and 0.4 s
    EXPECT_GT(bar->sizeDelta().x, w + 1);
    EXPECT_LT(bar->sizeDelta().x, full.x - 1);
}

}  // namespace
