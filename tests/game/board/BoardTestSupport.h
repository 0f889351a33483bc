#pragma once
// A letter board on a headless canvas for the board's tests: the game's
// templates registered, a root canvas, and the tutorial level's 6 x 6 cells
// laid out in a square under "Canvas/Board/Cells", with a stroke holder
// "Canvas/Board/Lines" below them and the play engine's stroke borders.

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/GameConstants.h"
#include "game/GameTemplates.h"
#include "game/board/BaseMarkerLine.h"
#include "game/board/CellView.h"
#include "game/level/LevelLetters.h"
#include "game/level/TutorialLevel.h"

namespace lmtest {

class TestBoard {
public:
    static constexpr float kBoardSize = 1000.0f;

    explicit TestBoard(engine::Vec2 position = {0, 300}, engine::Color background = engine::Color::Clear()) {
        engine::SceneManager::Register("Board", [](engine::Scene&) {});
        engine::SceneManager::Load("Board");
        Client::GameTemplates::Register();
        canvas = engine::UIFactory::CreateRootCanvas("Canvas");
        board = engine::UIFactory::CreateObject("Board", canvas->rectTransform());
        board->SetSizeDelta({kBoardSize, kBoardSize});
        board->SetAnchoredPosition(position);
        auto* back = board->GetObject().AddComponent<engine::Image>();
        back->SetColor(background);
        back->SetRaycastTarget(false);
        lines = engine::UIFactory::CreateStretched("Lines", board);
        cells = engine::UIFactory::CreateStretched("Cells", board);
        level = lm::TutorialLevel::Model().level;
        const int n = level.SizeX();
        cellSize = kBoardSize / static_cast<float>(n);
        for (int row = 0; row < level.SizeY(); ++row)
            for (int column = 0; column < n; ++column) {
                auto* cell = engine::templates::TemplateRegistry::Instantiate<Quillon::CellView>(
                    Quillon::CellView::kTemplateName, &cells->GetObject(), false);
                cell->GetObject().SetName(Quillon::CellView::NameFor(row, column));
                cell->RectTransform()->SetSizeDelta({cellSize, cellSize});
                cell->RectTransform()->SetAnchoredPosition(CellCentre(row, column));
                const auto letter = lm::LevelLetters::CodePoints(level.matrix[row][column]);
                cell->Init(level.CellIndex(row, column), letter && !letter->empty() ? letter->front() : U'?',
                           13.4f / static_cast<float>(n), false, nullptr, nullptr, nullptr, nullptr);
                cellViews.push_back(cell);
            }
        engine::Canvas::ForceUpdateCanvases();
        // The play engine's borders: an edge cell's centre plus a seventh of a cell.
        const float f = kBoardSize - cellSize, m = cellSize / 3.5f;
        borders = {-(f + m) / 2, -(f + m) / 2, f + m, f + m};
    }
    ~TestBoard() {
        engine::App::Shutdown();
        engine::templates::TemplateRegistry::Clear();
    }
    TestBoard(const TestBoard&) = delete;
    TestBoard& operator=(const TestBoard&) = delete;

    // The centre of a cell in the board's local coordinates.
    engine::Vec2 CellCentre(int row, int column) const {
        return {-kBoardSize / 2 + cellSize * (static_cast<float>(column) + 0.5f),
                kBoardSize / 2 - cellSize * (static_cast<float>(row) + 0.5f)};
    }
    Quillon::CellView* Cell(int row, int column) const {
        return cellViews[static_cast<std::size_t>(row * level.SizeX() + column)];
    }
    engine::Vec2 CellScreen(int row, int column) const { return Cell(row, column)->RectTransform()->ScreenCenter(); }
    float Width() const { return cellSize * Client::GameConstants::CoefMarker; }

    // A stroke from a template under the stroke holder, drawn from one cell
    // to another and left there, as a found word's stroke stays.
    template <typename T = Quillon::BaseMarkerLine>
    T* Stroke(const std::string& templateName, int colorIndex, int r0, int c0, int r1, int c1) {
        auto* line = engine::templates::TemplateRegistry::Instantiate<T>(templateName, &lines->GetObject(), false);
        if (!line) return nullptr;
        line->Init(borders, Width(), nullptr, colorIndex);
        line->DrawPosition(CellScreen(r1, c1));
        line->BeginDraw(Cell(r0, c0)->RectTransform());
        line->SetEndPoint(Cell(r1, c1)->RectTransform()->position());
        return line;
    }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* board = nullptr;
    engine::RectTransform* lines = nullptr;
    engine::RectTransform* cells = nullptr;
    lm::ProgressManager::Level level;
    float cellSize = 0;
    engine::Rect borders;
    std::vector<Quillon::CellView*> cellViews;
};

}  // namespace lmtest
