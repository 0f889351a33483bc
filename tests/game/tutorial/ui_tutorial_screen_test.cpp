// The first-run tutorial screen over the real window manager and the play
// engine: what each step shows, the waits between steps, the skip and the
// end window, the once-only analytics names, the saved snapshot of a real
// level, the test controls and the game manager's start routine.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "data/DM.h"
#include "data/order/OrderTask.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/di/Scope.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/GameManager.h"
#include "game/board/HintMarkerLineTutor.h"
#include "game/play/Game.h"
#include "game/tutorial/PaginationView.h"
#include "game/tutorial/TutorialMessage.h"
#include "game/tutorial/UiTutorialHintDrawer.h"
#include "game/tutorial/UITutorialScreen.h"
#include "game/windows/EndLevelWindowTutor.h"
#include "runtime/CoroutineManager.h"
#include "runtime/extensions/StringExtensions.h"
#include "support/FrameDriver.h"
#include "support/GameWindowsHarness.h"
#include "support/TestEnv.h"
#include "ui/tabbar/PaginationItem.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Client::AppData;
using Client::EndLevelWindowTutor;
using Client::Scripts::UI::UI::Screens::UITutorialScreen;
using lmtest::FrameDriver;

// Plays the tutorial through pointer input, button presses and stepped frames, then reads the
// outcome from the game, the window manager and the recorded events. SetUp builds a harness for a
// new player; Open shows the screen and waits for its board. Open, or the test itself, must set
// screen and game before the drag and text helpers are used, and again after a test has rebuilt
// the harness. Waits are mostly measured with the screen's own time constants plus a small margin.
constexpr float kBlink = 0.05f;

