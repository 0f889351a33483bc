#pragma once
// The loading window's endless spinner: Play shows the spinning picture and
// turns it a full turn every 1.5 s (linear, restarting each turn); Stop hides
// it and ends the turn. At most one turn runs at a time.

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
}

namespace lm {

class LoaderAnimation : public engine::Component {
public:
    static constexpr float kTurnTime = 1.5f;

    virtual void Play();
    virtual void Stop();
    engine::Tween Animation();

    bool IsPlaying() const { return _sequence.IsActive(); }
    // The spinning picture (the template sets it).
    void SetRectTransform(engine::RectTransform* rect) { _rectTransform = rect; }

    void OnDestroy() override;

private:
    engine::RectTransform* _rectTransform = nullptr;
    engine::Sequence _sequence;
};

}  // namespace lm
