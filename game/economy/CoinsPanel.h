#pragma once
// The coin counter of the top bars: the visible coin balance in K form, a
// plus sign that opens the shop. The windows that show it (main menu, game
// screen, shop, gift windows) call OnActivate when shown and OnDeactivate
// when hidden; in between it observes the wallet.
//
// The template "UI/CoinsPanel" (BuildTemplate, values in "UI/CoinsPanel"):
//   CoinsPanel            the button; "Row" holds "Icon", "Count", "Plus"
// The row's right padding is 12 with the plus sign and 36 without it.

#include <memory>

#include "engine/core/Event.h"
#include "game/economy/CurrencyItemPanel.h"

namespace engine {
class HorizontalLayoutGroup;
}
namespace Client {
class ShopContainer;
}

namespace UI {

class CoinsPanel : public CurrencyItemPanel {
public:
    static constexpr const char* kTemplateName = "UI/CoinsPanel";
    static constexpr float kPaddingWithPlus = 12.0f;
    static constexpr float kPaddingWithoutPlus = 36.0f;

    static void BuildTemplate(engine::Object& root);

    engine::Event<> OnClickEvent;

    void Inject(const engine::di::Scope& scope) override;
    Client::CurrencyType CurrencyType() const override { return Client::CurrencyType::Coin; }
    void OnClick() override;
    void OnActivate() override;
    void UpdateView(Client::CurrencyType type) override;
    void OnDeactivate() override;
    void OnDestroy() override;

    engine::HorizontalLayoutGroup* Row() const { return _horizontalLayoutGroup; }

private:
    Client::ShopContainer* _shopContainer = nullptr;
    std::weak_ptr<bool> _shopContainerLife;
    engine::HorizontalLayoutGroup* _horizontalLayoutGroup = nullptr;
};

}  // namespace UI
