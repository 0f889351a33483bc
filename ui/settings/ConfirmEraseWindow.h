#pragma once
// The final confirmation before erasing all data. Cancel goes back to the
// settings. Delete works once: it logs "user_data_erase", and the window's
// erase routine gives the event 5 s to leave, asks every analytics service
// to forget the player, waits until no file task of the load/save queue is
// pending or running, empties the data folder (keeping only the open
// preference store's files), deletes every preference and flushes the
// store, and quits the app. The window takes no more input meanwhile.
//
//   ConfirmEraseWindow/Panel/Title, .../Panel/Description,
//   .../Panel/Delete, .../Panel/Cancel

#include <string_view>

#include "engine/routine/Routine.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace lm {

class ConfirmEraseWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "ConfirmEraseWindow";
    static constexpr float kAnalyticsWaitSeconds = 5.0f;
    static void BuildTemplate(engine::Object& root);

    void Awake() override;
    void OnDeleteClick();
    void OnCancelClick();
    bool IsErasing() const { return _isErasing; }

    // The data folder and preferences emptied (the routine's delete step);
    // nothing at all when the folder is refused.
    static void EraseAllData();

private:
    static engine::Routine EraseRoutine();

    engine::Button* _deleteButton = nullptr;
    engine::Button* _cancelButton = nullptr;
    engine::RoutineHost* _routines = nullptr;
    bool _isErasing = false;
};

}  // namespace lm
