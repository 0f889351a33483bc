/*
 * Shows the coin balance and keeps it current while its window is open. Inject must come first, as
 * it supplies the wallet; OnActivate then subscribes the panel and draws it, wallet changes arrive
 * through UpdateView, and OnDeactivate unsubscribes. OnDestroy clears whatever subscription is
 * left. BuildTemplate creates the hierarchy and fills the pointers that UpdateView draws through.
 */
#include "game/economy/CoinsPanel.h"

#include <algorithm>

#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/HorizontalLayoutGroup.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/di/Scope.h"
#include "game/TemplateValues.h"
#include "game/economy/CurrencyExtensions.h"
#include "game/economy/ShopContainer.h"

namespace UI {

// Each look value comes from the template's values, with the second argument as the fallback when
// none is set.
void CoinsPanel::BuildTemplate(engine::Object& root) {
    const Client::TemplateValues values(kTemplateName);
    auto* rect = root.GetOrAddComponent<engine::RectTransform>();
    rect->SetSizeDelta(values.GetVec2("size", {320, 110}));
    auto* back = root.AddComponent<engine::Image>();
    back->SetSprite(values.GetString("sprite", "Panels/Counter"));
    auto* panel = root.AddComponent<CoinsPanel>();
    BuildParts(root, *panel);
    panel->SetTemplateValues(values.GetString("placement", "main_menu"), values.GetBool("plusEnabled", true));

    engine::RectTransform* row = engine::UIFactory::CreateStretched("Row", rect);
    panel->_horizontalLayoutGroup = row->GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    panel->_horizontalLayoutGroup->SetChildAlignment(engine::TextAnchor::MiddleRight);
    panel->_horizontalLayoutGroup->SetSpacing(values.GetFloat("spacing", 8));
    // The row controls the widths of its children but not their heights, so the heights come from
    // the size deltas set below.
    panel->_horizontalLayoutGroup->SetChildControl(true, false);
    panel->_horizontalLayoutGroup->SetChildForceExpand(false, false);
    // Only a starting value for the right side; UpdateView sets it again from the plus state.
    panel->_horizontalLayoutGroup->SetPadding({12, kPaddingWithPlus, 0, 0});

    const float iconSize = values.GetFloat("iconSize", 84);
    // Pins a child's width: the row takes the preferred width, and a flexible width of 0 keeps the
    // child from taking spare space.
    auto addFixed = [](engine::RectTransform* r, float width) {
        auto* element = r->GetObject().AddComponent<engine::LayoutElement>();
        element->SetPreferredWidth(width);
        element->SetFlexibleWidth(0);
    };
    engine::RectTransform* icon = engine::UIFactory::CreateObject("Icon", row);
    icon->SetSizeDelta({iconSize, iconSize});
    auto* iconImage = icon->GetObject().AddComponent<engine::Image>();
    iconImage->SetSprite(values.GetString("icon", "Icons/CoinGold"));
    // The row's graphics ignore raycasts, so a tap on them reaches the button on the root.
    iconImage->SetRaycastTarget(false);
    addFixed(icon, iconSize);

    engine::RectTransform* count = engine::UIFactory::CreateObject("Count", row);
    count->SetSizeDelta({values.GetFloat("countWidth", 150), iconSize});
    panel->_text = count->GetObject().AddComponent<engine::Text>();
    panel->_text->SetFont(values.GetString("font", "Heavy SDF"));
    panel->_text->SetFontSize(values.GetFloat("fontSize", 54));
    panel->_text->SetColor(values.GetColor("textColor", engine::Color::White()));
    panel->_text->SetAlignment(engine::TextAnchor::MiddleCenter);
    panel->_text->SetWrapping(false);
    panel->_text->SetRaycastTarget(false);
    addFixed(count, values.GetFloat("countWidth", 150));

    const float plusSize = values.GetFloat("plusSize", 64);
    engine::RectTransform* plus = engine::UIFactory::CreateObject("Plus", row);
    plus->SetSizeDelta({plusSize, plusSize});
    auto* plusImage = plus->GetObject().AddComponent<engine::Image>();
    plusImage->SetSprite(values.GetString("plus", "Icons/Plus"));
    plusImage->SetRaycastTarget(false);
    addFixed(plus, plusSize);
    panel->_plusGameObject = &plus->GetObject();
}

void CoinsPanel::Inject(const engine::di::Scope& scope) {
    CurrencyItemPanel::Inject(scope);
    _shopContainer = &scope.Resolve<Client::ShopContainer>();
    // Held weakly, so that OnDestroy can tell whether the wallet still exists before it touches
    // the raw pointer.
    _shopContainerLife = _shopContainer->Lifetime();
}

void CoinsPanel::OnClick() {
    // The panel's own listeners run before the base class handles the click.
    if (!OnClickEvent.Empty()) OnClickEvent.Invoke();
    CurrencyItemPanel::OnClick();
}

void CoinsPanel::OnActivate() {
    CurrencyItemPanel::OnActivate();
    if (_shopContainer) _shopContainer->AddObserver(this);
    // Observers hear only of later changes, so the current balance is drawn at once. The argument
    // does not matter here, because UpdateView ignores it.
    UpdateView(Client::CurrencyType::Coin);
}

void CoinsPanel::OnDeactivate() {
    if (_shopContainer) _shopContainer->RemoveObserver(this);
}

// Runs on a change of any currency and always redraws the coins. Each part is checked for null
// separately, so a panel without a plus sign or a row still updates its text.
void CoinsPanel::UpdateView(Client::CurrencyType /*type*/) {
    if (_text && _shopContainer)
        _text->SetText(Client::CurrencyExtensions::ToKString(
            _shopContainer->GetCurrencyCount(Client::CurrencyType::Coin, true)));
    if (_plusGameObject) _plusGameObject->SetActive(_isEnabledPlusObject);
    if (_horizontalLayoutGroup) {
        // Changes a copy of the padding and sets it back, which keeps the other three sides: the
        // right one becomes 12 with the plus sign and 36 without it.
        engine::RectOffset padding = _horizontalLayoutGroup->padding();
        padding.right = _isEnabledPlusObject ? kPaddingWithPlus : kPaddingWithoutPlus;
        _horizontalLayoutGroup->SetPadding(padding);
    }
}

// The loop removes every entry of this panel, since more than one activation can have added it
// repeatedly. The lifetime check comes first because the wallet may be destroyed before the panel,
// and the base class cleans up last.
void CoinsPanel::OnDestroy() {
    // A panel destroyed while its window shows it leaves no observer behind.
    if (_shopContainer && !_shopContainerLife.expired())
        while (std::find(_shopContainer->Observers().begin(), _shopContainer->Observers().end(),
                         static_cast<Client::IObserver<Client::CurrencyType>*>(this)) !=
               _shopContainer->Observers().end())
            _shopContainer->RemoveObserver(this);
    CurrencyItemPanel::OnDestroy();
}

}  // namespace UI
