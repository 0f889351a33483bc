/*
 * Passes status bar calls to the one installed bar and remembers the last state given to
 * SetActive. Initialize also creates a persistent object whose component hears focus changes;
 * OnApplicationFocus then sends the remembered state to the bar again.
 */
#include "services/device/StatusBarWrapper.h"

#include "engine/core/Weak.h"
#include "services/device/StatusBarDesktop.h"

namespace lm {
namespace {
struct State {
    std::unique_ptr<IStatusBar> bar;
    bool active = true;
    StatusBarTheme theme = StatusBarTheme::Light;
    engine::Weak<StatusBarWrapper> listener;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void StatusBarWrapper::Initialize() {
    if (!S().bar) Initialize(std::make_unique<StatusBarDesktop>());
}

void StatusBarWrapper::Initialize(std::unique_ptr<IStatusBar> bar) {
    State& s = S();
    // Leaves before the object is created, so a repeated call adds no second focus listener.
    if (s.bar || !bar) return;
    s.bar = std::move(bar);
    engine::Object* object = engine::Object::Create("StatusBarWrapper");
    object->DontDestroyOnLoad();
    s.listener = object->AddComponent<StatusBarWrapper>();
}

bool StatusBarWrapper::IsInitialized() { return S().bar != nullptr; }

void StatusBarWrapper::SetActive(bool active, StatusBarTheme theme) {
    State& s = S();
    s.active = active;
    s.theme = theme;
    if (s.bar) s.bar->SetActive(active, theme);
}

void StatusBarWrapper::SetTheme(StatusBarTheme theme) {
    // As the theme is not stored, the next focus change puts back the one from the last SetActive.
    if (S().bar) S().bar->SetTheme(theme);
}

int StatusBarWrapper::BarHeight() { return S().bar ? S().bar->BarHeight() : 0; }

bool StatusBarWrapper::Active() { return S().active; }

StatusBarTheme StatusBarWrapper::Theme() { return S().theme; }

void StatusBarWrapper::OnApplicationFocus(bool focused) {
    State& s = S();
    if (!s.bar) return;
    // s.active is left alone when focus is lost, so regaining it shows the bar again only if it
    // was wanted.
    s.bar->SetActive(focused && s.active, s.theme);
}

}  // namespace lm
