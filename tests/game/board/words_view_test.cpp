// The words panel: the progress strip's positions, matching a run forwards
// and backwards, the first and last unfound words, marking found words
// (animated and not), clearing, and entries going back to their pool and
// coming out again with the template's unfound colour; the found animation
// frame by frame against the same animation made of engine tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/tween/CanvasShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/board/WordsView.h"
#include "runtime/extensions/StringExtensions.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using lmtest::FrameDriver;
using Quillon::WordItemView;
using Quillon::WordsView;

// Each test gets a fresh board and a panel that has no words until the test calls Init.
class Panel : public ::testing::Test {
protected:
    lmtest::TestBoard board;
    WordsView* view = nullptr;

    void SetUp() override {
        view = engine::templates::TemplateRegistry::Instantiate<WordsView>(WordsView::kTemplateName,
                                                                          &board.canvas->GetObject(), false);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the panel
        // without checking it for null.
        ASSERT_NE(view, nullptr);
    }
    // The words keep the order they are given in, and repeats stay in the list. Both matter to the
    // tests of the first and last word and of a word listed twice.
    static WordsView::QuestionMap Map(const std::vector<std::string>& words) {
        WordsView::QuestionMap map;
        for (const auto& w : words) map.emplace_back(w, "clue of " + w);
        return map;
    }
    float StripX() const { return view->WordProgressRect()->anchoredPosition().x; }
};

TEST_F(Panel, TheStripSlidesWithTheShareOfWordsFound) {
    view->Init(Map({"HAVE", "NICE", "DAY", "FRIEND"}), 1000);
    EXPECT_EQ(view->CountWords(), 4);
    // The first three words move the strip by 641.75 each and the last by 645.75, to end at -2571.
    // An even quarter of the whole way would be 642.75, so the stops can't be worked out from the
    // final position alone.
    const float expected[] = {0, -641.75f, -1283.5f, -1925.25f, -2571};
    EXPECT_FLOAT_EQ(StripX(), expected[0]);
    const char* order[] = {"DAY", "HAVE", "FRIEND", "NICE"};
    // The words are marked in another order than they are listed, since only their number counts.
    // DAY and FRIEND are marked at once, HAVE and NICE with the animation. No frame runs before
    // the check, so the strip has to move within the call.
    for (int i = 0; i < 4; ++i) {
        // Animated or not, every mark moves the strip.
        view->ShowAnswer(order[i], i % 2 == 0, false, true);
        EXPECT_FLOAT_EQ(StripX(), expected[i + 1]) << order[i];
    }
    EXPECT_TRUE(view->IsCompleted());
    // A word already marked changes nothing.
    view->ShowAnswer("DAY", true, false, true);
    EXPECT_EQ(view->CountRightWords(), 4);
    EXPECT_FLOAT_EQ(StripX(), -2571);
}

TEST_F(Panel, ARunMatchesForwardsOrBackwards) {
    view->Init(Map({"HAVE", "NICE", "DAY", "FRIEND", "LEVEL", "YAD"}), 1000);
    struct Case {
        const char* run;
        const char* expected;
    };
    // A run is looked up as it is and then reversed: DNEIRF is no word, but backwards it reads
    // FRIEND. YAD gives its own entry and not DAY, because the forward lookup comes first. Case
    // counts, and a part of a word or an empty run matches nothing.
    const Case before[] = {{"DAY", "DAY"},       {"YAD", "YAD"},   {"DNEIRF", "FRIEND"}, {"LEVEL", "LEVEL"},
                           {"day", ""},          {"HAV", ""},      {"", ""},             {"ECIN", "NICE"}};
    // The std::string is needed: CurrentQuestionAnswer also takes a bool, and C++ prefers turning
    // a char pointer into a bool over building a string. A bare literal would ask for the last
    // unfound word instead.
    for (const Case& c : before) EXPECT_EQ(view->CurrentQuestionAnswer(std::string(c.run)), c.expected) << c.run;
    // Once DAY is found, its run matches the entry that reads DAY backwards.
    view->ShowAnswer("DAY", true, false, true);
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("DAY")), "YAD");
    view->ShowAnswer("YAD", true, false, true);
    // Both entries that the run could match are found now, one for each direction, so the answer
    // is empty.
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("DAY")), "");
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("YAD")), "");
    // A palindrome matches on the first lookup.
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("LEVEL")), "LEVEL");
}

