#pragma once
// The frame-rate readout: once a second of scaled time, from one second
// after it starts, the rate of the last frame (1 / its unscaled length, no
// averaging) as "FPS: 50.0" in its text, when it has one. A frame of zero
// length keeps the last rate.

#include "engine/canvas/graphics/Text.h"
#include "engine/core/Weak.h"
#include "engine/routine/Routine.h"

namespace lm {

class FPS : public engine::RoutineHost {
public:
    static constexpr float kRefreshSeconds = 1.0f;

    void SetText(engine::Text* text) { _text = text; }
    float Fps() const { return _fps; }

    void Start() override;
    void RefreshFps();

private:
    engine::Routine RefreshEverySecond();

    engine::Weak<engine::Text> _text;
    float _fps = 0.0f;
};

}  // namespace lm
