#pragma once
// A small scene that shows what the renderer draws: shapes, icons, texts in
// several scripts and a button whose taps are counted. The program loads it
// with --scene Demo; the end-to-end tests drive it.
//
//   Canvas/Background, Canvas/Title, Canvas/Panel/Greeting, Canvas/Panel/Wrapped,
//   Canvas/Icons/<Home|Settings|Hint|Gift|Coin>, Canvas/Stroke, Canvas/Ring,
//   Canvas/Button (label Canvas/Button/Label), Canvas/Counter ("Taps: N"),
//   Canvas/Toast (shown kToastDelay seconds after each tap, hidden again after kToastTime),
//   Canvas/Day ("Day N": whole days the wall clock moved since the scene started,
//   seen within a minute).

namespace engine::render {

class DemoScene {
public:
    static constexpr const char* kName = "Demo";
    static constexpr float kToastDelay = 0.5f;
    static constexpr float kToastTime = 2.0f;
    // Registers the scene builder with the SceneManager.
    static void Register();
};

}  // namespace engine::render
