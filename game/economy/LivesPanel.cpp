/*
 * Start, activation and observer notices all end in UpdateView, which switches the panel's object
 * off unless updating was disabled beforehand.
 */
#include "game/economy/LivesPanel.h"

namespace UI {

void LivesPanel::Start() {
    CurrencyItemPanel::Start();
    UpdateView(Client::CurrencyType::Life);
}

void LivesPanel::OnClick() {
    if (!OnClickEvent.Empty()) OnClickEvent.Invoke();
    CurrencyItemPanel::OnClick();
}

void LivesPanel::OnActivate() { UpdateView(Client::CurrencyType::Life); }

void LivesPanel::UpdateView(Client::CurrencyType /*type*/) {
    if (_isUpdatingEnabled) GetObject().SetActive(false);
}

}  // namespace UI
