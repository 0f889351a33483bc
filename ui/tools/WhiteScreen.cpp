/*
 * Fades a full-screen white image in and out and blocks input meanwhile. Show and Hide each take a
 * new number from _owner and pass it to Fade, and their later steps compare it with the current
 * one before touching the overlay. BuildTemplate leaves the canvas disabled, so nothing is drawn
 * until Show enables it.
 */
#include "ui/tools/WhiteScreen.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/tween/Tweens.h"

namespace lm {
namespace {
WhiteScreen* g_instance = nullptr;
}

void WhiteScreen::BuildTemplate(engine::Object& root) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", kSortingOrder, &root);
    auto* group = canvas->GetObject().AddComponent<engine::CanvasGroup>();
    engine::RectTransform* white = engine::UIFactory::CreateStretched("White", canvas->rectTransform());
    white->GetObject().AddComponent<engine::Image>()->SetColor(engine::Color::White());
    auto* overlay = root.AddComponent<WhiteScreen>();
    overlay->_canvas = canvas;
    overlay->_canvasGroup = group;
    canvas->SetEnabled(false);
    group->SetAlpha(0.0f);
    // Needs _canvasGroup assigned above, since SetInput does nothing without it.
    overlay->SetInput(false);
}

WhiteScreen* WhiteScreen::Instance() { return g_instance; }

void WhiteScreen::Awake() {
    if (g_instance) return;
    g_instance = this;
    if (!GetObject().Parent()) GetObject().DontDestroyOnLoad();
}

void WhiteScreen::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void WhiteScreen::SetInput(bool on) {
    if (!_canvasGroup) return;
    _canvasGroup->SetInteractable(on);
    _canvasGroup->SetBlocksRaycasts(on);
}

engine::Tween WhiteScreen::Fade(float to, std::uint64_t call) {
    engine::CanvasGroup* group = _canvasGroup;
    if (!group) return engine::Tweens::NewSequence();
    return engine::Tweens::To<float>([group] { return group->alpha(); },
                                     [this, group, call](float a) {
                                         // If Show took number 1 and Hide then takes 2, Show's
                                         // fade keeps running but stops writing alpha, so the two
                                         // never fight over it.
                                         if (call == _owner) group->SetAlpha(a);
                                     },
                                     to, kFadeTime)
        .SetTarget(group);
}

engine::Sequence WhiteScreen::Show(std::function<void()> onEnd) {
    // Ownership changes at the call itself, not when the sequence plays.
    const std::uint64_t call = ++_owner;
    if (_canvas) _canvas->SetEnabled(true);
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
    SetInput(true);
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    seq.Append(Fade(1.0f, call));
    seq.AppendCallback([onEnd = std::move(onEnd)] {
        if (onEnd) onEnd();
    });
    return seq;
}

engine::Sequence WhiteScreen::Hide(std::function<void()> onEnd, float delay) {
    // Taken before the delay, so a Show still fading in stops changing alpha at once and the
    // overlay holds its current alpha until this fade begins.
    const std::uint64_t call = ++_owner;
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    seq.AppendInterval(delay);
    seq.Append(Fade(0.0f, call));
    seq.AppendCallback([this, call, onEnd = std::move(onEnd)] {
        // A Show made during the delay or fade keeps its canvas and input block; onEnd below runs
        // either way.
        if (call == _owner) {
            if (_canvas) _canvas->SetEnabled(false);
            if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
            SetInput(false);
        }
        if (onEnd) onEnd();
    });
    return seq;
}

void WhiteScreen::Update() {
    if (_isOnClickScreenDetected && engine::PointerInput::WentDownThisFrame() && !OnScreenClick.Empty())
        OnScreenClick.Invoke();
}

}  // namespace lm