class TutorialScreen : public ::testing::Test {
protected:
    // Some tests call this again by hand to start over with a new player; they reset the harness
    // first, so that the old one is gone before the stored values are wiped.
    void SetUp() override {
        // A new player: nothing stored by an earlier test of this process.
        engine::PlayerPrefs::DeleteAll();
        // Built after the wipe, so that nothing it reads at its start comes from an earlier test.
        h.emplace();
        FrameDriver::Steps(5);
        lm::DM::Initialize();
    }
    // Runs frames until the file tasks left equal the slot count again, so that file work begun by
    // one test does not reach into the next. Running out of time here does not fail the test.
    void TearDown() override {
        FrameDriver::RunUntil([] { return lm::DM::OrderTask()->TasksLeft(lm::OrderTaskProvider::Files) ==
                                          lm::OrderTask::SlotCount(lm::OrderTaskProvider::Files); },
                              2000, 0.001f);
    }
    // The screen initialised and shown; the board set up and the show over.
    void Open(bool fromSettings) {
        screen = h->Windows().GetWindow<UITutorialScreen>();
        ASSERT_NE(screen, nullptr);
        // Initialised before it is shown; the flag tells a replay from the settings apart from a
        // first run.
        screen->Initialize(fromSettings);
        h->Windows().ShowWindow(screen);
        game = screen->GetGame();
        ASSERT_TRUE(FrameDriver::RunUntil([&] { return game->IsLoadCompleted(); }, 60));
        FrameDriver::RunFor(0.5);
    }
    // A finger across the word's cells, first letter to last.
    void Drag(const std::string& word) {
        // Both end points are worked out before any frame runs, so the stroke keeps to the places
        // the cells had at its start.
        for (const auto& [w, cells] : game->WordsIndices()) {
            if (w != word) continue;
            const engine::Vec2 from = game->Cell(cells.front())->RectTransform()->ScreenCenter();
            const engine::Vec2 to = game->Cell(cells.back())->RectTransform()->ScreenCenter();
            // A frame follows each pointer event, so the press, the moves and the release are
            // handled one by one.
            engine::PointerInput::Down(from);
            FrameDriver::Step();
            // Eight equal parts: i = 4 is halfway and i = 8 lands exactly on the last cell.
            for (int i = 1; i <= 8; ++i) {
                engine::PointerInput::Move(from + (to - from) * (static_cast<float>(i) / 8));
                FrameDriver::Step();
            }
            engine::PointerInput::Up(to);
            FrameDriver::Step();
            return;
        }
        // Reached only when no entry has this word, since the loop returns after its drag.
        ADD_FAILURE() << word << " is not on the board";
    }
    bool Found(const std::string& word) const {
        const auto& found = game->InsertedWords();
        return std::any_of(found.begin(), found.end(), [&](const auto& p) { return p.first == word; });
    }
    std::string TitleText() const { return screen->GetObject().Find("Message/Title")->GetComponent<engine::Text>()->text(); }
    std::string MessageText() const {
        return screen->GetObject().Find("Message/Text")->GetComponent<engine::Text>()->text();
    }
    // Counts objects by name under the windows' canvas, because IsOpened cannot tell one end
    // window from two. Without a canvas the count is 0.
    int EndWindows() const {
        int n = 0;
        engine::Object* canvas = h->Windows().GetObject().Find("Canvas");
        if (!canvas) return 0;
        for (engine::Object* o : canvas->Children()) n += o->Name() == "EndLevelWindowTutor" ? 1 : 0;
        return n;
    }
    int Count(const std::string& event) const {
        // Held in a local so that begin and end belong to the same list.
        const auto events = h->Events();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Declared before the harness, so it is built earlier and destroyed later.
    lmtest::LogCapture log;
    // Optional, so that a test can drop the harness and build another within its own body.
    std::optional<lmtest::GameWindowsHarness> h;
    // Neither pointer is owned here; after a new harness is built both must be fetched again.
    UITutorialScreen* screen = nullptr;
    Quillon::Game* game = nullptr;
};

TEST_F(TutorialScreen, EachStepShowsItsCounterItsDotAndItsHintColour) {
    Open(false);
    struct Case {
        const char* counter;
        int dot;
        int colour;
    };
    // Step n shows the counter n + 1 of 4, the dot n and the hint colour n.
    const Case cases[] = {{"1/4", 0, 0}, {"2/4", 1, 1}, {"3/4", 2, 2}, {"4/4", 3, 3}};
    const char* words[] = {"HAVE", "NICE", "DAY", "FRIEND"};
    auto* dots = screen->Pagination();
    ASSERT_EQ(dots->Items().size(), 4u);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        const Case& c = cases[step];
        EXPECT_EQ(screen->CurrentStepNum(), step);
        EXPECT_EQ(TitleText(), lm::StringExtensions::Translate("tutorial_message_title") + " " + c.counter);
        EXPECT_EQ(MessageText(), lm::StringExtensions::Translate("tutorial_step_task_" + std::to_string(step)));
        for (int i = 0; i < 4; ++i) {
            auto* item = dots->Items()[static_cast<std::size_t>(i)];
            // Checked for each dot, so the dots of other steps must be off as well.
            EXPECT_EQ(item->GetObject().Find("On")->ActiveSelf(), i == c.dot) << "dot " << i;
        }
        EXPECT_EQ(dots->Items()[static_cast<std::size_t>(c.dot)]->dotActive->color(), dots->ColorOf(c.dot));
        if (step == 3) {
            EXPECT_EQ(game->TutorHintLine(), nullptr) << "the last word's hint waits";
            // Stops 0.2 s short of the wait, then goes 0.1 s past it: a hint drawn too early fails
            // the first check and one that does not come fails the last.
            FrameDriver::RunFor(UITutorialScreen::TimeShowLastWordHint - 0.2);
            EXPECT_EQ(game->TutorHintLine(), nullptr);
            FrameDriver::RunFor(0.3);
        }
        ASSERT_NE(game->TutorHintLine(), nullptr);
        EXPECT_EQ(game->TutorHintLine()->GetColorIndex(), c.colour);
        EXPECT_EQ(game->CurrentHintMarkerWord(), words[step]);

        Drag(words[step]);
        ASSERT_TRUE(Found(words[step]));
        EXPECT_EQ(MessageText(), lm::StringExtensions::Translate("tutorial_step_done_" + std::to_string(step)));
        EXPECT_EQ(game->TutorHintLine(), nullptr) << "a find removes the stroke";
        EXPECT_TRUE(screen->IsInputLocked());
        // The margin carries the clock just past the wait, so the next pass starts in the next
        // step.
        FrameDriver::RunFor(UITutorialScreen::TimeToNextStep + kBlink);
        // After the last word there is no next step, so nothing is asked of the lock.
        if (step < 3) {
            EXPECT_FALSE(screen->IsInputLocked());
        }
    }
    // The finish wait: 2 s after FRIEND, the end window.
    EXPECT_FALSE(h->Windows().IsOpened<EndLevelWindowTutor>());
    // The last pass already spent TimeToNextStep and kBlink, so this adds only the rest. With a
    // finish wait of 2 s the clock stands at 2.05 s after FRIEND.
    FrameDriver::RunFor(UITutorialScreen::TimeToFinish - UITutorialScreen::TimeToNextStep);
    EXPECT_TRUE(h->Windows().IsOpened<EndLevelWindowTutor>());
    // The end window counts as open at once, but the tutorial is only expected to be gone after
    // the windows have settled.
    lmtest::GameWindowsHarness::Settle();
    EXPECT_FALSE(h->Windows().IsOpened<UITutorialScreen>());
    // Other events may be sent too. Event names count steps from 1, while CurrentStepNum counts
    // from 0.
    EXPECT_THAT(h->Events(), ::testing::IsSupersetOf({"onboarding_tutorial_step1_end", "onboarding_tutorial_step4_end"}));
}

