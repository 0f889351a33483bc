// Highlighter strokes: the snapping of the end point (a table over a 6 x 6
// board of 100-unit cells), the bar's angle, a stroke on a headless board
// following the pointer or a draw position and reporting its end, pointed
// exactly at a cell, replayed and erased; each brush template's look with
// its colour index.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/GradientEffect.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/core/Weak.h"
#include "engine/io/Resources.h"
#include "game/TemplateValues.h"
#include "game/board/ColorMarkerLine.h"
#include "game/board/GradientMarkerLine.h"
#include "game/board/HintBoosterMerkarLine.h"
#include "game/board/MagicTextureMarkerLine.h"
#include "game/board/MarkerLineTemplates.h"
#include "game/board/TextureMarkerLine.h"
#include "runtime/extensions/StringExtensions.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using engine::Vec2;
using lmtest::FrameDriver;
using Quillon::BaseMarkerLine;
using Quillon::MarkerLineTemplates;

// A 6 x 6 board of 100-unit cells centred on the origin: centres at -250 ...
// 250; the end may reach an edge centre plus a seventh of a cell.
const float kReach = 250.0f + 100.0f / 7.0f;
// The rect takes its lower corner and its size, so its sides lie at -264.29 and 264.29 on both
// axes. An end can therefore pass the centre of an edge cell at 250, but stays short of that
// cell's own edge at 300.
const engine::Rect kBorders{-kReach, -kReach, 2 * kReach, 2 * kReach};

