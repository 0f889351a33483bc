#pragma once
// The small animator of a switch's knob: named boolean parameters and named
// states, each a pose of the knob (its anchored position). Setting a
// parameter true that names a state moves the knob there by a short tween;
// Play puts it there at once.

#include <map>
#include <string>
#include <string_view>

#include "engine/canvas/Geometry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace lm {

class SwitchAnimator : public engine::Component {
public:
    static constexpr float kTransitionTime = 0.15f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(std::string_view name) const;
    // The state's pose at once; an unknown state changes nothing.
    void Play(std::string_view state);
    // The state reached last (by Play or by a finished or running move).
    const std::string& CurrentState() const { return _current; }

    engine::RectTransform* _knob = nullptr;
    std::map<std::string, engine::Vec2, std::less<>> _states;

private:
    std::map<std::string, bool, std::less<>> _parameters;
    std::string _current;
    engine::Tween _move;
};

}  // namespace lm