TEST_F(TutorialScreen, OnlyTheStepsWordIsFoundAndNothingWhileTheBoardWaits) {
    Open(false);
    Drag("NICE");
    EXPECT_FALSE(Found("NICE")) << "NICE before HAVE";
    EXPECT_EQ(screen->CurrentStepNum(), 0);
    Drag("HAVE");
    ASSERT_TRUE(Found("HAVE"));
    // Still inside the lock that follows a find; the further second below brings the total to 1.3
    // s, past its end.
    FrameDriver::RunFor(0.3);
    Drag("NICE");
    EXPECT_FALSE(Found("NICE")) << "the board is locked for a second";
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(screen->CurrentStepNum(), 1);
    Drag("NICE");
    EXPECT_TRUE(Found("NICE"));
}

TEST_F(TutorialScreen, FindingTheLastWordBeforeItsHintDrawsNoHint) {
    Open(false);
    for (const char* word : {"HAVE", "NICE", "DAY"}) {
        Drag(word);
        FrameDriver::RunFor(UITutorialScreen::TimeToNextStep + kBlink);
    }
    // Found a second before its hint was due; the finish wait is 2 s.
    FrameDriver::RunFor(UITutorialScreen::TimeShowLastWordHint - 1.0);
    Drag("FRIEND");
    ASSERT_TRUE(Found("FRIEND"));
    // Falls between two moments: the hint was due 1 s after the stop above, and the finish comes
    // at 2 s. The screen must still be open, or a missing hint would prove nothing.
    FrameDriver::RunFor(1.5);
    ASSERT_TRUE(h->Windows().IsOpened<UITutorialScreen>());
    EXPECT_EQ(game->TutorHintLine(), nullptr);
}

TEST_F(TutorialScreen, TheSkipOpensTheEndWindowOnlyOnAFirstRun) {
    struct Case {
        bool fromSettings;
        const char* event;
        bool endWindow;
    };
    for (const Case c : {Case{false, "onboarding_tutorial_skip", true}, Case{true, "tutorial_skip", false}}) {
        SCOPED_TRACE(c.event);
        // Each case needs its own new player, and the old harness has to go before SetUp wipes the
        // stored values.
        h.reset();
        SetUp();
        Open(c.fromSettings);
        lmtest::GameWindowsHarness::Press(screen, "Skip");
        lmtest::GameWindowsHarness::Settle();
        EXPECT_EQ(h->Windows().IsOpened<EndLevelWindowTutor>(), c.endWindow);
        EXPECT_FALSE(h->Windows().IsOpened<UITutorialScreen>());
        // A first run and a replay send different skip events, each once.
        EXPECT_EQ(Count(c.event), 1);
        EXPECT_TRUE(AppData::TutorialCompleted());
    }
}