// The bool picks the end of the list to search from: false gives the first unfound word and true
// the last.
TEST_F(Panel, FirstAndLastUnfoundWords) {
    view->Init(Map({"HAVE", "NICE", "DAY"}), 1000);
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "HAVE");
    EXPECT_EQ(view->CurrentQuestionAnswer(true), "DAY");
    EXPECT_FALSE(view->IsLastWordNeedFound());
    view->ShowAnswer("HAVE", true, false, true);
    view->ShowAnswer("DAY", true, false, true);
    // True only while exactly one word is left. Both searches then meet at NICE, and once that is
    // found too they give an empty string.
    EXPECT_TRUE(view->IsLastWordNeedFound());
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "NICE");
    EXPECT_EQ(view->CurrentQuestionAnswer(true), "NICE");
    view->ShowAnswer("NICE", true, false, true);
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "");
    EXPECT_EQ(view->CurrentQuestionAnswer(true), "");
    EXPECT_TRUE(view->IsCompleted());
    EXPECT_FALSE(view->IsLastWordNeedFound());
}

// With no words, none found already equals the total, so the panel is complete from the start. The
// share of found words would be 0 / 0 here, and the strip must still stand at 0.
TEST_F(Panel, AnEmptyPanelIsCompleted) {
    view->Init({}, 800);
    EXPECT_TRUE(view->IsCompleted());
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "");
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("DAY")), "");
    EXPECT_FLOAT_EQ(StripX(), 0);
    // The second argument of Init becomes the panel's width.
    EXPECT_FLOAT_EQ(view->GetComponent<engine::RectTransform>()->sizeDelta().x, 800);
}

// The repeat is dropped and the first place kept, so the order is DAY, NICE. The count must follow
// the entries and not the list of three, or marking both entries could never complete the panel.
TEST_F(Panel, AWordListedTwiceHasOneEntry) {
    view->Init(Map({"DAY", "NICE", "DAY"}), 1000);
    EXPECT_EQ(view->CountWords(), 2);
    ASSERT_EQ(view->WordItemViews().size(), 2u);
    EXPECT_EQ(view->WordItemViews()[0].first, "DAY");
    EXPECT_EQ(view->WordItemViews()[1].first, "NICE");
    EXPECT_EQ(view->Words()[0].second, "clue of DAY");
}

