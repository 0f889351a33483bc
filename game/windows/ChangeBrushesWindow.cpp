/*
 * Lets the player pick a brush from samples generated from the brush enum. The template step
 * creates the views, Initialize then wires them to this window and marks the stored brush, and a
 * tap saves the choice, tells the caller, reports it and closes. The current brush is kept here as
 * a copy that Refresh compares with each view.
 */
#include "game/windows/ChangeBrushesWindow.h"

#include <string>

#include "engine/canvas/widgets/Button.h"
#include "game/GameConstants.h"
#include "game/economy/BrushesManager.h"
#include "game/windows/BrushTemplateView.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/templates/UiTemplate.h"

namespace Client {

void ChangeBrushesWindow::BuildTemplate(engine::Object& root) {
    lm::UiTemplate t(root, "Windows/ChangeBrushesWindow");
    ChangeBrushesWindow* w = t.Window<ChangeBrushesWindow>();
    t.Panel("Panel", "PopupPanel").Label("Title", "Title", "change_brushes_window_title").Group("Brushes");
    for (Brushes brush : engine::EnumValues<Brushes>()) {
        t.Panel("Brush_" + std::to_string(static_cast<int>(brush)), "BrushSample").With<engine::Button>();
        engine::Object& sample = t.Last();
        BrushTemplateView::AddStroke(sample, brush);
        t.Image("Selected", "BrushSelected").End();
        // Attach comes after the Selected image is added, because it searches the sample for that
        // child.
        w->_brushTemplateViews.push_back(BrushTemplateView::Attach(sample, brush));
    }
    t.End().Button("Back", "CloseButton").Bind(w->_backButton).End();
}

void ChangeBrushesWindow::Start() {
    if (_backButton)
        _backButton->onClick().Add([this] {
            lm::AnalyticsManager::BrushesAction(GameConstants::Analytics::Params::CloseKey);
            Close();
        });
}

void ChangeBrushesWindow::Initialize(std::function<void()> onChangeBrush) {
    _onChangeBrush = std::move(onChangeBrush);
    // Read on each Initialize, before Refresh, so the frame matches the brush stored at that
    // moment.
    _currentBrush = BrushesManager::CurrentBrush();
    for (BrushTemplateView* view : _brushTemplateViews)
        view->Initialize([this](Brushes type) { OnClickView(type); });
    Refresh();
    lm::AnalyticsManager::BrushesShow();
}

void ChangeBrushesWindow::Refresh() {
    for (BrushTemplateView* view : _brushTemplateViews) view->SetActive(view->Type() == _currentBrush);
}

void ChangeBrushesWindow::OnClickView(Brushes type) {
    _currentBrush = type;
    // The brush and its colour index are stored before the callback runs, so a caller that redraws
    // from BrushesManager sees the new choice.
    BrushesManager::SetCurrentBrush(type);
    BrushesManager::SetCurrentBrushColorIndex(0);
    if (_onChangeBrush) _onChangeBrush();
    Refresh();
    lm::AnalyticsManager::BrushesAction(std::string(engine::EnumName(type)));
    Close();
}

}  // namespace Client
