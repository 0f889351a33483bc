// The bones counter: its texts per level, the flight of a cell's bone into
// it with the roll from the old value to the new one, the fed icon after the
// bone that feeds the pet, a second flight completing the first, and the
// development test run.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/board/CellView.h"
#include "game/economy/BonesManager.h"
#include "game/pet/CounterBonesView.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"

namespace {

using Client::BonesManager;
using Client::CounterBonesView;
using lmtest::FrameDriver;
using engine::RectTransform;

// The flight and roll; the fed icon's part after it.
constexpr double kRoll = 0.5 + 0.2 + 0.5 + 0.4 + 0.1;
// The roll takes 1.7 seconds and the fed part 1.1, so a bone that feeds the pet ends after 2.8.
// The tests stop shortly before and after these moments.
constexpr double kFed = 0.4 + 0.2 + 0.2 + 0.3;

// Builds a counter and cells under one root canvas, with three bones needed to feed the pet. The
// harness is declared first, so it is set up before the constructor body creates the canvas.
class CounterTest : public ::testing::Test {
protected:
    CounterTest() : h(lmtest::FakeRemoteConfigService::Values{{"bones_for_feed", "3"}}) {
        canvas = engine::UIFactory::CreateRootCanvas("Canvas")->rectTransform();
        counter = engine::templates::TemplateRegistry::Instantiate<CounterBonesView>(CounterBonesView::kTemplateName,
                                                                                      canvas->object());
        counter->GetComponent<RectTransform>()->SetAnchoredPosition({300, 800});
    }
    // A cell with a bone on the board, away from the counter.
    Quillon::CellView* Cell(engine::Vec2 at) {
        auto* cell = engine::templates::TemplateRegistry::Instantiate<Quillon::CellView>(
            Quillon::CellView::kTemplateName, canvas->object());
        cell->RectTransform()->SetAnchoredPosition(at);
        cell->Init(0, U'A', 1.0f, true, {}, {}, {}, {});
        FrameDriver::Step();
        return cell;
    }
    engine::Object* Part(const char* path) const { return counter->GetObject().Find(path); }
    // The animation moves parts between the three anchors Up, Center and Down, so a part's path
    // changes as it runs. This looks under each anchor and names the one that holds the part now.
    std::string ParentOf(const char* name) const {
        for (const char* anchor : {"Up", "Center", "Down"})
            if (Part((std::string("Window/") + anchor + "/" + name).c_str())) return anchor;
        return "none";
    }
    // The part must be under one of the anchors, because the lookup is dereferenced without a
    // check.
    float Alpha(const char* name) const {
        const std::string path = "Window/" + ParentOf(name) + "/" + name;
        return Part(path.c_str())->GetComponent<engine::CanvasGroup>()->alpha();
    }
    // The position is relative to the current anchor, so zero means the part rests exactly on it.
    engine::Vec2 LocalPos(const char* name) const {
        const std::string path = "Window/" + ParentOf(name) + "/" + name;
        return Part(path.c_str())->GetComponent<RectTransform>()->localPosition();
    }
    // Starts the flight of the bone found after count bones; returns the cell.
    Quillon::CellView* Find(int count, int& done, engine::Vec2 at = {-300, -400}) {
        // The order matters: Initialize has to see the old count, so that the texts show it and
        // the next one, before AddBone raises it or resets it on feeding.
        BonesManager::SetBonesCount(count);
        counter->Initialize();
        Quillon::CellView* cell = Cell(at);
        BonesManager::AddBone();
        // The counter of calls is captured by reference and must outlive the flight.
        counter->PlayCounterAnim(cell, [&done] { ++done; });
        return cell;
    }
    lmtest::GameWindowsHarness h;
    RectTransform* canvas = nullptr;
    CounterBonesView* counter = nullptr;
};

TEST_F(CounterTest, InitializeShowsTheBonesNowAndAfterTheNextBone) {
    BonesManager::SetBonesCount(2);
    counter->Initialize();
    EXPECT_EQ(counter->TextValuePrev()->text(), "2/3");
    EXPECT_EQ(counter->TextValueNew()->text(), "3/3");
    EXPECT_EQ(ParentOf("TextPrev"), "Center");
    EXPECT_EQ(Alpha("TextPrev"), 1.0f);
    // The new text waits above the centre, transparent and enlarged, until the roll brings it
    // down.
    EXPECT_EQ(ParentOf("TextNew"), "Up");
    EXPECT_EQ(Alpha("TextNew"), 0.0f);
    EXPECT_FLOAT_EQ(Part("Window/Up/TextNew")->GetComponent<RectTransform>()->localScale().x, 1.2f);
    EXPECT_EQ(ParentOf("Feed"), "Up");
    EXPECT_EQ(Alpha("Feed"), 0.0f);

    // Setting a new value shifts the pair along: 3/3 moves to the old text and 7/9 takes its
    // place.
    counter->SetValueNew("7/9");
    EXPECT_EQ(counter->TextValuePrev()->text(), "3/3") << "the old text takes the new one's value";
    EXPECT_EQ(counter->TextValueNew()->text(), "7/9");
}

TEST_F(CounterTest, ABoneThatDoesNotFeedRollsTheCounterAndLeavesItShown) {
    int done = 0;
    BonesManager::SetBonesCount(0);
    counter->Initialize();
    Quillon::CellView* cell = Cell({-300, -400});
    RectTransform* icon = cell->GetBoneIconRect();
    // Measured before the flight starts, since PlayCounterAnim moves the icon under another
    // parent; its place and size on screen must not jump at that moment.
    const engine::Vec2 screenBefore = icon->ScreenCenter();
    const engine::Vec2 sizeBefore = icon->rect().size();
    BonesManager::AddBone();
    counter->PlayCounterAnim(cell, [&done] { ++done; });
    EXPECT_EQ(icon->GetObject().Parent(), Part("BoneTarget"));
    EXPECT_NEAR(icon->ScreenCenter().x, screenBefore.x, 0.5f) << "it starts where it was";
    EXPECT_NEAR(icon->ScreenCenter().y, screenBefore.y, 0.5f);
    EXPECT_NEAR(icon->rect().size().x, sizeBefore.x, 0.01f);
    // Just past the half second that the flight takes.
    FrameDriver::RunFor(0.55);
    const engine::Vec2 target = Part("BoneTarget")->GetComponent<RectTransform>()->ScreenCenter();
    EXPECT_NEAR(icon->ScreenCenter().x, target.x, 0.5f) << "it lands on the counter's bone";
    EXPECT_NEAR(icon->ScreenCenter().y, target.y, 0.5f);
    EXPECT_NEAR(icon->localScale().x, CounterBonesView::kFlightScale, 0.01f);
    // This stops at 1.6 seconds, 0.1 before the end of the roll, and the next run goes to 1.75.
    // The callback must come between the two.
    FrameDriver::RunFor(kRoll - 0.65);
    EXPECT_EQ(done, 0);
    FrameDriver::RunFor(0.15);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(counter->TextValueNew()->text(), "1/3");
    EXPECT_EQ(ParentOf("TextNew"), "Center");
    EXPECT_EQ(Alpha("TextNew"), 1.0f);
    EXPECT_NEAR(LocalPos("TextNew").y, 0.0f, 0.01f);
    EXPECT_EQ(ParentOf("TextPrev"), "Down");
    EXPECT_EQ(Alpha("TextPrev"), 0.0f);
    // The icon is back in its own cell and transparent, so the cell can be used again without a
    // bone showing.
    EXPECT_EQ(cell->GetBoneIconCanvasGroup()->alpha(), 0.0f);
    EXPECT_NEAR(icon->localPosition().x, 0.0f, 0.01f);
    // Waits longer than the fed part would take, to show that it does not follow here and that the
    // callback is not repeated.
    FrameDriver::RunFor(kFed + 0.5);
    EXPECT_TRUE(counter->GetObject().ActiveSelf());
    EXPECT_EQ(counter->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(CounterTest, TheBoneThatFeedsEndsAtTheFedIconFadedAndInactive) {
    int done = 0;
    // Two bones and one more make three, which feeds the pet. The stored count is back at 0 at
    // once, while the counter still rolls to 3/3.
    Find(2, done);
    ASSERT_EQ(BonesManager::BonesCount(), 0);
    FrameDriver::RunFor(kRoll + 0.05);
    EXPECT_EQ(counter->TextValueNew()->text(), "3/3");
    EXPECT_EQ(ParentOf("TextNew"), "Down") << "rolled away again";
    EXPECT_EQ(done, 0);
    // At 2.7 of 2.8 seconds the callback is still due; the next run passes the end. For a bone
    // that feeds, it comes after the fed icon and not after the roll.
    FrameDriver::RunFor(kFed - 0.15);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(counter->GetObject().ActiveSelf());
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(counter->GetObject().ActiveSelf());
    EXPECT_EQ(counter->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_EQ(ParentOf("Feed"), "Center");
    EXPECT_EQ(Alpha("Feed"), 1.0f);
    EXPECT_FLOAT_EQ(Part("Window/Center/Feed")->GetComponent<RectTransform>()->localScale().x, 1.0f);
    EXPECT_EQ(ParentOf("Bone"), "Down");
    EXPECT_EQ(Alpha("Bone"), 0.0f);
    EXPECT_EQ(Alpha("TextNew"), 0.0f);
}

TEST_F(CounterTest, ASecondFlightCompletesTheFirstAndDisposeCompletesTheSecond) {
    int first = 0, second = 0;
    Quillon::CellView* a = Find(0, first);
    FrameDriver::RunFor(0.3);
    // The second flight is started by hand because Find would reset the count and initialize the
    // counter again. The first bone is still in the air at this point.
    Quillon::CellView* b = Cell({200, -400});
    BonesManager::AddBone();
    counter->PlayCounterAnim(b, [&second] { ++second; });
    // The callback has run and the first icon is home and hidden before PlayCounterAnim returns;
    // no frame passes in between.
    EXPECT_EQ(first, 1) << "completed at once";
    EXPECT_EQ(a->GetBoneIconCanvasGroup()->alpha(), 0.0f);
    EXPECT_NEAR(a->GetBoneIconRect()->localPosition().x, 0.0f, 0.01f);
    EXPECT_EQ(second, 0);
    FrameDriver::RunFor(0.3);
    counter->Dispose();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(counter->IsAnimating());
    // Time runs on past the full length of a roll to show that completing a flight early leaves
    // nothing behind that would call back again.
    FrameDriver::RunFor(kRoll);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CounterTest, TheTestRunFliesTheBoneOfATestCellAndRemovesTheCell) {
    counter->UpdateTestRun();
    EXPECT_EQ(Part("TestCellParent")->Children().size(), 0u) << "nothing without the flag";
    counter->isTestRun = true;
    counter->UpdateTestRun();
    // The flag is cleared as the run starts, so one setting gives one run.
    EXPECT_FALSE(counter->isTestRun);
    // The test run shows a total of 5, not the 3 that the fixture configures.
    EXPECT_EQ(counter->TextValueNew()->text(), "1/5");
    EXPECT_EQ(Part("TestCellParent")->Children().size(), 1u);
    // The flight starts about a second after the test cell appears: not yet at 0.9 seconds, under
    // way at 1.1. By 3.1 seconds the roll is over and the cell has been removed.
    FrameDriver::RunFor(0.9);
    EXPECT_FALSE(counter->IsAnimating());
    FrameDriver::RunFor(0.2);
    EXPECT_TRUE(counter->IsAnimating());
    FrameDriver::RunFor(2.0);
    EXPECT_EQ(Part("TestCellParent")->Children().size(), 0u);
}

}  // namespace
