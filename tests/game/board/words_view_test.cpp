// The words panel: the progress strip's positions, matching a run forwards
// and backwards, the first and last unfound words, marking found words
// (animated and not), clearing, and entries going back to their pool and
// coming out again with the template's unfound colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/graphics/Text.h"
#include "game/board/WordsView.h"
#include "runtime/extensions/StringExtensions.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using lmtest::FrameDriver;
using Quillon::WordItemView;
using Quillon::WordsView;

class Panel : public ::testing::Test {
protected:
    lmtest::TestBoard board;
    WordsView* view = nullptr;

    void SetUp() override {
        view = engine::templates::TemplateRegistry::Instantiate<WordsView>(WordsView::kTemplateName,
                                                                          &board.canvas->GetObject(), false);
        ASSERT_NE(view, nullptr);
    }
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
    const float expected[] = {0, -641.75f, -1283.5f, -1925.25f, -2571};
    EXPECT_FLOAT_EQ(StripX(), expected[0]);
    const char* order[] = {"DAY", "HAVE", "FRIEND", "NICE"};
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
    const Case before[] = {{"DAY", "DAY"},       {"YAD", "YAD"},   {"DNEIRF", "FRIEND"}, {"LEVEL", "LEVEL"},
                           {"day", ""},          {"HAV", ""},      {"", ""},             {"ECIN", "NICE"}};
    for (const Case& c : before) EXPECT_EQ(view->CurrentQuestionAnswer(std::string(c.run)), c.expected) << c.run;
    // Once DAY is found, its run matches the entry that reads DAY backwards.
    view->ShowAnswer("DAY", true, false, true);
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("DAY")), "YAD");
    view->ShowAnswer("YAD", true, false, true);
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("DAY")), "");
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("YAD")), "");
    // A palindrome matches on the first lookup.
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("LEVEL")), "LEVEL");
}

TEST_F(Panel, FirstAndLastUnfoundWords) {
    view->Init(Map({"HAVE", "NICE", "DAY"}), 1000);
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "HAVE");
    EXPECT_EQ(view->CurrentQuestionAnswer(true), "DAY");
    EXPECT_FALSE(view->IsLastWordNeedFound());
    view->ShowAnswer("HAVE", true, false, true);
    view->ShowAnswer("DAY", true, false, true);
    EXPECT_TRUE(view->IsLastWordNeedFound());
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "NICE");
    EXPECT_EQ(view->CurrentQuestionAnswer(true), "NICE");
    view->ShowAnswer("NICE", true, false, true);
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "");
    EXPECT_EQ(view->CurrentQuestionAnswer(true), "");
    EXPECT_TRUE(view->IsCompleted());
    EXPECT_FALSE(view->IsLastWordNeedFound());
}

TEST_F(Panel, AnEmptyPanelIsCompleted) {
    view->Init({}, 800);
    EXPECT_TRUE(view->IsCompleted());
    EXPECT_EQ(view->CurrentQuestionAnswer(false), "");
    EXPECT_EQ(view->CurrentQuestionAnswer(std::string("DAY")), "");
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_FLOAT_EQ(view->GetComponent<engine::RectTransform>()->sizeDelta().x, 800);
}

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
    ASSERT_NE(found, unfound);
    EXPECT_EQ(have->GetTextView()->color(), unfound);
    EXPECT_EQ(have->GetTextView()->text(), "HAVE");
    EXPECT_EQ(have->StrikeLine()->anchorMax(), (engine::Vec2{0, 0.5f}));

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
        nice->SetNotPassed();
        nice->SetPassed(true, false, c.doubleSpeed);
        EXPECT_TRUE(nice->GetIsPassed());
        FrameDriver::RunFor(c.flash + 0.02);
        EXPECT_FLOAT_EQ(nice->ContainerFill()->alpha(), 1.0f);
        EXPECT_LT(nice->StrikeLine()->anchorMax().x, 0.01f);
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
    EXPECT_EQ(have->GetTextView()->color(), unfound);
    EXPECT_EQ(nice->StrikeLine()->anchorMax(), (engine::Vec2{0, 0.5f}));
    EXPECT_TRUE(view->IsCompleted());
    view->ShowAnswer("HAVE", true, false, true);  // not marked twice
    EXPECT_EQ(have->GetTextView()->color(), unfound);
}

TEST_F(Panel, EntriesGoBackToThePoolAndReturnUnfound) {
    view->Init(Map({"HAVE", "NICE", "DAY", "FRIEND"}), 1000);
    ASSERT_NE(view->Pool(), nullptr);
    EXPECT_EQ(view->Pool()->ActiveItems().size(), 4u);
    EXPECT_EQ(view->Pool()->IdleItems().size(), 6u);  // ten made up front
    const std::vector<WordItemView*> untouched = view->Pool()->IdleItems();
    std::vector<WordItemView*> first;
    for (const auto& e : view->WordItemViews()) first.push_back(e.second);
    view->ShowAnswer("HAVE", true, false, true);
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
    EXPECT_EQ(view->EntryFor("SEVEN"), first[0]);
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_EQ(view->CountRightWords(), 0);
}

}  // namespace
