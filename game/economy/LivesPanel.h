#pragma once
// The counter of the dormant lives currency. With updating enabled (the
// default) its view hides the panel, so the game never shows it.

#include "engine/canvas/Geometry.h"
#include "engine/core/Event.h"
#include "game/economy/CurrencyItemPanel.h"

namespace UI {

class LivesPanel : public CurrencyItemPanel {
public:
    engine::Event<> OnClickEvent;

    Client::CurrencyType CurrencyType() const override { return Client::CurrencyType::Life; }
    void Start() override;
    void OnClick() override;
    void OnActivate() override;
    void UpdateView(Client::CurrencyType type) override;
    void OnDeactivate() override {}
    engine::Sequence RestoreAnimation() override { return CurrencyItemPanel::RestoreAnimation(); }

    void SetUpdatingEnabledState(bool state) { _isUpdatingEnabled = state; }
    bool IsUpdatingEnabled() const { return _isUpdatingEnabled; }

private:
    engine::Color _defaultColor = engine::Color::White();
    engine::Color _infinityColor = engine::Color::White();
    bool _isUpdatingEnabled = true;
};

}  // namespace UI