TEST_F(TutorialScreen, ASkipDuringTheFinishWaitOpensOneEndWindowThatContinues) {
    Open(false);
    for (const char* word : {"HAVE", "NICE", "DAY"}) {
        Drag(word);
        FrameDriver::RunFor(UITutorialScreen::TimeToNextStep + kBlink);
    }
    Drag("FRIEND");
    // 0.1 s before the end of the 2 s finish wait, so the wait is still running when the skip is
    // pressed.
    FrameDriver::RunFor(1.9);
    lmtest::GameWindowsHarness::Press(screen, "Skip");
    EXPECT_EQ(screen->RunningWaits(), 0u) << "the skip stops the finish wait";
    lmtest::GameWindowsHarness::Settle();
    // Goes well past the time the finish was due; a wait that survived the skip would open a
    // second end window by now.
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(EndWindows(), 1);
    auto* end = dynamic_cast<EndLevelWindowTutor*>(h->Windows().TopWindow());
    ASSERT_NE(end, nullptr);
    auto* group = end->GetObject().Find("ContinueGroup")->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable()) << "the end window was initialised once";
}

TEST_F(TutorialScreen, AnyCloseOfTheScreenStopsItsWaits) {
    Open(false);
    Drag("HAVE");
    // The find has started one wait, the one for the next step.
    ASSERT_EQ(screen->RunningWaits(), 1u);
    h->Windows().CloseFast(screen);
    EXPECT_EQ(screen->RunningWaits(), 0u);
    FrameDriver::RunFor(1.5);
    // The find alone does not send this event; it belongs to the move to the next step, so a count
    // of 0 shows that the wait did not run on.
    EXPECT_EQ(Count("onboarding_tutorial_step1_end"), 0) << "no next step after the close";
}

TEST_F(TutorialScreen, TheFirstRunNamesAreSentOnceAndTheSettingsNamesEveryTime) {
    screen = h->Windows().GetWindow<UITutorialScreen>();
    EXPECT_FALSE(AppData::TutorialCompleted());
    // The screen is only initialised, not shown, since the start events and the stored flag do not
    // need the board.
    screen->Initialize(false);
    EXPECT_TRUE(AppData::TutorialCompleted()) << "stored at the start";
    screen->Initialize(false);
    for (int i = 0; i < 3; ++i) screen->Initialize(true);
    // Two first-run starts give one event, three starts from the settings give three.
    EXPECT_EQ(Count("onboarding_tutorial_start"), 1);
    EXPECT_EQ(Count("tutorial_start"), 3);
}

TEST_F(TutorialScreen, ASavedSnapshotOfTheSameSizeAndNumberIsNeitherShownNorTouched) {
    auto& manager = h->Scope().Resolve<Client::Managers::GameManager>();
    auto& appData = h->Scope().Resolve<AppData>();
    lm::ProgressManager::LevelProgress saved;
    // Matches the tutorial board in number and size, while its words and its angle differ from a
    // fresh board, so any use of the snapshot would show.
    saved.Number = AppData::ClassicGamesEnded();
    saved.SizeX = 6;
    saved.SizeY = 6;
    saved.InsertedWords = {{"HAVE", 0, 1}, {"NICE", 0, 2}};
    saved.CurrentAngle = -180;
    bool written = false;
    appData.SaveCurrentProgress(saved, [&](bool ok) { written = ok; });
    // The file is read only after the save has reported back, else the text to compare with might
    // not be there yet.
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return written; }, 6000, 0.001f));
    const std::string before = lmtest::ReadFile(appData.ProgressSaveFilePath());
    // The snapshot is now held by the manager as well as in the file, so both ways into the screen
    // are covered.
    manager.SetCurrentProgress(saved);

    Open(false);
    EXPECT_TRUE(game->InsertedWords().empty());
    EXPECT_EQ(game->CurrentAngle(), 0);
    Drag("HAVE");
    // Leaves time for a save set off by the find to reach the file, which must keep the same text.
    FrameDriver::RunFor(1.2);
    EXPECT_EQ(lmtest::ReadFile(appData.ProgressSaveFilePath()), before);
}

