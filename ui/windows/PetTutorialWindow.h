#pragma once
// The one-time explanation of the pet and its bones. Initialize marks it as
// shown at once (so it never comes twice, even when the app ends while it is
// open); continue and back close it, and once it has hidden the caller's
// action runs, once.
//
//   PetTutorialWindow/Panel/Pet, .../Panel/Title, .../Panel/Description,
//   .../Panel/Continue, .../Panel/Back

#include <functional>

#include "ui/windows/BaseWindowAnimatedAlpha.h"

namespace Client {
class PetView;
}

namespace lm {

class PetTutorialWindow : public BaseWindowAnimatedAlpha {
public:
    static constexpr std::string_view kTypeName = "PetTutorialWindow";
    static constexpr float kShowDelay = 0.5f;

    static void BuildTemplate(engine::Object& root);

    void Initialize(std::function<void()> onClose);

    void OnStartShow() override;
    engine::Sequence Show() override;
    void Awake() override;

    Client::PetView* PetView() const { return _petView; }

private:
    void OnClickClose();

    engine::Button* _continueButton = nullptr;
    engine::Button* _backBtn = nullptr;
    Client::PetView* _petView = nullptr;
    std::function<void()> _onClose;
};

}  // namespace lm
