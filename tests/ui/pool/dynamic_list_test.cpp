// The dynamic list: a window of views over a longer list, scrolled one entry
// at a time either way, its start index kept as given, and the views updated
// at once or one per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"
#include "ui/pool/DynamicList.h"

namespace {

using lmtest::FrameDriver;

struct View : lm::IDynamicItem {
    int shown = -1;
    int sets = 0;
    bool deactivated = false;
    void OnSetView(int index) override {
        shown = index;
        ++sets;
    }
    void Deactivate() override { deactivated = true; }
};

class List : public ::testing::Test {
protected:
    std::vector<View> views = std::vector<View>(5);
    std::vector<View*> Views(int n) {
        std::vector<View*> out;
        for (int i = 0; i < n; ++i) out.push_back(&views[static_cast<std::size_t>(i)]);
        return out;
    }
    static std::vector<int> Shown(const lm::DynamicList<View>& list) {
        std::vector<int> out;
        for (View* v : list.Items()) out.push_back(v->shown);
        return out;
    }
    void TearDown() override { engine::App::Shutdown(); }
};

TEST_F(List, ScrollsForwardToTheEndAndBackToTheStart) {
    lm::DynamicList<View> list(Views(4), 10, false);
    EXPECT_EQ(list.Count, 4);
    list.Initialize(0, 0);
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(list.FromEndToStart());
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(list.FromStartToEnd()) << i;
    EXPECT_EQ(Shown(list), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_FALSE(list.FromStartToEnd());
    EXPECT_EQ(list.StartIndex(), 6);
    // The view that leaves one end is the one that comes in at the other.
    View* last = list.Items().back();
    EXPECT_TRUE(list.FromEndToStart());
    EXPECT_EQ(list.Items().front(), last);
    EXPECT_EQ(Shown(list), (std::vector<int>{5, 6, 7, 8}));
    // Each step sets one view only: 4 at the start, then 7 steps.
    int sets = 0;
    for (View* v : list.Items()) sets += v->sets;
    EXPECT_EQ(sets, 4 + 7);
}

TEST_F(List, InitializeKeepsTheStartIndexWhenThereAreMoreEntriesThanViews) {
    struct Case {
        int views, size, start, newSize;
        int expectedStart, expectedSize;
    };
    const Case cases[] = {
        {4, 4, 5, 0, 0, 4},      // as many views as entries: from the start
        {5, 50, 40, 0, 40, 50},  // the slot reel: five views at 4n of 5n entries
        {5, 50, 48, 0, 48, 50},  // not moved to fit: the caller maps indices
        {5, 10, 3, 60, 3, 60},   // a new size
        {5, 60, 7, -1, 7, 60},   // a size that is not positive keeps the stored one
        {5, 3, 2, 0, 0, 3},      // more views than entries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.views << " views over " << c.size << " from " << c.start);
        lm::DynamicList<View> list(Views(c.views), c.size, false);
        list.Initialize(c.start, c.newSize);
        EXPECT_EQ(list.StartIndex(), c.expectedStart);
        EXPECT_EQ(list.SizeOfFullList(), c.expectedSize);
        EXPECT_EQ(list.Items().front()->shown, c.expectedStart);
        EXPECT_EQ(list.Items().back()->shown, c.expectedStart + c.views - 1);
    }
}

TEST_F(List, WithARoutineTheViewsUpdateOnePerFrame) {
    lm::DynamicList<View> list(Views(3), 10, true);
    list.Initialize(2, 0);
    EXPECT_EQ(Shown(list), (std::vector<int>{2, -1, -1}));
    FrameDriver::Step();
    EXPECT_EQ(Shown(list), (std::vector<int>{2, 3, -1}));
    FrameDriver::Step();
    EXPECT_EQ(Shown(list), (std::vector<int>{2, 3, 4}));
    // A new update stops the one still running.
    list.Initialize(6, 0);
    list.Initialize(0, 0);
    FrameDriver::Steps(3);
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2}));
    list.Deactivate();
    for (View* v : list.Items()) EXPECT_TRUE(v->deactivated);
}

}  // namespace
