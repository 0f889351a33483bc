#pragma once
// The first warning before erasing all data: delete goes on to the final
// confirmation, cancel back to the about window.
//
//   EraseDataWindow/Panel/Title, .../Panel/Description, .../Panel/Delete,
//   .../Panel/Cancel

#include <string_view>

#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace lm {

class EraseDataWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "EraseDataWindow";
    static void BuildTemplate(engine::Object& root);

    void Awake() override;
    void OnDeleteClick();
    void OnCancelClick();

private:
    engine::Button* _deleteButton = nullptr;
    engine::Button* _cancelButton = nullptr;
};

}  // namespace lm
