#pragma once
// Tells the player that no bonus gift is left today. Ok and the window's
// close button both close it, report "no_gift_close", and once it has hidden
// run the caller's action (once).
//
//   NoRewardsTodayWindow/Panel/Title, .../Panel/Description,
//   .../Panel/Ok, .../Panel/Close

#include <functional>

#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace lm {

class NoRewardsTodayWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "NoRewardsTodayWindow";
    static constexpr const char* kCloseAction = "no_gift_close";

    static void BuildTemplate(engine::Object& root);

    void Initialize(std::function<void()> onClose);

    using BaseWindowAnimatedPosAlpha::Close;
    engine::Sequence Close() override;
    void Awake() override;

private:
    engine::Button* _okBtn = nullptr;
    std::function<void()> _onClose;
};

}  // namespace lm
