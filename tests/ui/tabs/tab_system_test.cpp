// The tab framework: clicks from pointer sequences (one per press), the
// animated change with its page order and sides, the repeat click, the
// silent change, the start with a missing first tab, the bar's slides and
// the pages' preparation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/CanvasTestUtil.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/tabs/AClickableTab.h"
#include "ui/tabs/AMonoPageAnimator.h"

namespace tabtest {
// Missing is a valid value that SetUp gives to no tab, for the lookups that must fail.
enum class Page { First, Second, Third, Missing };
}
// Gives the enum its printable names; the failed start is expected to log 'Missing' and not a
// number.
LM_ENUM_NAMES(tabtest::Page, First, Second, Third, Missing)

namespace {

using engine::PointerInput;
using engine::Vec2;
using tabtest::Page;
using Log = std::vector<std::string>;

// Makes a side readable in the log, as in "Show(Left)".
std::string SideName(lm::Side s) { return std::string(engine::EnumName(s)); }

// A page that logs its calls and plays 0.1 s for each animated show or hide.
class RecordingPage : public lm::AMonoPageAnimator {
public:
    // The log belongs to the fixture and is shared by the pages and the tabs, so one list shows
    // the order of calls across all of them.
    RecordingPage(Log* log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    using lm::AMonoPageAnimator::Hide;
    using lm::AMonoPageAnimator::Show;
    void HideFast() override { Add("HideFast"); }
    void ShowFast() override { Add("ShowFast"); }
    // Nothing is logged at the call itself: "hidden" appears only when the animation has played to
    // its end.
    engine::Sequence Hide() override { return Played("hidden"); }
    engine::Sequence Show() override { return Played("shown"); }
    // Logs the side at the call, then leaves the rest to the base, which comes back to the
    // override without a side. One sided show therefore gives two entries: "Show(Left)" at once
    // and "shown" when it has played.
    engine::Sequence Show(lm::Side side) override {
        Add("Show(" + SideName(side) + ")");
        return lm::AMonoPageAnimator::Show(side);
    }
    engine::Sequence Hide(lm::Side side) override {
        Add("Hide(" + SideName(side) + ")");
        return lm::AMonoPageAnimator::Hide(side);
    }
    // The frame number is part of the entry, so a test can check when a page was prepared and not
    // only that it was.
    void Prepare() override { Add("Prepare@" + std::to_string(engine::Time::frameCount())); }

private:
    void Add(const std::string& what) { _log->push_back(_tag + ":" + what); }
    // The interval comes before the callback, so the entry marks the end of the 0.1 s. The
    // callback holds this page's pointer, so the page must still exist when it runs.
    engine::Sequence Played(std::string what) {
        engine::Sequence s = engine::Tweens::NewSequence();
        s.AppendInterval(0.1f).AppendCallback([this, what] { Add(what); });
        return s;
    }
    Log* _log;
    std::string _tag;
};

// Logs the two flags apart: "view on" and "view off" for the pressed look, "current" and "not
// current" for the selection.
class RecordingTab : public lm::AClickableTab<Page> {
public:
    RecordingTab(Log* log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    // May return null: a test takes a page away to check that the system copes with a tab without
    // one.
    lm::IPageAnimator* PageAnimator() const override { return page; }
    void SetActiveBadge(bool) override {}
    void SetActiveView(bool active) override { Add(active ? "view on" : "view off"); }
    void SetActiveTab(bool active) override { Add(active ? "current" : "not current"); }
    RecordingPage* page = nullptr;

private:
    void Add(const std::string& what) { _log->push_back(_tag + ":" + what); }
    Log* _log;
    std::string _tag;
};

// Counts the changes the clicks reach and the clicks on locked tabs.
class CountingTabSystem : public lm::TabSystem<Page> {
public:
    int changes = 0;
    int disabledClicks = 0;
    // Counts before handing on, so a call that changes nothing, such as one on the current tab, is
    // counted as well.
    void ChangeTab(lm::ATab<Page>* tab, bool withRepeat) override {
        ++changes;
        lm::TabSystem<Page>::ChangeTab(tab, withRepeat);
    }
    void OnClickTabDisabled(lm::ATab<Page>*) override { ++disabledClicks; }
};

// Three tabs A, B and C with the pages First, Second and Third, built by hand without templates.
// The system starts only with the first frame, so a test can still choose the first tab before it.
class Tabs : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        engine::RectTransform* root = canvas->rectTransform();
        bar = engine::UIFactory::CreateObject("Bar", root);
        bar->SetSizeDelta({1080, 180});
        system = bar->GetObject().AddComponent<CountingTabSystem>();
        const char* names[] = {"A", "B", "C"};
        std::vector<lm::ATab<Page>*> list;
        // The tabs are 300 wide and 340 apart, which leaves a gap of 40, so a move of 100 to
        // either side of a centre stays on the same tab. The off buttons hang under the root, 500
        // away from the tabs, so a tap on one cannot hit the other.
        for (int i = 0; i < 3; ++i) {
            engine::Image* image = canvastest::MakeImage(names[i], bar, {-340.f + 340.f * i, 0}, {300, 180});
            auto* trigger = image->GetObject().AddComponent<engine::EventTrigger>();
            engine::Image* off = canvastest::MakeImage(std::string(names[i]) + "Off", root, {-340.f + 340.f * i, 500},
                                                       {200, 100});
            auto* offButton = off->GetObject().AddComponent<engine::Button>();
            auto* tab = image->GetObject().AddComponent<RecordingTab>(&log, names[i]);
            // The index gives First, Second and Third for 0 to 2, and so the order that decides
            // the sides of a change.
            tab->Tab = static_cast<Page>(i);
            tab->SetParts(trigger, offButton);
            tab->page = image->GetObject().AddComponent<RecordingPage>(&log, std::string(names[i]) + "page");
            tabs.push_back(tab);
            list.push_back(tab);
        }
        system->SetTabs(bar, list);
    }
    // Sets the first tab before the frame that starts the system, then drops the start's own
    // entries, so a test's log begins with its own actions.
    void Begin(Page first = Page::First) {
        system->SetFirstTab(first);
        lmtest::RunFrames(1);
        log.clear();
    }
    static void Frame(int n = 1) { lmtest::RunFrames(n); }
    Vec2 Centre(int tab) const { return tabs[static_cast<std::size_t>(tab)]->GetObject().GetComponent<engine::RectTransform>()->ScreenCenter(); }

