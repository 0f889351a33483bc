// The tutorial board rendered headless to PNG (kept under the build folder,
// board_render/): a game in play (two words found and marked in the panel,
// the idle hint on the next word, a bone), and every stroke look drawn
// straight and diagonally. Pixels are checked where only one stroke lies
// and no letter is: between the two cells of a stroke.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "engine/render/Renderer.h"
#include "game/TemplateValues.h"
#include "game/board/HintMarkerLine.h"
#include "game/board/HintMarkerLineTutor.h"
#include "game/board/MarkerLineTemplates.h"
#include "game/board/WordsView.h"
#include "runtime/extensions/StringExtensions.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::render::Pixel;
using engine::render::Renderer;
using lmtest::FrameDriver;
using Quillon::MarkerLineTemplates;

const Color kBoardColor = lm::StringExtensions::ToColor("#FFFFFF");

std::string OutputPath(const std::string& name) {
    const std::string dir = std::string(LM_BINARY_DIR) + "/board_render";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

std::string Str(Pixel p) { return fmt::format("({},{},{})", p.r, p.g, p.b); }

// Within tol of the colour laid over the board.
bool Near(Pixel p, Color c, int tol = 4) {
    const Color over = Color::Lerp(kBoardColor, c.WithAlpha(1), c.a);
    return std::abs(p.r - Channel(over.r)) <= tol && std::abs(p.g - Channel(over.g)) <= tol &&
           std::abs(p.b - Channel(over.b)) <= tol;
}
bool Differs(Pixel p, Color c, int by) {
    return std::abs(p.r - Channel(c.r)) + std::abs(p.g - Channel(c.g)) + std::abs(p.b - Channel(c.b)) > by;
}

class BoardRender : public ::testing::Test {
protected:
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(540, 960);  // 0.5 pixels per canvas unit
    std::unique_ptr<lmtest::TestBoard> board;
    Client::TemplateValues markers{MarkerLineTemplates::kAssetName};

    void SetUp() override {
        ASSERT_NE(renderer, nullptr);
        Renderer::InstallServices();
        renderer->SetClearColor(lm::StringExtensions::ToColor("#F6EFE3"));
        board = std::make_unique<lmtest::TestBoard>(Vec2{0, 330}, kBoardColor);
    }
    void TearDown() override { board.reset(); }

    // The screen pixel between two cells.
    Pixel Between(int r0, int c0, int r1, int c1) const {
        const Vec2 p = (board->CellScreen(r0, c0) + board->CellScreen(r1, c1)) * 0.5f;
        return renderer->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // A brush look drawn between two cells, and the colour expected there
    // (none for the looks whose texture has no single colour).
    std::optional<Color> Expected(int brush, int colour) const {
        if (brush == 8) return std::nullopt;
        const auto values = markers.Children("brushes")[static_cast<std::size_t>(brush)];
        const std::string look = values.GetString("look", "");
        if (look == "Color") return values.GetColors("colors")[static_cast<std::size_t>(colour)];
        if (look == "Gradient") {
            const auto pairs = values.GetColorPairs("gradients");
            const auto& [from, to] = pairs[static_cast<std::size_t>(colour)];
            return Color::Lerp(from, to, 0.5f);
        }
        return std::nullopt;
    }
    // Draws the looks (brushes 0 to 8, then the idle hint and the tutorial
    // stroke) on the given cell pairs; returns the hint and tutorial strokes.
    void DrawLooks(const std::vector<std::array<int, 4>>& slots) {
        ASSERT_EQ(slots.size(), 11u);
        for (int brush = 0; brush < 9; ++brush) {
            const auto& s = slots[static_cast<std::size_t>(brush)];
            ASSERT_NE(board->Stroke(MarkerLineTemplates::BrushTemplate(brush), brush + 1, s[0], s[1], s[2], s[3]),
                      nullptr);
        }
        const auto& h = slots[9];
        auto* hint = board->Stroke<Quillon::HintMarkerLine>(MarkerLineTemplates::kHintTemplate, 0, h[0], h[1], h[2], h[3]);
        ASSERT_NE(hint, nullptr);
        hint->ShowLine(board->Cell(h[2], h[3])->RectTransform(), board->cells);
        const auto& t = slots[10];
        auto* tutor = board->Stroke<Quillon::HintMarkerLineTutor>(MarkerLineTemplates::kTutorTemplate, 0, t[0], t[1],
                                                                   t[2], t[3]);
        ASSERT_NE(tutor, nullptr);
        tutor->ShowLine(board->Cell(t[2], t[3])->RectTransform(), board->cells, 2, 4, false);
        FrameDriver::Steps(30);  // 0.5 s: every stroke faded in, the tutorial one fully drawn
        renderer->RenderFrame();
    }
    void CheckLooks(const std::vector<std::array<int, 4>>& slots) {
        for (int look = 0; look < 11; ++look) {
            const auto& s = slots[static_cast<std::size_t>(look)];
            SCOPED_TRACE(::testing::Message() << "look " << look << " between (" << s[0] << "," << s[1] << ") and ("
                                              << s[2] << "," << s[3] << ")");
            const Pixel p = Between(s[0], s[1], s[2], s[3]);
            EXPECT_TRUE(Differs(p, kBoardColor, 30)) << Str(p);
            const auto want = look < 9 ? Expected(look, look + 1) : std::nullopt;
            if (want) {
                EXPECT_TRUE(Near(p, *want)) << Str(p);
            }
        }
    }
};

TEST_F(BoardRender, AGameInPlay) {
    // HAVE found with brush 0 colour 0, DAY (diagonal) with brush 2 colour 1.
    ASSERT_NE(board->Stroke(MarkerLineTemplates::BrushTemplate(0), 0, 0, 0, 0, 3), nullptr);
    ASSERT_NE(board->Stroke(MarkerLineTemplates::BrushTemplate(1), 1, 2, 3, 4, 1), nullptr);
    // The idle hint on NICE, the first word not found, its hand on the way.
    auto* hint = board->Stroke<Quillon::HintMarkerLine>(MarkerLineTemplates::kHintTemplate, 0, 0, 5, 3, 5);
    hint->ShowLine(board->Cell(3, 5)->RectTransform(), board->cells);
    board->Cell(4, 4)->SetBone(true);

    auto* panel = engine::templates::TemplateRegistry::Instantiate<Quillon::WordsView>(
        Quillon::WordsView::kTemplateName, &board->canvas->GetObject(), false);
    ASSERT_NE(panel, nullptr);
    panel->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -400});
    panel->Init({{"HAVE", "Manage to succeed"}, {"NICE", "Discover"}, {"DAY", "Lots of laughs"},
                 {"FRIEND", "A part of a phrase"}},
                1000);
    panel->ShowAnswer("HAVE", true, false, true);
    panel->ShowAnswer("DAY", true, false, true);
    FrameDriver::RunFor(2.6);  // the hint shown, its hand halfway down the word
    ASSERT_TRUE(renderer->Screenshot(OutputPath("board_play.png")));

    const Color have = *Expected(0, 0);
    EXPECT_TRUE(Near(Between(0, 1, 0, 2), have)) << Str(Between(0, 1, 0, 2));
    // DAY's gradient runs along its bar, from half a width before D to half a width after Y.
    const auto gradient = markers.Children("brushes")[1].GetColorPairs("gradients")[1];
    const float diagonal = board->cellSize * std::sqrt(2.0f), w = board->Width();
    const float along = (diagonal / 2 + w / 2) / (2 * diagonal + w);
    EXPECT_TRUE(Near(Between(2, 3, 3, 2), Color::Lerp(gradient.first, gradient.second, along), 6))
        << Str(Between(2, 3, 3, 2));
    EXPECT_TRUE(Differs(Between(1, 5, 2, 5), kBoardColor, 20)) << "the idle hint";
    EXPECT_TRUE(Near(Between(4, 0, 5, 1), kBoardColor.WithAlpha(1), 2)) << "no stroke on FRIEND yet";
    // The found words are struck through in the panel, the others are not.
    const Color line = Client::TemplateValues(Quillon::WordsView::kTemplateName).Child("item").GetColor("lineColor", {});
    for (const auto& [word, item] : panel->WordItemViews()) {
        const Vec2 c = item->StrikeLine()->ParentRect()->ScreenCenter();
        const Pixel p = renderer->PixelAt(static_cast<int>(c.x), static_cast<int>(c.y));
        const bool struck = std::abs(p.r - Channel(line.r)) + std::abs(p.g - Channel(line.g)) +
                                std::abs(p.b - Channel(line.b)) <= 12;
        EXPECT_EQ(struck, word == "HAVE" || word == "DAY") << word << " " << Str(p) << " at " << c.x << "," << c.y;
    }
    // The file on disk holds the same frame.
    const Vec2 mid = (board->CellScreen(0, 1) + board->CellScreen(0, 2)) * 0.5f;
    const auto filed = lmtest::PngPixel(OutputPath("board_play.png"), static_cast<int>(mid.x), static_cast<int>(mid.y));
    const Pixel drawn = Between(0, 1, 0, 2);
    EXPECT_EQ(filed, (std::array<int, 3>{drawn.r, drawn.g, drawn.b}));
}

