#pragma once
// Asks the player to confirm skipping the rest of the level, with the coin
// cost on a badge. Skip runs the caller's action, then closes; no and back
// only close. Each button reports its action ("yes", "no", "close").
//
//   ConfirmSkipLevelWindow/Panel/Title, .../Panel/Badge/Cost,
//   .../Panel/Skip, .../Panel/No, .../Panel/Back

#include <cstdint>
#include <functional>
#include <string>

#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace engine {
class Text;
}

namespace Client {

class ConfirmSkipLevelWindow : public lm::BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "ConfirmSkipLevelWindow";
    static void BuildTemplate(engine::Object& root);

    void Initialize(std::int32_t coinsCost, std::function<void()> onConfirm);
    std::string ClassName() const { return std::string(kTypeName); }

    void Awake() override;

private:
    void OnClickSkip();
    void OnClickNo();
    void OnClickBack();

    engine::Button* _buttonSkip = nullptr;
    engine::Button* _buttonNo = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::Text* _textCoinsCostBadge = nullptr;
    std::function<void()> _actionConfirm;
};

}  // namespace Client