    // Tabs and pages write here through a plain pointer, so it has to stay in place while they
    // live.
    Log log;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* bar = nullptr;
    CountingTabSystem* system = nullptr;
    std::vector<RecordingTab*> tabs;
};

TEST_F(Tabs, StartMakesTheFirstTabCurrentAndUnlocksEveryTab) {
    system->SetFirstTab(Page::Second);
    Frame();
    // The start goes through the tabs in bar order and not current tab first; each gets its flag
    // and then its page's instant show or hide. With Second first, B is the only page shown.
    EXPECT_EQ(log, (Log{"A:not current", "Apage:HideFast", "B:current", "Bpage:ShowFast", "C:not current",
                        "Cpage:HideFast"}));
    ASSERT_EQ(system->NowTab(), tabs[1]);
    for (RecordingTab* tab : tabs) {
        // Five entries are the mark of an unlocked tab; a locked one has none.
        EXPECT_EQ(tab->Trigger()->EntryCount(), 5u);
        EXPECT_EQ(tab->TabSystem(), system);
    }
}

TEST_F(Tabs, AFirstTabThatNoTabHasIsAnErrorNamingIt) {
    // The capture must be in place before Begin, because the error is logged during the start.
    lmtest::LogCapture capture;
    Begin(Page::Missing);
    EXPECT_EQ(system->NowTab(), nullptr);
    EXPECT_EQ(capture.Count({"no tab 'Missing'"}), 1);
    // The tabs are still without entries, so they do not react to presses after a failed start.
    EXPECT_EQ(tabs[0]->Trigger()->EntryCount(), 0u) << "the start stopped";
    // Asked for directly, the same missing page throws, whereas the start only logs it.
    EXPECT_THROW(system->SilentChangeTab(Page::Missing, false), lm::TabConfigurationError);
}

// Pointer steps on the current tab A; each case counts the changes reached.
struct PressCase {
    const char* name;
    std::vector<std::pair<char, Vec2>> steps;  // 'd' down, 'm' move, 'u' up, from A's centre
    int changes;
};

// A press counts as one click if it ends on the tab, whatever path it took: moving off and back
// still clicks, releasing outside does not, and a drag along the tab must not add a second click
// when it ends.
TEST_F(Tabs, OnePressClicksAtMostOnce) {
    const Vec2 off{0, 700};  // far below, over nothing of the bar
    const PressCase cases[] = {
        {"tap", {{'d', {}}, {'u', {}}}, 1},
        {"drag off, release off", {{'d', {}}, {'m', off}, {'u', off}}, 0},
        {"off and back", {{'d', {}}, {'m', off}, {'m', {20, 0}}, {'u', {20, 0}}}, 1},
        {"drag along the tab, release", {{'d', {-100, 0}}, {'m', {0, 0}}, {'m', {100, 0}}, {'u', {100, 0}}}, 1},
    };
    Begin();
    for (const PressCase& c : cases) {
        // The cases share one system, so the count starts again for each.
        system->changes = 0;
        const Vec2 at = Centre(0);
        for (auto [kind, d] : c.steps) {
            // Offsets count downwards while screen y grows upwards, hence the minus: {0, 700} ends
            // 700 below A's centre.
            const Vec2 p{at.x + d.x, at.y - d.y};
            if (kind == 'd') PointerInput::Down(p);
            if (kind == 'm') PointerInput::Move(p);
            if (kind == 'u') PointerInput::Up(p);
        }
        Frame();
        EXPECT_EQ(system->changes, c.changes) << c.name;
        // A is current before and after each case, so the count is the only sign of whether a
        // click got through.
        EXPECT_EQ(system->NowTab(), tabs[0]) << c.name;
    }
}

// Follows a press on B across the tab, off it and back. The pressed look goes on, off and on
// again, while the moves within the tab (100 to either side) log nothing.
TEST_F(Tabs, APressedTabThatIsNotCurrentShowsItsPressedLookUntilTheRelease) {
    Begin();
    const Vec2 at = Centre(1);
    PointerInput::Down({at.x - 100, at.y});
    PointerInput::Move(at);
    PointerInput::Move({at.x + 100, at.y});
    PointerInput::Move({at.x + 100, at.y + 600});  // off
    PointerInput::Move({at.x + 100, at.y});        // back
    PointerInput::Up({at.x + 100, at.y});
    Frame();
    // The release first takes the pressed look away and only then changes the tab. B lies to the
    // right of A, so the old page leaves to the left and the new one comes from the right.
    EXPECT_EQ(log, (Log{"B:view on", "B:view off", "B:view on",
                        // the release clicks; the end of the drag that follows finds the press over
                        "B:view off", "B:current", "A:not current", "Apage:Hide(Left)", "Bpage:Show(Right)"}));
    EXPECT_EQ(system->changes, 1);
}

TEST_F(Tabs, AClickDuringAnAnimatedChangeIsIgnoredEvenOnAnotherTab) {
    Begin();
    PointerInput::Tap(Centre(1));
    // One frame only, so that the change is still playing when the next tap comes.
    Frame();
    ASSERT_TRUE(system->IsAnimationActive());
    PointerInput::Tap(Centre(2));
    Frame();
    // The tap on C did not get as far as ChangeTab; it was not merely without effect there.
    EXPECT_EQ(system->changes, 1);
    EXPECT_EQ(system->NowTab(), tabs[1]);
    // Twenty frames outlast both page animations of 0.1 s, after which the same tap works again.
    Frame(20);
    EXPECT_FALSE(system->IsAnimationActive());
    PointerInput::Tap(Centre(2));
    Frame();
    EXPECT_EQ(system->NowTab(), tabs[2]);
}

TEST_F(Tabs, ALockedTabIgnoresPressesAndOnlyItsOffButtonReacts) {
    Begin();
    tabs[1]->SetLocked(true);
    // Locking removes the five trigger entries, so the press has nothing left to call.
    EXPECT_EQ(tabs[1]->Trigger()->EntryCount(), 0u);
    PointerInput::Tap(Centre(1));
    Frame();
    EXPECT_EQ(system->changes, 0);
    // The tap on the locked tab itself is no disabled click either; that comes from the off button
    // alone.
    EXPECT_EQ(system->disabledClicks, 0);
    PointerInput::Tap(tabs[1]->OffButton()->GetObject().GetComponent<engine::RectTransform>()->ScreenCenter());
    Frame();
    EXPECT_EQ(system->disabledClicks, 1);
    EXPECT_EQ(system->NowTab(), tabs[0]);
    tabs[1]->SetLocked(false);
    PointerInput::Tap(tabs[1]->OffButton()->GetObject().GetComponent<engine::RectTransform>()->ScreenCenter());
    PointerInput::Tap(Centre(1));
    Frame();
    EXPECT_EQ(system->disabledClicks, 1) << "unlocked, the off button is silent";
    EXPECT_EQ(system->NowTab(), tabs[1]);
}

// Goes from the last tab to the first. The report must come once, after both animations, and not
// as silent.
TEST_F(Tabs, ChangingBackwardsHidesTheOldPageBeforeTheNewOneShowsThenReportsTheChange) {
    Begin(Page::Third);
    std::vector<std::pair<bool, Page>> changes;
    system->OnChangeTab.Add([&](bool silent, Page p) {
        changes.emplace_back(silent, p);
        log.push_back("changed");
    });
    system->OnClickTab(tabs[0], true);
    // No frame has passed since the click, so the flags and both sided calls are made at once.
    // Show(Left) is already asked for here, though it plays only after the old page has hidden.
    EXPECT_EQ(log, (Log{"A:current", "C:not current", "Cpage:Hide(Right)", "Apage:Show(Left)"}));
    Frame(20);
    EXPECT_EQ(log, (Log{"A:current", "C:not current", "Cpage:Hide(Right)", "Apage:Show(Left)", "Cpage:hidden",
                        "Apage:shown", "changed"}));
    EXPECT_EQ(changes, (std::vector<std::pair<bool, Page>>{{false, Page::First}}));
    log.clear();
    system->OnClickTab(tabs[2], true);
    // Forwards the sides are swapped: the old page goes left and the new one comes from the right.
    EXPECT_EQ(log, (Log{"C:current", "A:not current", "Apage:Hide(Left)", "Cpage:Show(Right)"}));
}

TEST_F(Tabs, TheCurrentTabRepeatsItsPageActionOrReplaysTheChangeWithoutRepeat) {
    Begin();
    int repeats = 0;
    // With repeat on, the current tab only runs its page's repeat action, and this page has none
    // yet.
    system->ChangeTab(tabs[0], true);
    EXPECT_TRUE(log.empty()) << "no repeat action: nothing";
    tabs[0]->page->InitializeOnRepeatAction([&] { ++repeats; });
    system->ChangeTab(tabs[0], true);
    EXPECT_EQ(repeats, 1);
    EXPECT_TRUE(log.empty());
    int reported = 0;
    system->OnChangeTab.Add([&](bool silent, Page p) { reported += !silent && p == Page::First; });
    // With repeat off, the current tab goes through the whole change with itself: its own page
    // hides, shows again, and the change is reported once as not silent.
    system->ChangeTab(tabs[0], false);
    Frame(20);
    EXPECT_EQ(log, (Log{"A:current", "A:not current", "Apage:Hide(Right)", "Apage:Show(Left)", "Apage:hidden",
                        "Apage:shown"}));
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(system->NowTab(), tabs[0]);
}

TEST_F(Tabs, SilentChangeDeactivatesFirstAndSwapsThePagesAtOnce) {
    Begin();
    std::vector<std::pair<bool, Page>> changes;
    system->OnChangeTab.Add([&](bool silent, Page p) { changes.emplace_back(silent, p); });
    system->SilentChangeTab(Page::Second, false);
    // Unlike the animated change, the old tab is switched off before the new one is switched on.
    // The page calls are the instant ones, and all of it is done before the call returns.
    EXPECT_EQ(log, (Log{"A:not current", "B:current", "Apage:HideFast", "Bpage:ShowFast"}));
    EXPECT_FALSE(system->IsAnimationActive());
    log.clear();
    // Here the flag works the other way round from ChangeTab: false on the current tab does
    // nothing, true runs the change again and reports it.
    system->SilentChangeTab(Page::Second, false);
    EXPECT_TRUE(log.empty());
    system->SilentChangeTab(Page::Second, true);
    EXPECT_EQ(log, (Log{"B:not current", "B:current", "Bpage:HideFast", "Bpage:ShowFast"}));
    // The ignored call in the middle reported nothing, so two reports are left, both silent.
    EXPECT_EQ(changes, (std::vector<std::pair<bool, Page>>{{true, Page::Second}, {true, Page::Second}}));
}

TEST_F(Tabs, TheBarSlidesOutOfViewAndBack) {
    Begin();
    // A height other than 0 shows whether a position was remembered: before the first hide the bar
    // goes to 0, after it back to 40.
    bar->SetAnchoredPositionY(40);
    system->ShowPanel();
    Frame(20);
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, 0.0f) << "nothing remembered before a hide";
    bar->SetAnchoredPositionY(40);
    system->HidePanel();
    // A single frame of 0.1 s, which is half of the slide.
    lmtest::RunFrames(1, 0.1f);
    EXPECT_GT(bar->anchoredPosition().y, -(180.0f + 33.0f)) << "not there before 0.2 s";
    lmtest::RunFrames(3, 0.1f);
    // The hidden position is the bar's height and 33 more below zero: 180 + 33 = 213.
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, -(180.0f + 33.0f));
    system->ShowPanel();
    Frame(20);
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, 40.0f);
    system->HidePanelFast();
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, -213.0f);
    system->ShowPanelFast();
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, 40.0f);
}