TEST_F(Panel, TheFoundLookAtOnceOrAnimated) {
    view->Init(Map({"HAVE", "NICE"}), 1000);
    WordItemView* have = view->EntryFor("HAVE");
    WordItemView* nice = view->EntryFor("NICE");
    const engine::Color unfound = lm::StringExtensions::ToColor("#3A2E4D");
    const engine::Color found = have->FoundColor();
    // The checks below tell the two looks apart by colour, which works only if the colours differ.
    ASSERT_NE(found, unfound);
    EXPECT_EQ(have->GetTextView()->color(), unfound);
    EXPECT_EQ(have->GetTextView()->text(), "HAVE");
    // The line's right anchor is the share of the word it crosses: x = 0 is no line at all and x =
    // 1 the whole word.
    EXPECT_EQ(have->StrikeLine()->anchorMax(), (engine::Vec2{0, 0.5f}));

    // The second argument asks for the finished look at once, so the colour and the line are
    // checked without running a frame.
    view->ShowAnswer("HAVE", true, false, true);
    EXPECT_TRUE(have->GetIsPassed());
    EXPECT_EQ(have->GetTextView()->color(), found);
    EXPECT_EQ(have->StrikeLine()->anchorMax(), (engine::Vec2{1, 0.5f}));
    EXPECT_EQ(have->ContainerFill()->alpha(), 0.0f);

    struct Case {
        bool doubleSpeed;
        double flash, settle;  // fill in, then the wait and the fade with the line
    };
    for (const Case& c : {Case{false, 0.5, 1.3}, Case{true, 0.25, 0.9}}) {
        SCOPED_TRACE(c.doubleSpeed);
        // The entry is found after the first round, so it has to be put back before the second can
        // animate it from the unfound look.
        nice->SetNotPassed();
        nice->SetPassed(true, false, c.doubleSpeed);
        EXPECT_TRUE(nice->GetIsPassed());
        FrameDriver::RunFor(c.flash + 0.02);
        EXPECT_FLOAT_EQ(nice->ContainerFill()->alpha(), 1.0f);
        EXPECT_LT(nice->StrikeLine()->anchorMax().x, 0.01f);
        // This lands while the line is being drawn: at normal speed 1.62 s have passed and the
        // line began at 1.0 s. At double speed it is 0.97 s against a start at 0.75 s.
        FrameDriver::RunFor(c.settle - 0.2);
        EXPECT_GT(nice->StrikeLine()->anchorMax().x, 0.3f);
        EXPECT_LT(nice->StrikeLine()->anchorMax().x, 1.0f);
        FrameDriver::RunFor(0.25);
        EXPECT_FALSE(nice->IsAnimating());
        EXPECT_EQ(nice->ContainerFill()->alpha(), 0.0f);
        EXPECT_EQ(nice->GetTextView()->color(), found);
        EXPECT_EQ(nice->StrikeLine()->anchorMax(), (engine::Vec2{1, 0.5f}));
    }

    // Back to the unfound look; the entries stay found.
    view->ClearAllRightWords();
    // Only the look is reset. HAVE still counts as found, which is why marking it again further
    // down leaves its colour alone.
    EXPECT_EQ(have->GetTextView()->color(), unfound);
    EXPECT_EQ(nice->StrikeLine()->anchorMax(), (engine::Vec2{0, 0.5f}));
    EXPECT_TRUE(view->IsCompleted());
    view->ShowAnswer("HAVE", true, false, true);  // not marked twice
    EXPECT_EQ(have->GetTextView()->color(), unfound);
}

// The found animation as a sequence of engine tweens: the fill flashes in with
// the text in the flash colour, a wait, then the fill fades out, the text goes
// to the found colour and the line crosses the word.
engine::Sequence TweenedFoundAnimation(WordItemView& item, bool doubleSpeed) {
    const float k = doubleSpeed ? 0.5f : 1.0f;
    engine::CanvasGroup* fill = item.ContainerFill();
    engine::Text* text = item.GetTextView();
    engine::RectTransform* line = item.StrikeLine();
    // The height is read once and reused for every step, so the tween moves the anchor's x only.
    const float y = line->anchorMax().y;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.SetTarget(&item);
    s.Append(engine::tween::DOFade(fill, 1.0f, 0.5f * k));
    s.Join(engine::tween::DOColor(text, item.FlashColor(), 0.5f * k));
    // The wait is not multiplied by k, so double speed does not shorten it.
    s.AppendInterval(0.5f);
    s.Append(engine::tween::DOFade(fill, 0.0f, 0.3f * k));
    s.Join(engine::tween::DOColor(text, item.FoundColor(), 0.3f * k));
    // The line joins the fade and starts with it, but runs 0.8 s against 0.3 s. The sequence
    // therefore ends with the line, after 1.8 s, or 1.15 s at double speed.
    s.Join(engine::Tweens::To<float>([line] { return line->anchorMax().x; },
                                     [line, y](float x) { line->SetAnchorMax({x, y}); }, 1.0f, 0.8f * k)
               .SetTarget(line));
    return s;
}

