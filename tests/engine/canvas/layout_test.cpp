// Layout groups (nested, padded, spaced, disabled), the grid of the board,
// content-size fitters and the end-of-frame rebuild.
#include <gtest/gtest.h>

#include <memory>

#include "CanvasTestUtil.h"
#include "engine/canvas/graphics/SpriteCatalog.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/ContentSizeFitter.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/canvas/layout/HorizontalLayoutGroup.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutRebuilder.h"
#include "engine/canvas/layout/VerticalLayoutGroup.h"
#include "support/TestEnv.h"

using engine::Rect;
using engine::RectTransform;
using engine::UIFactory;
using engine::Vec2;

namespace {

// The child's box measured from its parent's top-left corner (x right, y down).
Rect InParent(const RectTransform* child) {
    // Corners run lower-left, upper-left, upper-right, lower-right with y up, so y is subtracted
    // the other way round to make it grow downwards. The child must have a parent rectangle.
    auto c = child->GetWorldCorners();
    auto p = child->ParentRect()->GetWorldCorners();
    return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

// The tolerance absorbs float rounding, and the object's name in each message tells which box and
// which side is off.
void ExpectBox(const RectTransform* rt, Rect expected) {
    const Rect r = InParent(rt);
    const std::string& n = rt->GetObject().Name();
    EXPECT_NEAR(r.x, expected.x, 1e-3f) << n << " x";
    EXPECT_NEAR(r.y, expected.y, 1e-3f) << n << " y";
    EXPECT_NEAR(r.width, expected.width, 1e-3f) << n << " width";
    EXPECT_NEAR(r.height, expected.height, 1e-3f) << n << " height";
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed character widths make the expected text sizes plain sums: "Hello" is 5 x 10 = 50.
        engine::TextMeasurement::Set(std::make_shared<canvastest::FakeMeasurer>());
        canvas = UIFactory::CreateRootCanvas("Canvas");
        root = canvas->rectTransform();
    }
    // Callers pass -1 for a width they leave out. Narrow below has no preferred width and so
    // starts from its minimum of 10.
    engine::Image* Sized(const std::string& name, RectTransform* parent, float minW, float prefW, float flexW,
                         float prefH) {
        // The 1 x 1 start size differs from every expected box, so a child the group failed to
        // size would show up.
        auto* img = canvastest::MakeImage(name, parent, {0, 0}, {1, 1});
        auto* le = img->GetObject().AddComponent<engine::LayoutElement>();
        le->SetMinWidth(minW);
        le->SetPreferredWidth(prefW);
        le->SetFlexibleWidth(flexW);
        le->SetPreferredHeight(prefH);
        return img;
    }
    engine::Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

TEST_F(Layout, NestedGroupsWithPaddingSpacingAndAFitter) {
    RectTransform* panel = UIFactory::CreateObject("Panel", root);
    // Only the width counts here. The fitter replaces the height of 10 with 30 + 40 + 5 + 25 + 40
    // = 140.
    panel->SetSizeDelta({600, 10});
    auto* column = panel->GetObject().AddComponent<engine::VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the rows start at x = 10, y = 30 and are 600 - 10 -
    // 20 = 570 wide.
    column->SetPadding({10, 20, 30, 40});
    column->SetSpacing(5);
    column->SetChildControl(true, true);
    column->SetChildForceExpand(true, false);
    panel->GetObject().AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);

    RectTransform* row1 = UIFactory::CreateObject("Row1", panel);
    auto* h1 = row1->GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    h1->SetSpacing(8);
    h1->SetChildControl(true, true);
    // Without expansion the row's spare width stays empty, which gives the centre alignment
    // something to split: (570 - 88) / 2 = 241 on each side.
    h1->SetChildForceExpand(false, false);
    h1->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    RectTransform* label = UIFactory::CreateObject("Label", row1);
    label->GetObject().AddComponent<engine::Text>()->SetText("Hello");  // 50 x 20 with the fake measurer
    Sized("Icon", row1, -1, 30, -1, 40);

    RectTransform* row2 = UIFactory::CreateObject("Row2", panel);
    auto* h2 = row2->GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    h2->SetChildControl(true, true);
    h2->SetChildForceExpand(true, false);
    Sized("Narrow", row2, 10, -1, 1, 25);
    Sized("Wide", row2, 10, -1, 3, 25);

    lmtest::RunFrames(1);
    // Column: 30 top padding, row 1 (40 high), 5 spacing, row 2 (25), 40 bottom padding.
    EXPECT_FLOAT_EQ(panel->rect().height, 140);
    ExpectBox(row1, {10, 30, 570, 40});
    ExpectBox(row2, {10, 75, 570, 25});
    // Row 1 centres its 88 units (50 + 8 + 30) in 570 and the short label in 40.
    ExpectBox(label, {241, 10, 50, 20});
    // The icon follows the label and the spacing: 241 + 50 + 8 = 299. It is as high as the row, so
    // it starts at 0.
    ExpectBox(row1->GetObject().Find("Icon")->GetComponent<RectTransform>(), {299, 0, 30, 40});
    // Row 2 shares the 550 left over 1 : 3 on top of the minimum widths.
    ExpectBox(row2->GetObject().Find("Narrow")->GetComponent<RectTransform>(), {0, 0, 147.5f, 25});
    // Narrow gets 10 + 550 / 4 = 147.5 and Wide 10 + 550 x 3 / 4 = 422.5, which together fill the
    // 570.
    ExpectBox(row2->GetObject().Find("Wide")->GetComponent<RectTransform>(), {147.5f, 0, 422.5f, 25});

    // A longer label grows row 1's content at the next frame and re-centres it.
    label->GetComponent<engine::Text>()->SetText("Hello world");  // 105 wide
    lmtest::RunFrames(1);
    // Ten letters and a space make 105. With the spacing and the icon the content is 143 wide, so
    // the label starts at 213.5.
    ExpectBox(label, {(570 - 143) / 2.0f, 10, 105, 20});
}

TEST_F(Layout, ADisabledGroupLeavesChildrenWhereCodePutThem) {
    RectTransform* row = UIFactory::CreateObject("Row", root);
    row->SetSizeDelta({300, 50});
    auto* group = row->GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    // With child control off the group only places its children; they keep the sizes given below.
    group->SetChildControl(false, false);
    group->SetChildForceExpand(false, false);
    group->SetSpacing(10);
    auto* a = canvastest::MakeImage("A", row, {0, 0}, {40, 50})->rectTransform();
    auto* b = canvastest::MakeImage("B", row, {0, 0}, {60, 50})->rectTransform();
    lmtest::RunFrames(1);
    ExpectBox(a, {0, 0, 40, 50});
    ExpectBox(b, {50, 0, 60, 50});

    group->SetEnabled(false);
    // Anchored y points up while InParent's y points down, so -20 here is read back as 20 below.
    b->SetAnchoredPosition(b->anchoredPosition() + Vec2{100, -20});
    a->SetSizeDelta({80, 50});
    lmtest::RunFrames(2);
    ExpectBox(b, {150, 20, 60, 50});
    // The centre stays at x = 20, so a width of 80 spans -20 to 60.
    ExpectBox(a, {-20, 0, 80, 50});  // grew around its centre, not moved by the group

    // Enabling the group is enough to get a new layout. It takes back both hand-made moves but
    // keeps A's new width, so B starts at 80 + 10 = 90.
    group->SetEnabled(true);
    lmtest::RunFrames(1);
    ExpectBox(a, {0, 0, 80, 50});
    ExpectBox(b, {90, 0, 60, 50});

    // An ignored child is neither placed nor counted.
    auto* c = canvastest::MakeImage("C", row, {0, 0}, {30, 30})->rectTransform();
    // The flag is set before a frame runs, so the group has no chance to place C first.
    c->GetObject().AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    c->SetAnchoredPosition({-100, 0});
    lmtest::RunFrames(1);
    EXPECT_FLOAT_EQ(c->anchoredPosition().x, -100);
    ExpectBox(b, {90, 0, 60, 50});
}

TEST_F(Layout, GridPlacesBoardCellsInRowsOfAFixedColumnCount) {
    RectTransform* board = UIFactory::CreateObject("Board", root);
    board->SetSizeDelta({900, 900});
    auto* grid = board->GetObject().AddComponent<engine::GridLayoutGroup>();
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Cells fill row by row: index 14 goes to column 14 % 6 = 2 and row 14 / 6 = 2, at (300, 300).
    grid->SetConstraintCount(6);
    grid->SetCellSize({150, 150});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 36; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        // The images are made with no size at all; their 150 x 150 comes from the grid alone.
        cells.push_back(canvastest::MakeImage(name, board, {}, {})->rectTransform());
    }
    lmtest::RunFrames(1);
    for (int i : {0, 5, 6, 14, 35}) ExpectBox(cells[i], {150.0f * (i % 6), 150.0f * (i / 6), 150, 150});

