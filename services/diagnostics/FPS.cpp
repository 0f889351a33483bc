/*
 * Runs an endless routine that waits first and refreshes afterwards, so the text keeps its earlier
 * content for the first second.
 */
#include "services/diagnostics/FPS.h"

#include "engine/core/Time.h"
#include "runtime/extensions/TextFormat.h"

namespace lm {

void FPS::Start() { StartRoutine(RefreshEverySecond()); }

engine::Routine FPS::RefreshEverySecond() {
    for (;;) {
        engine::WaitForSeconds wait{kRefreshSeconds};
        co_await wait;
        RefreshFps();
    }
}

void FPS::RefreshFps() {
    const float frame = engine::Time::unscaledDeltaTime();
    // Avoids dividing by zero; a frame of 0.02 s gives 50.
    if (frame > 0.0f) _fps = 1.0f / frame;
    if (engine::Text* text = _text.Get()) text->SetText(FormatText("FPS: {0:F1}", _fps));
}

}  // namespace lm
