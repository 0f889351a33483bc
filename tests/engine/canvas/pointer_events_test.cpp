// Pointer sequences turned into events: taps, drags off and back, drags to
// another target, one click per press, press capture and the per-frame flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasTestUtil.h"
#include "engine/canvas/events/EventTrigger.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/widgets/Button.h"
#include "support/TestEnv.h"

using canvastest::MakeImage;
using canvastest::Recorder;
using canvastest::Screen;
using engine::PointerInput;
using Log = std::vector<std::string>;

namespace {

// A covers canvas x from -300 to -100 and B from 100 to 300, so there is a gap of 200 between them
// that hits nothing.
class PointerEvents : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        root = canvas->rectTransform();
        // Two targets side by side, far apart compared with the drag threshold.
        a = MakeImage("A", root, {-200, 0}, {200, 200})->rectTransform();
        b = MakeImage("B", root, {200, 0}, {200, 200})->rectTransform();
    }
    // PointerInput calls only queue input; the events are sent when a frame runs, so the log is
    // checked after this.
    static void Frame() { lmtest::RunFrames(1); }
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
    engine::RectTransform* a = nullptr;
    engine::RectTransform* b = nullptr;
    // The recorders hold a raw pointer to this log, so they must get no events once the fixture is
    // gone.
    Log log;
};

TEST_F(PointerEvents, TapGivesEnterDownUpClickAndLeaveGivesExit) {
    a->GetObject().AddComponent<Recorder>(&log, "A");
    PointerInput::Tap(a->ScreenCenter());
    EXPECT_TRUE(log.empty()) << "input waits for the frame";
    Frame();
    EXPECT_EQ(log, (Log{"A:Enter", "A:Down", "A:Up", "A:Click"}));
    // A tap leaves the pointer over A, which is why the exit comes only with the explicit Leave.
    log.clear();
    PointerInput::Leave();
    Frame();
    EXPECT_EQ(log, (Log{"A:Exit"}));
}

// All four inputs are queued before a single frame, so this also shows that they are handled one
// by one and the middle moves are not merged away.
TEST_F(PointerEvents, DragOffAndBackStillClicksOnce) {
    a->GetObject().AddComponent<Recorder>(&log, "A");
    b->GetObject().AddComponent<Recorder>(&log, "B");
    PointerInput::Down(a->ScreenCenter());
    PointerInput::Move(b->ScreenCenter());
    PointerInput::Move(a->ScreenCenter());
    PointerInput::Up(a->ScreenCenter());
    Frame();
    // The release is at the point of the last move, so it adds no further Drag. The click still
    // counts because press and release are both over A.
    EXPECT_EQ(log, (Log{"A:Enter", "A:Down",                            // press
                        "A:Exit", "B:Enter", "A:BeginDrag", "A:Drag",  // off, the drag stays with A
                        "B:Exit", "A:Enter", "A:Drag",                 // back
                        "A:Up", "A:Click", "A:EndDrag"}));
}