TEST_F(Tabs, PagesArePreparedOnePerFrameFromTheSecondFrame) {
    Begin();
    // B without a page still uses up its frame: A is prepared at start + 2, nothing happens at
    // start + 3, and C follows at start + 4.
    tabs[1]->page = nullptr;
    // Read before the call, so the expected frame numbers count from the request.
    const auto start = engine::Time::frameCount();
    system->PrepareTabs();
    Frame(6);
    EXPECT_EQ(log, (Log{"Apage:Prepare@" + std::to_string(start + 2), "Cpage:Prepare@" + std::to_string(start + 4)}));
}

TEST_F(Tabs, ShowAndHideTheCurrentPageWithoutAChange) {
    Begin();
    system->HideNowFast();
    system->ShowNowFast();
    EXPECT_EQ(log, (Log{"Apage:HideFast", "Apage:ShowFast"}));
    // Hiding and showing a page locks nothing: the tabs keep their entries.
    EXPECT_EQ(tabs[2]->Trigger()->EntryCount(), 5u);
    log.clear();
    // Both are asked for without a frame between them. They use the calls without a side, so only
    // the two ends are logged, in the order asked.
    system->HideNow();
    system->ShowNow();
    Frame(20);
    EXPECT_EQ(log, (Log{"Apage:hidden", "Apage:shown"}));
}

}  // namespace
