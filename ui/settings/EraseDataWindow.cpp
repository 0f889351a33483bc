/*
 * Shows the first of two erase warnings and turns each answer into a move to another window;
 * nothing is erased here. BuildTemplate stores the two buttons in the window and Awake attaches
 * the clicks to them, so the template has to be built before Awake runs. A button that is still
 * null then gets no click handler.
 */
#include "ui/settings/EraseDataWindow.h"

#include "engine/canvas/widgets/Button.h"
#include "ui/settings/AboutWindow.h"
#include "ui/settings/CloseThenOpen.h"
#include "ui/settings/ConfirmEraseWindow.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {

void EraseDataWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/EraseDataWindow");
    EraseDataWindow* w = t.Window<EraseDataWindow>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "erase_wnd_title_1")
        .Label("Description", "Body", "erase_wnd_description_1")
        .Button("Delete", "OrangeButton", "erase_wnd_btn_1").Bind(w->_deleteButton)
        .Button("Cancel", "GreenButton", "erase_wnd_btn_2").Bind(w->_cancelButton)
        .End();
}

void EraseDataWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_deleteButton) _deleteButton->onClick().Add([this] { OnDeleteClick(); });
    if (_cancelButton) _cancelButton->onClick().Add([this] { OnCancelClick(); });
}

// Both answers close this window first, so the warning does not stay open beneath the window that
// follows.
void EraseDataWindow::OnDeleteClick() { CloseThenOpen<ConfirmEraseWindow>(*this, _windowsManager, true); }

void EraseDataWindow::OnCancelClick() { CloseThenOpen<AboutWindow>(*this, _windowsManager, true); }

}  // namespace lm