// The tolerance applies to x and y separately. The tight default suits plain arithmetic, while
// checks that go through world positions pass a wider one.
void ExpectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Each row holds a start, the raw offset to the pointer and the offset SnapLine must return. The
// ratio r = |dx| / |dy| picks the line: a diagonal in a band that takes 0.67 but not 1.33, a
// horizontal above the band and a vertical below it.
TEST(MarkerLineSnap, EndsOnTheEightLinesInsideTheBorders) {
    struct Case {
        const char* what;
        Vec2 start, d, expected;
    };
    // This is 114.29 units of room. The offset {100, -120} has r = 0.83, but 120 to the right does
    // not fit, so both sides become 100. With {120, -140} even the 120 is cut to 114.29, and both
    // sides take that length.
    const float edge = kReach - 150.0f;  // from the centre at 150 to the border
    // The row "clamped first" fixes the order of the steps: 180 is cut to 114.29 before the ratio
    // is taken, so r = 114.29 / 200 = 0.57 and the line is vertical. The uncut ratio of 0.9 would
    // have made a diagonal.
    const Case cases[] = {
        {"3 right, 2 down (r = 1.5): horizontal", {-250, 250}, {300, -200}, {300, 0}},
        {"3 right, 3 down: exactly diagonal", {-250, 250}, {300, -300}, {300, -300}},
        {"4 right, 3 down (r = 1.33...): horizontal, 1.33 is excluded", {-250, 250}, {400, -300}, {400, 0}},
        {"2 right, 3 down (r = 0.67): diagonal, the shorter side grows", {-250, 250}, {200, -300}, {300, -300}},
        {"flat: horizontal", {-250, 250}, {250, 10}, {250, 0}},
        {"steep: vertical", {-250, 250}, {-10, -250}, {0, -250}},
        {"a tie outside the band is impossible; zero length is vertical", {0, 0}, {0, 0}, {0, 0}},
        {"up and left, diagonal", {250, -250}, {-300, 290}, {-300, 300}},
        {"towards an edge with no room for the longer side: the shorter side", {150, 150}, {100, -120},
         {100, -100}},
        {"towards an edge where even the shorter side is clamped", {150, 150}, {120, -140}, {edge, -edge}},
        {"clamped first: too steep for the band, vertical", {150, 150}, {180, -200}, {0, -200}},
        {"a pointer beyond the board's edge: the border", {-250, 250}, {1000, 0}, {kReach + 250, 0}},
        {"beyond a corner: the diagonal to the corner", {-250, 250}, {900, -900}, {kReach + 250, -kReach - 250}},
        {"beyond the edge along a column", {-250, -250}, {5, 2000}, {0, kReach + 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 d = BaseMarkerLine::SnapLine(c.start, c.d, kBorders);
        ExpectNear(d, c.expected, 1e-2f);
        // Besides the table's value, each result must keep two rules: the end lies within the
        // borders, and the offset is horizontal, vertical or has sides of equal length.
        const Vec2 end = c.start + d;
        EXPECT_GE(end.x, kBorders.xMin() - 1e-3f);
        EXPECT_LE(end.x, kBorders.xMax() + 1e-3f);
        EXPECT_GE(end.y, kBorders.yMin() - 1e-3f);
        EXPECT_LE(end.y, kBorders.yMax() + 1e-3f);
        EXPECT_TRUE(d.x == 0 || d.y == 0 || std::fabs(std::fabs(d.x) - std::fabs(d.y)) < 1e-3f);
    }
}

// Angles are in degrees, counterclockwise from the positive x axis, in the range that has -90 for
// straight down and 180 for straight left.
TEST(MarkerLineSnap, TheBarTurnsToTheDirection) {
    struct Case {
        Vec2 d;
        float degrees;
    };
    // The last row is there for negative zero: atan2(-0.0, -5) is -180, yet a stroke to the left
    // must give 180 whatever the sign of its zero. A zero offset has no direction and counts as 0
    // degrees.
    const Case cases[] = {{{100, 0}, 0},     {{0, 100}, 90},   {{-100, 0}, 180}, {{0, -100}, -90},
                          {{100, -100}, -45}, {{-70, 70}, 135}, {{0, 0}, 0},      {{-5, -0.0f}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.d.x << "," << c.d.y);
        EXPECT_NEAR(BaseMarkerLine::LineAngle(c.d), c.degrees, 1e-3f);
    }
}

class StrokeOnBoard : public ::testing::Test {
protected:
    lmtest::TestBoard board;
    // One entry per report from a stroke, in order: the end point in world space and the flag that
    // came with it. Tests read its size to tell whether a call reported at all.
    std::vector<std::pair<Vec2, bool>> reports;

    // The stroke is returned after Init but before BeginDraw, so it has no start cell yet and has
    // reported nothing. A test sets the pointer or a draw position first, because BeginDraw
    // already reads it.
    BaseMarkerLine* NewStroke(int brush = 0, int colorIndex = 0) {
        auto* line = engine::templates::TemplateRegistry::Instantiate<BaseMarkerLine>(
            MarkerLineTemplates::BrushTemplate(brush), &board.lines->GetObject(), false);
        line->Init(board.borders, board.Width(), [this](Vec2 end, bool force) { reports.emplace_back(end, force); },
                   colorIndex);
        return line;
    }
    // A point of the board's local space on the screen.
    Vec2 Screen(Vec2 local) const { return board.lines->LocalToScreenPoint(local); }
    // Reported ends, SetEndPoint and marker positions are in world space, while the pointer and
    // DrawPosition take screen points. Mixing the two helpers up would compare different spaces.
    Vec2 World(Vec2 local) const { return board.lines->TransformPoint(local); }
    // The frame is stepped after the move, so the new position is in place before the caller asks
    // the stroke to draw.
    static void PointerAt(Vec2 screen) {
        engine::PointerInput::Move(screen);
        FrameDriver::Step();
    }
};

TEST_F(StrokeOnBoard, InitMakesAWidthSquare) {
    BaseMarkerLine* line = NewStroke();
    const float w = board.Width();
    EXPECT_EQ(line->LineRect()->sizeDelta(), (Vec2{w, w}));
    EXPECT_EQ(line->RectTransform()->sizeDelta(), (Vec2{w, w}));
    // The end marker sits half a width inside the right end. In a bar of w x w that is the centre,
    // so the end of an undrawn stroke falls on its start.
    EXPECT_EQ(line->LineEnd()->anchoredPosition(), (Vec2{-w / 2, 0}));
    EXPECT_FLOAT_EQ(line->Line()->pixelsPerUnitMultiplier(), 128.0f / w);
}

TEST_F(StrokeOnBoard, FollowsThePointerSnapsAndReportsItsEnd) {
    BaseMarkerLine* line = NewStroke();
    const float c = board.cellSize, w = board.Width();
    // The pointer rests on the start cell, so the stroke that BeginDraw makes has zero length and
    // its one report is the start itself.
    PointerAt(board.CellScreen(0, 0));
    line->BeginDraw(board.Cell(0, 0)->RectTransform());
    ASSERT_EQ(reports.size(), 1u);
    ExpectNear(reports[0].first, World(board.CellCentre(0, 0)), 0.05f);
    EXPECT_FALSE(reports[0].second);
    // A zero-length stroke is a w x w square at the start.
    ExpectNear(line->LineRect()->sizeDelta(), {w, w});

    // Three cells right and two down, with the pointer a little off: horizontal.
    PointerAt(Screen(board.CellCentre(2, 3) + Vec2{4, -3}));
    // With cells of 100 units the offset would be {304, -203}, so r is about 1.5 and the stroke
    // snaps to the horizontal. The 4 units to the right survive, since an end is not rounded to a
    // cell centre. The argument comes back as the report's second value.
    line->Draw(true);
    ASSERT_EQ(reports.size(), 2u);
    const Vec2 end = board.CellCentre(0, 0) + Vec2{3 * c + 4, 0};
    ExpectNear(reports[1].first, World(end), 0.05f);
    EXPECT_TRUE(reports[1].second);
    // The bar reaches half a width past both its start and its end, so its length is the distance
    // between them plus w.
    ExpectNear(line->LineRect()->sizeDelta(), {3 * c + 4 + w, w}, 0.05f);
    EXPECT_NEAR(line->RotatedTransform()->localEulerAngles().z, 0, 1e-3);
    // The far end's marker is the end point: half a width inside the bar.
    ExpectNear(line->LineEnd()->position(), World(end), 0.05f);

    // Down the diagonal, and a draw position in place of the pointer.
    line->DrawPosition(board.CellScreen(3, 3));
    // The pointer is moved to another corner on purpose. The report must still name cell (3, 3),
    // which shows that a draw position wins over the pointer.
    PointerAt(board.CellScreen(5, 0));
    line->Draw(false);
    ASSERT_EQ(reports.size(), 3u);
    ExpectNear(reports[2].first, World(board.CellCentre(3, 3)), 0.05f);
    EXPECT_NEAR(line->RotatedTransform()->localEulerAngles().z, -45, 1e-2);
    EXPECT_EQ(line->GetDrawPosition(), board.CellScreen(3, 3));
}

TEST_F(StrokeOnBoard, APointerOffTheBoardStopsAtTheBorder) {
    BaseMarkerLine* line = NewStroke();
    line->DrawPosition(Screen({2000, board.CellCentre(2, 0).y}));
    line->BeginDraw(board.Cell(2, 0)->RectTransform());
    // The limit is the last column's centre plus a seventh of a cell, the same reach as in the
    // snapping table. The row is the start's own, so the cut changes only the length and the
    // stroke stays horizontal.
    const float edge = board.CellCentre(2, 5).x + board.cellSize / 7;
    ExpectNear(reports.back().first, World({edge, board.CellCentre(2, 0).y}), 0.05f);
}

TEST_F(StrokeOnBoard, SetEndPointPointsExactlyWithoutSnapOrReport) {
    BaseMarkerLine* line = NewStroke();
    line->DrawPosition(board.CellScreen(0, 0));
    line->BeginDraw(board.Cell(0, 0)->RectTransform());
    // BeginDraw has reported once by now. Clearing that entry lets the next check show that
    // SetEndPoint itself reports nothing.
    reports.clear();
    // A point off the eight lines and outside the borders is taken as it is.
    const Vec2 target = board.CellCentre(0, 0) + Vec2{300, -100};
    line->SetEndPoint(World(target));
    EXPECT_TRUE(reports.empty());
    // The distance is sqrt(300 * 300 + 100 * 100) = 316.2, plus a width for the two ends. Snapping
    // would have dropped the -100, since r = 3, and left a distance of 300.
    ExpectNear(line->LineRect()->sizeDelta(), {std::sqrt(300.0f * 300 + 100 * 100) + board.Width(), board.Width()},
               0.05f);
    // The expected angle is about -18.4 degrees, which none of the eight lines has.
    EXPECT_NEAR(line->RotatedTransform()->localEulerAngles().z, BaseMarkerLine::LineAngle({300, -100}), 1e-2);
    ExpectNear(line->LineEnd()->position(), World(target), 0.05f);
}

TEST_F(StrokeOnBoard, AnErasedStrokeIsGone0Point6SecondsLater) {
    BaseMarkerLine* line = NewStroke();
    line->DrawPosition(board.CellScreen(0, 3));
    line->BeginDraw(board.Cell(0, 0)->RectTransform());
    // Both the component and its object are watched, so the test sees the whole stroke go and not
    // just the component. A Weak can still be asked after that, while the raw pointer can't be
    // used.
    engine::Weak<BaseMarkerLine> weak(line);
    engine::Weak<engine::Object> object(&line->GetObject());
    line->Erase();
    FrameDriver::RunFor(0.3);
    // The pointer is used again just below, so the test has to stop here if the stroke went too
    // early. By 0.3 s the bar has shrunk back to a square but is still faintly visible.
    ASSERT_TRUE(weak.Alive());
    EXPECT_NEAR(line->LineRect()->sizeDelta().x, board.Width(), 0.5);
    EXPECT_NEAR(line->Group()->alpha(), 0.1f, 0.01f);
    FrameDriver::RunFor(0.28);
    // At 0.58 s the stroke must still exist and at 0.62 s it must be gone, which brackets the 0.6
    // s from both sides.
    ASSERT_TRUE(weak.Alive());
    FrameDriver::RunFor(0.04);
    EXPECT_FALSE(weak.Alive());
    EXPECT_FALSE(object.Alive());
}

TEST_F(StrokeOnBoard, AReplayDrawsTheBarAgainOverItsLetters) {
    struct Case {
        bool doubleSpeed;
        // The growth takes 0.15 s a letter, so 4 letters need 0.6 s, and half of that at double
        // speed.
        float growTime;  // 4 letters
    };
    for (const Case& c : {Case{false, 0.6f}, Case{true, 0.3f}}) {
        SCOPED_TRACE(c.doubleSpeed);
        BaseMarkerLine* line = NewStroke();
        line->DrawPosition(board.CellScreen(0, 3));
        line->BeginDraw(board.Cell(0, 0)->RectTransform());
        // The full size has to be read before the replay starts, because DrawEmulatedFinger sets
        // the bar to zero at once.
        const Vec2 full = line->LineRect()->sizeDelta();
        line->PrepareAnimation();
        line->DrawEmulatedFinger(c.doubleSpeed, 4);
        EXPECT_EQ(line->LineRect()->sizeDelta(), (Vec2{0, 0}));
        EXPECT_EQ(line->Group()->alpha(), 0.0f);
        FrameDriver::Step();
        FrameDriver::Step();
        EXPECT_NEAR(line->LineRect()->sizeDelta().y, board.Width(), 1e-3);
        FrameDriver::RunFor(0.1);
        EXPECT_FLOAT_EQ(line->Group()->alpha(), 1.0f);
        EXPECT_LT(line->LineRect()->sizeDelta().x, full.x);
        // About 0.68 s have passed here at normal speed, more than the 0.6 s of growth, and the
        // bar is still short. The growth therefore starts a little after the call, and the 0.1 s
        // that follow bring it to its end.
        FrameDriver::RunFor(c.growTime - 0.05);
        EXPECT_LT(line->LineRect()->sizeDelta().x, full.x);
        EXPECT_TRUE(line->IsReplaying());
        FrameDriver::RunFor(0.1);
        EXPECT_EQ(line->LineRect()->sizeDelta(), full);
        EXPECT_FALSE(line->IsReplaying());
        engine::Object::Destroy(&line->GetObject());
    }
}

TEST_F(StrokeOnBoard, TheNameOfAFoundWordsStroke) {
    BaseMarkerLine* line = NewStroke();
    line->SetWordName("FRIEND");
    EXPECT_EQ(line->GetObject().Name(), "Stroke_FRIEND");
    // The path also shows where strokes live: under the board's Lines object, which NewStroke
    // passes as their parent.
    EXPECT_EQ(line->GetObject().Path(), "Canvas/Board/Lines/Stroke_FRIEND");
}

TEST_F(StrokeOnBoard, EachBrushTemplateAppliesItsColourIndex) {
    const Client::TemplateValues markers(MarkerLineTemplates::kAssetName);
    const auto brushes = markers.Children("brushes");
    ASSERT_EQ(brushes.size(), 8u);
    // There is one template more than there are brushes in the data. The extra one, at index 8, is
    // the booster's stroke, which is checked after the loop.
    ASSERT_EQ(MarkerLineTemplates::BrushTemplates().size(), 9u);
    for (int brush = 0; brush < 8; ++brush) {
        const Client::TemplateValues& values = brushes[static_cast<std::size_t>(brush)];
        const std::string look = values.GetString("look", "");
        // 0, 5 and 11 are the first, a middle and the last of 12 entries. 12 and -1 lie just
        // outside on either side.
        for (int colour : {0, 5, 11, 12, -1}) {
            SCOPED_TRACE(::testing::Message() << "brush " << brush << " (" << look << ") colour " << colour);
            BaseMarkerLine* line = NewStroke(brush, colour);
            // An index outside 0 to 11 falls back to the first entry: 11 stays 11, while 12 and -1
            // both give 0.
            const std::size_t entry = colour >= 0 && colour < 12 ? static_cast<std::size_t>(colour) : 0;
            if (look == "Color") {
                auto* l = dynamic_cast<Quillon::ColorMarkerLine*>(line);
                ASSERT_NE(l, nullptr);
                ASSERT_EQ(l->LineColors().size(), 12u);
                EXPECT_EQ(l->Line()->color(), values.GetColors("colors")[entry]);
                // The index is kept as it was given even when the look fell back: a stroke made
                // with 12 shows entry 0 but still answers 12.
                EXPECT_EQ(l->GetColorIndex(), colour);
            } else if (look == "Gradient") {
                auto* l = dynamic_cast<Quillon::GradientMarkerLine*>(line);
                ASSERT_NE(l, nullptr);
                const auto pairs = values.GetColorPairs("gradients");
                ASSERT_EQ(pairs.size(), 12u);
                EXPECT_EQ(l->Gradient()->from(), pairs[entry].first);
                EXPECT_EQ(l->Gradient()->to(), pairs[entry].second);
                EXPECT_EQ(l->GetColorIndex(), colour);
            } else if (look == "Texture") {
                auto* l = dynamic_cast<Quillon::TextureMarkerLine*>(line);
                ASSERT_NE(l, nullptr);
                ASSERT_EQ(values.GetColors("colors").size(), 12u);
                EXPECT_EQ(l->TextureImage()->color(), values.GetColors("colors")[entry]);
                EXPECT_FLOAT_EQ(l->TextureImage()->pixelsPerUnitMultiplier(), 128.0f / board.Width());
                // A texture stroke is tinted by the index but does not keep it: made with 5, it
                // shows entry 5 and answers 0. The sprite look below does the same.
                EXPECT_EQ(l->GetColorIndex(), 0);
            } else {
                ASSERT_EQ(look, "MagicTexture");
                auto* l = dynamic_cast<Quillon::MagicTextureMarkerLine*>(line);
                ASSERT_NE(l, nullptr);
                ASSERT_EQ(values.GetStrings("sprites").size(), 12u);
                EXPECT_EQ(l->TextureImage()->sprite(), values.GetStrings("sprites")[entry]);
                EXPECT_EQ(l->GetColorIndex(), 0);
            }
            engine::Object::Destroy(&line->GetObject());
        }
    }
    auto* booster = dynamic_cast<Quillon::HintBoosterMerkarLine*>(NewStroke(8, 3));
    ASSERT_NE(booster, nullptr);
    // The second image is scaled for a bar 18 units narrower than the stroke, so its multiplier is
    // larger than one made from the full width.
    EXPECT_FLOAT_EQ(booster->SecondImage()->pixelsPerUnitMultiplier(), 128.0f / (board.Width() - 18));
    EXPECT_EQ(booster->GetColorIndex(), 0);
}

// The brush loop checks a look only if some brush uses it. Without this test, a look dropped from
// the data would leave its branch unrun and nothing would fail.
TEST_F(StrokeOnBoard, EveryLookAppearsAmongTheBrushes) {
    std::vector<std::string> looks;
    for (const auto& b : Client::TemplateValues(MarkerLineTemplates::kAssetName).Children("brushes"))
        looks.push_back(b.GetString("look", ""));
    for (const char* look : {"Color", "Gradient", "Texture", "MagicTexture"})
        EXPECT_NE(std::find(looks.begin(), looks.end(), look), looks.end()) << look;
}


// A copy made after the overrides change takes them; one made after they go takes the shipped look again.
TEST_F(StrokeOnBoard, EachCopyTakesTheOverridesInForceWhenItIsMade) {
    // The colour is copied out before the stroke is destroyed, so every call makes a new stroke
    // and leaves none behind. If the brush is not a ColorMarkerLine, the check fails and a default
    // colour comes back.
    const auto colourOfBrush0 = [this] {
        auto* line = dynamic_cast<Quillon::ColorMarkerLine*>(NewStroke(0, 0));
        EXPECT_NE(line, nullptr);
        const engine::Color colour = line ? line->Line()->color() : engine::Color{};
        if (line) engine::Object::Destroy(&line->GetObject());
        return colour;
    };
    const engine::Color shipped =
        Client::TemplateValues(MarkerLineTemplates::kAssetName).Children("brushes").front().GetColors("colors")[0];
    EXPECT_EQ(colourOfBrush0(), shipped);
    const engine::Color overridden = lm::StringExtensions::ToColor("#102030");
    // If the two colours were equal, the checks below would pass without any override being
    // applied.
    ASSERT_NE(overridden, shipped);
    engine::Json colours = engine::Json::array();
    // The list keeps the 12 entries that the brush has in the shipped data.
    for (int i = 0; i < 12; ++i) colours.push_back("#102030");
    engine::Resources::SetOverrides(engine::Json{
        {MarkerLineTemplates::kAssetName,
         {{"brushes", engine::Json::array({engine::Json{{"look", "Color"}, {"colors", colours}}})}}}});
    EXPECT_EQ(colourOfBrush0(), overridden);
    EXPECT_EQ(colourOfBrush0(), overridden);
    // An empty object takes the overrides away. The same brush must then show its shipped colour,
    // so no earlier copy's look may have been kept for later ones.
    engine::Resources::SetOverrides(engine::Json::object());
    EXPECT_EQ(colourOfBrush0(), shipped);
}

}  // namespace
