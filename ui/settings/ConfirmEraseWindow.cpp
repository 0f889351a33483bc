/*
 * Runs the last step of erasing the player's data. Confirming locks the window and starts a
 * routine that waits for analytics and file work, deletes the stored files and preferences, and
 * quits the app. Cancelling leads back to the settings and is ignored once erasing has begun.
 */
#include "ui/settings/ConfirmEraseWindow.h"

#include "data/DM.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/io/AppFolders.h"
#include "engine/native/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/settings/CloseThenOpen.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/UserDataEraser.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/IWindowsManager.h"

namespace lm {
namespace {
bool FileTasksIdle() {
    const auto& queue = DM::OrderTask();
    // No queue counts as idle; otherwise both waiting and running file tasks must be down to zero,
    // since either could still write.
    return !queue || (queue->PendingCount(OrderTaskProvider::Files) == 0 &&
                      queue->RunningCount(OrderTaskProvider::Files) == 0);
}
}  // namespace

void ConfirmEraseWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/ConfirmEraseWindow");
    ConfirmEraseWindow* w = t.Window<ConfirmEraseWindow>();
    w->_routines = root.AddComponent<engine::RoutineHost>();
    t.Panel("Panel", "PopupPanel")
        .Label("Title", "Title", "erase_wnd_title_2")
        .Label("Description", "Body", "erase_wnd_description_2")
        .Button("Delete", "OrangeButton", "erase_wnd_btn_3").Bind(w->_deleteButton)
        .Button("Cancel", "GreenButton", "erase_wnd_btn_4").Bind(w->_cancelButton)
        .End();
}

void ConfirmEraseWindow::Awake() {
    BaseWindowAnimatedPosAlpha::Awake();
    if (_deleteButton) _deleteButton->onClick().Add([this] { OnDeleteClick(); });
    if (_cancelButton) _cancelButton->onClick().Add([this] { OnCancelClick(); });
}

void ConfirmEraseWindow::OnCancelClick() {
    if (_isErasing) return;
    CloseThenOpen<SettingsWindow>(*this, _windowsManager, true, &SettingsWindow::Reopen);
}

void ConfirmEraseWindow::OnDeleteClick() {
    if (_isErasing) return;
    // Turns away a second tap and the cancel button; the routine ends by quitting and does not
    // reset it.
    _isErasing = true;
    // The back button and touches are shut off too, so the window is not left halfway through.
    BackButtonEnabled = false;
    if (_contentCanvasGroup) _contentCanvasGroup->SetBlocksRaycasts(false);
    AnalyticsManager::SendResetProgress();
    if (_routines) _routines->StartRoutine(EraseRoutine(), "EraseRoutine");
}

engine::Routine ConfirmEraseWindow::EraseRoutine() {
    engine::NextFrame frame;
    co_await frame;
    // The reset event was sent just before the routine began; this wait gives it time to go out
    // before FogetMe is called.
    engine::WaitForSecondsRealtime sent{kAnalyticsWaitSeconds};
    co_await sent;
    AnalyticsManager::FogetMe();
    engine::NextFrame forgotten;
    co_await forgotten;
    // A save still queued or under way could land after the delete.
    engine::WaitUntil idle{&FileTasksIdle};
    co_await idle;
    EraseAllData();
    engine::NextFrame erased;
    co_await erased;
    engine::native::Application().Quit();
}

void ConfirmEraseWindow::EraseAllData() {
    const std::string& folder = engine::AppFolders::PersistentDataPath();
    // A folder that must never be emptied keeps the preferences too.
    if (UserDataEraser::IsRefused(folder)) {
        engine::Log::Error("[ConfirmEraseWindow] the data folder '{}' is not erased", folder);
        // Leaves only this function: the routine still goes on to quit.
        return;
    }
    UserDataEraser::EraseContents(folder, UserDataEraser::PrefsStoreFiles());
    engine::PlayerPrefs::DeleteAll();
    // Writes the emptied preferences out before the app quits.
    engine::PlayerPrefs::Save();
}

}  // namespace lm