    // A 4 x 4 level in the same area: larger cells, laid out again at the end of the frame.
    for (int i = 16; i < 36; ++i) cells[i]->GetObject().SetActive(false);
    grid->SetConstraintCount(4);
    grid->SetCellSize({225, 225});
    // The old place still holds, because the new settings take effect only when the frame runs.
    // Then cell 5 moves from column 5, row 0 to column 1, row 1.
    ExpectBox(cells[5], {750, 0, 150, 150});
    lmtest::RunFrames(1);
    ExpectBox(cells[5], {225, 225, 225, 225});

    // Moving a cell out of the grid keeps its place on screen.
    RectTransform* holder = UIFactory::CreateObject("Holder", root);
    // An odd offset makes the holder differ from the board, so a cell that kept its local position
    // would visibly jump.
    holder->SetAnchoredPosition({-77, 33});
    const auto before = cells[5]->GetScreenCorners();
    cells[5]->SetParent(holder, true);
    // The frame checks that no later layout pass moves the cell after it has changed parent.
    lmtest::RunFrames(1);
    const auto after = cells[5]->GetScreenCorners();
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(after[k].x, before[k].x, 1e-3f);
        EXPECT_NEAR(after[k].y, before[k].y, 1e-3f);
    }
}

TEST_F(Layout, FitterRecomputesAtOnceWhenAsked) {
    RectTransform* label = UIFactory::CreateObject("Label", root);
    label->SetSizeDelta({10, 20});
    auto* text = label->GetObject().AddComponent<engine::Text>();
    // Without wrapping the preferred width is that of the whole text on one line.
    text->SetWrapping(false);
    auto* fitter = label->GetObject().AddComponent<engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("Hi");
    lmtest::RunFrames(1);
    EXPECT_FLOAT_EQ(label->rect().width, 14);  // 'H' 10 + 'i' 4

    text->SetText("Hello world");
    EXPECT_FLOAT_EQ(label->rect().width, 14) << "the pass runs at the end of the frame";
    // Updates the width without running a frame: ten letters and a space give 105.
    fitter->RecomputeHorizontal();
    EXPECT_FLOAT_EQ(label->rect().width, 105);
    EXPECT_FLOAT_EQ(label->rect().height, 20) << "vertical fit is unconstrained";

    fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::MinSize);
    lmtest::RunFrames(1);
    // The text asks for no minimum width, so fitting to the minimum collapses the label to 0.
    EXPECT_FLOAT_EQ(label->rect().width, 0);
}