TEST_F(PointerEvents, ButtonDraggedOffAndBackClicksButReleasedElsewhereDoesNot) {
    auto* button = a->GetObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    PointerInput::Down(a->ScreenCenter());
    PointerInput::Move(b->ScreenCenter());
    // 30 pixels off the centre is still within A, which reaches 100 units to each side.
    PointerInput::Move(a->ScreenCenter() + engine::Vec2{30, 0});
    PointerInput::Up(a->ScreenCenter() + engine::Vec2{30, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
    PointerInput::Down(a->ScreenCenter());
    PointerInput::Up(b->ScreenCenter());
    Frame();
    EXPECT_EQ(clicks, 1) << "released over another object";
    PointerInput::Down(a->ScreenCenter());
    // A point in the window's corner, away from both targets, covers a release that hits no object
    // at all.
    PointerInput::Up({5, 5});  // over nothing
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, DragToAnotherTargetReleasesThePressedOneWithoutClick) {
    a->GetObject().AddComponent<Recorder>(&log, "A");
    b->GetObject().AddComponent<Recorder>(&log, "B");
    PointerInput::Down(a->ScreenCenter());
    PointerInput::Move(b->ScreenCenter());
    PointerInput::Up(b->ScreenCenter() + engine::Vec2{20, 0});
    Frame();
    // B sees only the pointer entering. Up goes to the pressed object, and B gets no Click because
    // the press did not start there.
    EXPECT_EQ(log, (Log{"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:BeginDrag", "A:Drag",
                        "A:Drag",  // to the release point
                        "A:Up", "A:EndDrag"}));
    EXPECT_FALSE(PointerInput::IsHeld());
}

TEST_F(PointerEvents, SmallMovesStayAPressAndTheThresholdDecidesTheDrag) {
    a->GetObject().AddComponent<Recorder>(&log, "A");
    PointerInput::Down(a->ScreenCenter());
    // Six pixels stay below the starting threshold, so no drag events appear; the same move
    // becomes a drag once the threshold is 5.
    PointerInput::Move(a->ScreenCenter() + engine::Vec2{6, 0});
    PointerInput::Up(a->ScreenCenter() + engine::Vec2{6, 0});
    Frame();
    EXPECT_EQ(log, (Log{"A:Enter", "A:Down", "A:Up", "A:Click"}));
    log.clear();
    PointerInput::SetDragThreshold(5);
    PointerInput::Down(a->ScreenCenter());
    PointerInput::Move(a->ScreenCenter() + engine::Vec2{6, 0});
    PointerInput::Up(a->ScreenCenter() + engine::Vec2{6, 0});
    Frame();
    // There is no second Enter, as the pointer never left A. The drag does not cost A its click,
    // because A itself is the drag's target.
    EXPECT_EQ(log, (Log{"A:Down", "A:BeginDrag", "A:Drag", "A:Up", "A:Click", "A:EndDrag"}));
}

TEST_F(PointerEvents, ADragTakenByAParentCancelsTheChildsClick) {
    // A list that scrolls (drag handler) holding a button (click handler).
    engine::RectTransform* list = engine::UIFactory::CreateStretched("List", root);
    // The list has no graphic to hit. It gets the drag because the press on the item is passed up
    // to the nearest parent that handles drags.
    list->GetObject().AddComponent<engine::EventTrigger>()->AddEntry(
        engine::EventTriggerType::Drag, [&](engine::PointerEventData&) { log.push_back("List:Drag"); });
    auto* item = MakeImage("Item", list, {0, 300}, {300, 100});
    auto* button = item->GetObject().AddComponent<engine::Button>();
    button->onClick().Add([&] { log.push_back("Item:Click"); });
    PointerInput::Down(item->rectTransform()->ScreenCenter());
    // The item is 100 high, so a move of 40 from its centre is still over it. The lost click is
    // therefore due to the drag and not to leaving the button.
    PointerInput::Move(item->rectTransform()->ScreenCenter() + engine::Vec2{0, 40});
    // Still false because the press is only queued; the check after the frame is the one that
    // tests the drag.
    EXPECT_FALSE(button->IsPointerDown());
    Frame();
    EXPECT_FALSE(button->IsPointerDown()) << "the drag took the press away";
    PointerInput::Up(item->rectTransform()->ScreenCenter());
    Frame();
    // One Drag is for the move of 40 and one for the release back at the centre. No click follows,
    // although the release is over the item.
    EXPECT_EQ(log, (Log{"List:Drag", "List:Drag"}));
}

TEST_F(PointerEvents, EventTriggerEntriesRunInOrderUntilRemoved) {
    auto* trigger = a->GetObject().AddComponent<engine::EventTrigger>();
    using T = engine::EventTriggerType;
    trigger->AddEntry(T::PointerDown, [&](engine::PointerEventData&) { log.push_back("down"); });
    trigger->AddEntry(T::PointerUp, [&](engine::PointerEventData&) { log.push_back("up"); });
    trigger->AddEntry(T::EndDrag, [&](engine::PointerEventData&) { log.push_back("end-drag"); });
    trigger->AddEntry(T::PointerClick, [&](engine::PointerEventData& d) {
        log.push_back("click");
        // The pressed object is still set in the event data while the click is being delivered.
        EXPECT_EQ(d.pointerPress(), &a->GetObject());
    });
    // Added last, yet it runs right after the first entry: order matters only among entries of the
    // same event type.
    trigger->AddEntry(T::PointerDown, [&](engine::PointerEventData&) { log.push_back("down-2"); });
    // A press that turns into a drag and ends over the trigger: up, one click, end of drag.
    PointerInput::Down(a->ScreenCenter());
    // 40 pixels are enough to start a drag but stay within A, so the click still comes, between
    // the release and the end of the drag.
    PointerInput::Move(a->ScreenCenter() + engine::Vec2{40, 0});
    PointerInput::Up(a->ScreenCenter() + engine::Vec2{40, 0});
    Frame();
    EXPECT_EQ(log, (Log{"down", "down-2", "up", "click", "end-drag"}));

    // Clearing from inside a callback stops the rest of that event.
    trigger->RemoveAllEntries();
    trigger->AddEntry(T::PointerDown, [&](engine::PointerEventData&) {
        log.push_back("clearing");
        // Empties the list while its entries are being run; the entry added after this one must
        // then be skipped.
        trigger->RemoveAllEntries();
    });
    trigger->AddEntry(T::PointerDown, [&](engine::PointerEventData&) { log.push_back("never"); });
    log.clear();
    PointerInput::Tap(a->ScreenCenter());
    Frame();
    // The second tap finds no entries, so the log still holds the single line from the first.
    PointerInput::Tap(a->ScreenCenter());
    Frame();
    EXPECT_EQ(log, (Log{"clearing"}));
    EXPECT_EQ(trigger->EntryCount(), 0u);
}

TEST_F(PointerEvents, PressCaptureAndFrameFlags) {
    a->GetObject().AddComponent<Recorder>(&log, "A");
    PointerInput::Down(a->ScreenCenter());
    Frame();
    EXPECT_TRUE(PointerInput::WentDownThisFrame());
    EXPECT_TRUE(PointerInput::IsHeld());
    Frame();
    EXPECT_FALSE(PointerInput::WentDownThisFrame()) << "only in the frame of the press";
    EXPECT_TRUE(PointerInput::IsHeld());
    // The pointer moves to B without pressing it, which gives A its Exit, BeginDrag and first
    // Drag. The release point then gives the second Drag.
    PointerInput::Down(b->ScreenCenter());  // a second press while held only moves
    PointerInput::Up({1000, 1800});
    Frame();
    EXPECT_TRUE(PointerInput::WentUpThisFrame());
    // A Down was queued for this frame, but since the pointer was already held it does not count
    // as a press.
    EXPECT_FALSE(PointerInput::WentDownThisFrame());
    EXPECT_EQ(PointerInput::Position(), (engine::Vec2{1000, 1800}));
    // The release far away still goes to A, which was pressed.
    EXPECT_EQ(log, (Log{"A:Enter", "A:Down", "A:Exit", "A:BeginDrag", "A:Drag", "A:Drag", "A:Up", "A:EndDrag"}));
    // A tap within one frame counts as a press of this frame.
    PointerInput::Tap(a->ScreenCenter());
    Frame();
    EXPECT_TRUE(PointerInput::WentDownThisFrame());
    // The release came in the same frame, so the press is reported although nothing is held at its
    // end.
    EXPECT_FALSE(PointerInput::IsHeld());
}

// Destroys its own object when pressed.
struct SelfDestroyer : engine::Component, engine::IPointerDownHandler, engine::IPointerClickHandler {
    // The counter lives outside the component, so it can still be read after the object is
    // destroyed.
    int* clicks;
    explicit SelfDestroyer(int* c) : clicks(c) {}
    // The component belongs to the object being destroyed, so nothing in this handler may use its
    // members after the call.
    void OnPointerDown(engine::PointerEventData&) override { engine::Object::DestroyImmediate(&GetObject()); }
    void OnPointerClick(engine::PointerEventData&) override { ++*clicks; }
};

TEST_F(PointerEvents, TargetsDestroyedDuringASequenceGetNoMoreEvents) {
    int clicks = 0;
    // Added before the recorder on the same object, so the press can destroy A before the recorder
    // hears of it.
    a->GetObject().AddComponent<SelfDestroyer>(&clicks);
    a->GetObject().AddComponent<Recorder>(&log, "A");
    b->GetObject().AddComponent<Recorder>(&log, "B");
    PointerInput::Down(a->ScreenCenter());
    // By this point the pressed object no longer exists, so the move must not send Exit or drag
    // events to it.
    PointerInput::Move(b->ScreenCenter());
    PointerInput::Up(b->ScreenCenter());
    Frame();
    EXPECT_EQ(clicks, 0);
    // A's recorder may or may not have seen the press before the destroy; after it, only B speaks.
    ASSERT_FALSE(log.empty());
    // B gets no Up or Click from the release, as the press was not on it, so Enter is its last
    // event. The log must not be empty here, since back() on an empty vector is undefined.
    EXPECT_EQ(log.back(), "B:Enter");
}

}  // namespace