TEST_F(BoardRender, EveryLookStraight) {
    // Two-cell strokes along the rows: three to a row, rows 0 to 3.
    std::vector<std::array<int, 4>> slots;
    for (int i = 0; i < 11; ++i) slots.push_back({i / 3, 2 * (i % 3), i / 3, 2 * (i % 3) + 1});
    DrawLooks(slots);
    ASSERT_TRUE(renderer->SavePng(OutputPath("board_looks_straight.png")));
    CheckLooks(slots);
    EXPECT_TRUE(Near(Between(4, 0, 5, 1), kBoardColor.WithAlpha(1), 2)) << "rows 4 and 5 stay empty";
}

TEST_F(BoardRender, EveryLookDiagonal) {
    // Two-cell strokes down-right on parallel diagonals, none sharing a cell.
    const std::vector<std::array<int, 4>> slots = {
        {0, 0, 1, 1}, {2, 2, 3, 3}, {4, 4, 5, 5}, {0, 1, 1, 2}, {2, 3, 3, 4}, {1, 0, 2, 1},
        {3, 2, 4, 3}, {0, 2, 1, 3}, {2, 4, 3, 5}, {2, 0, 3, 1}, {4, 2, 5, 3}};
    DrawLooks(slots);
    ASSERT_TRUE(renderer->SavePng(OutputPath("board_looks_diagonal.png")));
    CheckLooks(slots);
    EXPECT_TRUE(Near(Between(0, 5, 1, 4), kBoardColor.WithAlpha(1), 2)) << "the top right corner stays empty";
}

}  // namespace