TEST_F(Layout, ForceRebuildPlacesNewChildrenBeforeTheFrameEnds) {
    RectTransform* column = UIFactory::CreateObject("Column", root);
    column->SetSizeDelta({200, 400});
    auto* group = column->GetObject().AddComponent<engine::VerticalLayoutGroup>();
    group->SetChildControl(true, false);
    group->SetChildForceExpand(true, false);
    group->SetSpacing(10);
    // Lays out the empty column first, so the call below has only the newly added children to deal
    // with.
    lmtest::RunFrames(1);
    auto* a = canvastest::MakeImage("A", column, {50, 50}, {20, 30})->rectTransform();
    auto* b = canvastest::MakeImage("B", column, {50, 50}, {20, 40})->rectTransform();
    // No frame runs after this call, so the boxes below can only come from it. Both widths grow
    // from 20 to 200, and B starts at 30 + 10 = 40.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
    ExpectBox(a, {0, 0, 200, 30});
    ExpectBox(b, {0, 40, 200, 40});
}

TEST_F(Layout, ImagesReportTheirSpriteSize) {
    struct Catalog : engine::ISpriteCatalog {
        // An unknown name gives no size, which the row below treats as 0 x 0.
        std::optional<Vec2> SpriteSize(std::string_view name) override {
            if (name == "coin") return Vec2{64, 48};
            return std::nullopt;
        }
    };
    engine::SpriteCatalog::Set(std::make_shared<Catalog>());
    RectTransform* row = UIFactory::CreateObject("Row", root);
    row->SetSizeDelta({500, 100});
    auto* group = row->GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    // Child control is left at the group's default. The coin's 64 x 48 shows that this sizes
    // children on both axes.
    group->SetChildForceExpand(false, false);
    auto* coin = canvastest::MakeImage("Coin", row, {}, {});
    coin->SetSprite("coin");
    auto* unknown = canvastest::MakeImage("Unknown", row, {}, {});
    unknown->SetSprite("missing");
    lmtest::RunFrames(1);
    ExpectBox(coin->rectTransform(), {0, 0, 64, 48});
    ExpectBox(unknown->rectTransform(), {64, 0, 0, 0});

    auto* loose = canvastest::MakeImage("Loose", root, {0, 0}, {10, 10});
    // Stretched anchors are the hard case: the size delta is then relative to the parent, yet the
    // native size must come out as exactly 64 x 48.
    loose->rectTransform()->SetStretch();
    loose->SetSprite("coin");
    EXPECT_TRUE(loose->SetNativeSize());
    EXPECT_EQ(loose->rectTransform()->size(), (Vec2{64, 48}));
    loose->SetSprite("missing");
    EXPECT_FALSE(loose->SetNativeSize());
    // A failed call leaves the size from the last successful one untouched.
    EXPECT_EQ(loose->rectTransform()->size(), (Vec2{64, 48}));
}

}  // namespace
