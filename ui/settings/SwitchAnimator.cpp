/*
 * Moves a switch's knob between named poses, by tween in SetBool and at once in Play. Both stop
 * the running tween first, so it cannot pull the knob away from the new pose.
 */
#include "ui/settings/SwitchAnimator.h"

#include "engine/canvas/RectTransform.h"
#include "engine/tween/CanvasShortcuts.h"

namespace lm {

void SwitchAnimator::SetBool(const std::string& name, bool value) {
    _parameters[name] = value;
    // False is only stored and moves nothing. With states "On" and "Off", setting "Off" true moves
    // the knob and makes "On" false.
    if (!value) return;
    auto state = _states.find(name);
    if (state == _states.end()) return;
    // The other states' parameters drop, so the last one set is the one shown.
    for (auto& [key, on] : _parameters)
        if (key != name && _states.contains(key)) on = false;
    _current = name;
    _move.Kill(false);
    if (!_knob) return;
    _move = engine::tween::DOAnchorPos(_knob, state->second, kTransitionTime);
    _move.SetTarget(this);
}

bool SwitchAnimator::GetBool(std::string_view name) const {
    auto it = _parameters.find(name);
    return it != _parameters.end() && it->second;
}

// Leaves the parameters alone, so GetBool still answers by the last SetBool.
void SwitchAnimator::Play(std::string_view name) {
    auto state = _states.find(name);
    if (state == _states.end()) return;
    _move.Kill(false);
    _current = state->first;
    if (_knob) _knob->SetAnchoredPosition(state->second);
}

}  // namespace lm