TEST_F(Panel, TheFoundAnimationShowsWhatItsTweensWouldFrameByFrame) {
    struct Case {
        const char* name;
        bool doubleSpeed;
        std::vector<float> frames;
        int touchAt = -1;        // after this frame both fills are set to 0.6 (the fade out starts from it)
        int destroyFillAt = -1;  // after this frame both fills are destroyed (their tracks are skipped)
    };
    // 130 frames make about 2.17 s, past the 1.8 s of the longer animation. The other lists are
    // also long enough, because the checks after the loop expect a finished entry.
    const std::vector<float> steady(130, 1.0f / 60.0f);
    const std::vector<float> uneven = {0.013f, 0.4f, 0.05f, 0.33f, 0.021f, 0.2f, 0.6f, 0.007f, 0.3f, 0.5f};
    // 0.25 is exact in binary, so at normal speed the second frame ends on the end of the flash at
    // 0.5 s and the fourth on the end of the wait at 1.0 s, with no rounding to either side.
    const std::vector<float> onSteps(10, 0.25f);  // frames ending on the starts and ends
    // The frame numbers are chosen by phase. After frame 40 about 0.68 s have passed, inside the
    // wait from 0.5 to 1.0 s. Frame 10 is at 0.18 s, in the flash. Frame 45 at double speed is at
    // 0.77 s, in the fade out that runs from 0.75 to 0.9 s.
    const Case cases[] = {
        {"60 fps", false, steady},
        {"60 fps, double speed", true, steady},
        {"uneven frames", false, uneven},
        {"uneven frames, double speed", true, uneven},
        {"frames ending on the steps", false, onSteps},
        {"one frame over everything", false, {0.001f, 3.0f, 0.1f}},
        {"a frame over the wait and into the fade out", false, {0.3f, 0.9f, 0.05f, 0.7f}},
        {"the fill changed during the wait", false, steady, 40},
        {"the fill gone during the flash", false, steady, -1, 10},
        {"the fill gone during the fade out", true, steady, -1, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = [&](const char* word) {
            auto* e = engine::templates::TemplateRegistry::Instantiate<WordItemView>(WordItemView::kTemplateName,
                                                                                    &view->GetObject(), false);
            e->Init(word);
            return e;
        };
        WordItemView* item = entry("HAVE");
        WordItemView* tweened = entry("HAVE");
        ASSERT_TRUE(item && tweened);
        // Both from the unfound look, in the same frame.
        item->SetPassed(true, false, c.doubleSpeed);
        tweened->ViewReset();
        engine::Sequence reference = TweenedFoundAnimation(*tweened, c.doubleSpeed);
        ASSERT_TRUE(item->IsAnimating());
        bool fills = true;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            FrameDriver::Step(c.frames[f]);
            SCOPED_TRACE(f);
            if (fills) {
                // The values are compared exactly and not within a tolerance, so the entry's
                // animation has to do the same float arithmetic as the tweens.
                EXPECT_EQ(item->ContainerFill()->alpha(), tweened->ContainerFill()->alpha());
            }
            EXPECT_EQ(item->GetTextView()->color(), tweened->GetTextView()->color());
            EXPECT_EQ(item->StrikeLine()->anchorMax(), tweened->StrikeLine()->anchorMax());
            // The entry must also stop in the very frame in which the sequence ends, neither one
            // earlier nor one later.
            EXPECT_EQ(item->IsAnimating(), reference.IsActive());
            if (static_cast<int>(f) == c.touchAt) {
                item->ContainerFill()->SetAlpha(0.6f);
                tweened->ContainerFill()->SetAlpha(0.6f);
            }
            if (static_cast<int>(f) == c.destroyFillAt) {
                // The fills go at once, so the next frame already runs without them. The flag then
                // keeps the loop from reading a destroyed fill, while the text and the line are
                // compared to the end.
                engine::Object::DestroyImmediate(&item->ContainerFill()->GetObject());
                engine::Object::DestroyImmediate(&tweened->ContainerFill()->GetObject());
                fills = false;
            }
        }
        EXPECT_FALSE(item->IsAnimating());
        EXPECT_EQ(item->GetTextView()->color(), item->FoundColor());
        EXPECT_EQ(item->StrikeLine()->anchorMax(), (engine::Vec2{1, 0.5f}));
        if (fills) {
            EXPECT_EQ(item->ContainerFill()->alpha(), 0.0f);
        }
        engine::Object::DestroyImmediate(&item->GetObject());
        engine::Object::DestroyImmediate(&tweened->GetObject());
    }
}

