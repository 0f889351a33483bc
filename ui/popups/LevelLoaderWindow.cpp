/*
 * Builds a cover with a description label and runs the opener's action once the base window
 * reports that it is shown.
 */
#include "ui/popups/LevelLoaderWindow.h"

#include "ui/templates/UiTemplate.h"

namespace lm {

void LevelLoaderWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/LevelLoaderWindow");
    t.Window<LevelLoaderWindow>();
    t.Panel("Cover", "Cover")
        .Label("Description", "Body", "level_loader_description")
        .End();
}

void LevelLoaderWindow::Initialize(std::function<void()> onShowedAction) { _onShowedAction = std::move(onShowedAction); }

void LevelLoaderWindow::OnShowed() {
    BaseWindowAnimatedAlpha::OnShowed();
    // The action stays stored, so another showing runs it again.
    if (_onShowedAction) _onShowedAction();
}

}  // namespace lm
