/*
 * Carries a toggle's value changes to an animator: each change is stored and sets the parameter of
 * its state, and a later enable plays the stored state again.
 */
#include "ui/settings/SwitchToggle.h"

#include <string>

#include "engine/canvas/widgets/Toggle.h"
#include "ui/settings/SwitchAnimator.h"

namespace lm {
namespace {
std::string StateName(bool on) { return std::string(SwitchToggle::kStatePrefix) + (on ? "on" : "off"); }
}  // namespace

void SwitchToggle::Awake() {
    if (auto* toggle = GetObject().GetComponent<engine::Toggle>())
        _changed = toggle->onValueChanged().Connect([this](bool value) { OnValueChanged(value); });
}

void SwitchToggle::OnValueChanged(bool value) {
    active = value;
    if (switchAnimator) switchAnimator->SetBool(StateName(value), true);
    initialized = true;
}

void SwitchToggle::OnEnable() {
    // Until the first change arrives nothing plays, because active still holds only its default.
    if (initialized && switchAnimator) switchAnimator->Play(StateName(active));
}

void SwitchToggle::OnDestroy() { _changed.Disconnect(); }

}  // namespace lm