TEST_F(Panel, EntriesGoBackToThePoolAndReturnUnfound) {
    view->Init(Map({"HAVE", "NICE", "DAY", "FRIEND"}), 1000);
    ASSERT_NE(view->Pool(), nullptr);
    EXPECT_EQ(view->Pool()->ActiveItems().size(), 4u);
    EXPECT_EQ(view->Pool()->IdleItems().size(), 6u);  // ten made up front
    // This is a copy of the idle list in its order, taken before Dispose adds the used entries.
    // The end of the test compares against it.
    const std::vector<WordItemView*> untouched = view->Pool()->IdleItems();
    std::vector<WordItemView*> first;
    for (const auto& e : view->WordItemViews()) first.push_back(e.second);
    view->ShowAnswer("HAVE", true, false, true);
    // The entry goes back in the middle of its animation, so Dispose has to stop it. Otherwise it
    // would go on changing an entry that waits in the pool.
    view->ShowAnswer("NICE", false, false, true);  // still animating when it goes back
    view->Dispose();
    EXPECT_TRUE(view->WordItemViews().empty());
    EXPECT_EQ(view->Pool()->ActiveItems().size(), 0u);
    EXPECT_EQ(view->Pool()->IdleItems().size(), 10u);
    for (WordItemView* item : first) {
        EXPECT_FALSE(item->GetObject().ActiveSelf());
        EXPECT_FALSE(item->IsAnimating());
    }

    view->Init(Map({"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN"}), 1000);
    // Seven of the ten entries are in use, so three stay idle and no new one had to be made.
    EXPECT_EQ(view->Pool()->IdleItems().size(), 3u);
    const engine::Color unfound = lm::StringExtensions::ToColor("#3A2E4D");
    for (const auto& [word, item] : view->WordItemViews()) {
        EXPECT_TRUE(item->GetObject().ActiveSelf()) << word;
        EXPECT_FALSE(item->GetIsPassed()) << word;
        EXPECT_EQ(item->GetTextView()->color(), unfound) << word;
        EXPECT_EQ(item->GetTextView()->text(), word);
        EXPECT_EQ(item->StrikeLine()->anchorMax(), (engine::Vec2{0, 0.5f})) << word;
        EXPECT_EQ(&item->GetObject().Parent()->GetComponent<engine::RectTransform>()->GetObject(),
                  &view->GetObject().Find("Words")->GetComponent<engine::RectTransform>()->GetObject());
    }
    // Idle entries are taken in the order they went idle: the six never used,
    // then the first one given back.
    EXPECT_EQ(view->EntryFor("ONE"), untouched[0]);
    EXPECT_EQ(view->EntryFor("SIX"), untouched[5]);
    // This entry showed HAVE as found before Dispose. It is the one that proves the reset, since
    // the six taken before it were never marked.
    EXPECT_EQ(view->EntryFor("SEVEN"), first[0]);
    // Two of four words were found before Dispose, which had moved the strip to -1283.5. Init has
    // to put both the strip and the count back to zero.
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_EQ(view->CountRightWords(), 0);
}

}  // namespace