TEST_F(TutorialScreen, TheTestControlsStayWithinTheStepsAndCompleteAsAFind) {
    Open(false);
    // Already at the first step, so going back stays there.
    screen->OnClickTestPrev();
    EXPECT_EQ(screen->CurrentStepNum(), 0);
    screen->OnClickTestCompleteStep();
    EXPECT_EQ(MessageText(), lm::StringExtensions::Translate("tutorial_step_done_0"));
    EXPECT_TRUE(screen->IsInputLocked());
    FrameDriver::RunFor(UITutorialScreen::TimeToNextStep + kBlink);
    EXPECT_EQ(screen->CurrentStepNum(), 1);
    // From step 1 two clicks reach step 3; the other two must leave it there.
    for (int i = 0; i < 4; ++i) screen->OnClickTestNext();
    EXPECT_EQ(screen->CurrentStepNum(), 3);
    screen->OnClickTestPrev();
    EXPECT_EQ(screen->CurrentStepNum(), 2);
    // The hint control draws again, in the next colour.
    const int colour = screen->Drawer()->indexColor;
    // The click draws with the stored index and then moves it on by one, wrapping from 3 to 0,
    // which is why the index is read beforehand.
    screen->OnClickTestHint();
    ASSERT_NE(game->TutorHintLine(), nullptr);
    EXPECT_EQ(game->TutorHintLine()->GetColorIndex(), colour);
    EXPECT_EQ(screen->Drawer()->indexColor, (colour + 1) % 4);
    // The handlers were called directly; the panel itself stays hidden.
    EXPECT_FALSE(screen->GetObject().Find("DevControls")->ActiveSelf());
}

TEST_F(TutorialScreen, AReplayFromTheSettingsEndsInTheEndWindowWithoutALevel) {
    // Goes through the screen's own static Open instead of the fixture's, so the waits for the
    // board are repeated here.
    screen = UITutorialScreen::Open(h->Windows(), true);
    game = screen->GetGame();
    ASSERT_TRUE(FrameDriver::RunUntil([&] { return game->IsLoadCompleted(); }, 60));
    FrameDriver::RunFor(0.5);
    EXPECT_TRUE(screen->IsFromSettings());
    EXPECT_EQ(screen->_showSide, lm::Side::Left);
    for (const char* word : {"HAVE", "NICE", "DAY", "FRIEND"}) {
        Drag(word);
        FrameDriver::RunFor(UITutorialScreen::TimeToNextStep + kBlink);
    }
    // The loop has already used part of the finish wait, so a full one more is ample.
    FrameDriver::RunFor(UITutorialScreen::TimeToFinish);
    ASSERT_TRUE(h->Windows().IsOpened<EndLevelWindowTutor>());
    // The continue button is pressed only after the window has settled and its group takes input.
    lmtest::GameWindowsHarness::Settle();
    auto* end = dynamic_cast<EndLevelWindowTutor*>(h->Windows().TopWindow());
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->GetObject().Find("ContinueGroup")->GetComponent<engine::CanvasGroup>()->interactable());
    lmtest::GameWindowsHarness::Press(end, "ContinueGroup/Continue");
    lmtest::GameWindowsHarness::Settle();
    EXPECT_FALSE(h->Windows().IsOpenedAny()) << "no level after a replay";
    // A replay sends names without the onboarding prefix, and the last check shows that the
    // first-run name is not sent beside them.
    EXPECT_EQ(Count("tutorial_step4_end"), 1);
    EXPECT_EQ(Count("tutorial_end"), 1);
    EXPECT_EQ(Count("onboarding_tutorial_step4_end"), 0);
}

TEST_F(TutorialScreen, TheStartRoutineOpensTheTutorialOnlyForANewPlayer) {
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed);
        h.reset();
        SetUp();
        // Set after SetUp, which wipes the stored values, and before the routine starts.
        AppData::SetTutorialCompleted(completed);
        auto& manager = h->Scope().Resolve<Client::Managers::GameManager>();
        // Only started here; the frames below carry it on to the point where the window opens.
        lm::CoroutineManager::StartCoroutineStatic(manager.InitializeCoroutine());
        FrameDriver::Steps(3);
        EXPECT_EQ(h->Windows().IsOpened<UITutorialScreen>(), !completed);
        if (!completed) {
            auto* tutorial = h->Windows().GetWindow<UITutorialScreen>();
            EXPECT_FALSE(tutorial->IsFromSettings());
            EXPECT_EQ(tutorial->_animationType, lm::AnimationWindowType::alpha);
            EXPECT_EQ(tutorial->_showSide, lm::Side::Left);
            EXPECT_EQ(tutorial->_hideSide, lm::Side::Bottom);
        }
        // Lets an opening window finish before the next round drops the harness.
        lmtest::GameWindowsHarness::Settle();
    }
}

}  // namespace
