#pragma once
// Asks the player to rate the app. Rate marks the app as rated, opens the
// app's store page (the template setting "storeUrl", an https address) and
// closes the window; the close action runs after every hide.
//
//   RateUsWindow/Panel/Title, RateUsWindow/Panel/Description,
//   RateUsWindow/Panel/Rate, RateUsWindow/Panel/Close

#include <functional>
#include <string>

#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace lm {

class RateUsWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "RateUsWindow";
    static void BuildTemplate(engine::Object& root);

    void Initialize(std::function<void()> onClose);
    void OnRateClick();
    void OnHided() override;
    void ReadTemplateValues(const engine::Json& values) override;

    const std::string& StoreUrl() const { return _storeUrl; }

    void Start() override;

private:
    engine::Button* _rateButton = nullptr;
    std::function<void()> _onClose;
    std::string _storeUrl;
};

}  // namespace lm
