/*
 * Shows the pet's explanation and runs the caller's action once the window has closed.
 * BuildTemplate fills the pointers, Awake wires both buttons to the same close handler, and
 * Initialize stores the action, which OnClickClose takes out after the hide.
 */
#include "ui/windows/PetTutorialWindow.h"

#include <utility>

#include "engine/canvas/widgets/Button.h"
#include "engine/tween/Tweens.h"
#include "game/AppData.h"
#include "game/pet/PetView.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/templates/UiTemplate.h"

namespace lm {

void PetTutorialWindow::BuildTemplate(engine::Object& root) {
    UiTemplate t(root, "Windows/PetTutorialWindow");
    PetTutorialWindow* w = t.Window<PetTutorialWindow>();
    t.Panel("Panel", "PopupPanel").Group("Pet").End();
    w->_petView = Client::PetView::Build(t.Last());
    t.Label("Title", "Title", "pet_tutorial_wnd_title_1")
        .Label("Description", "Body", "pet_tutorial_wnd_title_2")
        .Button("Continue", "GreenButton", "pet_tutorial_btn").Bind(w->_continueButton)
        .Button("Back", "CloseButton").Bind(w->_backBtn)
        .End();
}

void PetTutorialWindow::Awake() {
    BaseWindowAnimatedAlpha::Awake();
    if (_continueButton) _continueButton->onClick().Add([this] { OnClickClose(); });
    if (_backBtn) _backBtn->onClick().Add([this] { OnClickClose(); });
}

void PetTutorialWindow::Initialize(std::function<void()> onClose) {
    _onClose = std::move(onClose);
    Client::AppData::SetPetTutorialShowed(true);
    AnalyticsManager::BoneTutorialShow();
}

void PetTutorialWindow::OnStartShow() {
    if (_petView) _petView->PlayAnimation(Client::PetAnimations::simple_to_sad);
    BaseWindowAnimatedAlpha::OnStartShow();
}

engine::Sequence PetTutorialWindow::Show() {
    engine::Sequence seq = engine::Tweens::NewSequence();
    // The base window's own tween is appended after the pause, so it starts 0.5 s into the
    // returned sequence.
    seq.AppendInterval(kShowDelay).Append(BaseWindowAnimatedAlpha::Show());
    return seq;
}

void PetTutorialWindow::OnClickClose() {
    // The callback runs later, so it holds a weak reference and does nothing if the window has
    // gone by then.
    engine::Weak<PetTutorialWindow> self(this);
    Close([self] {
        PetTutorialWindow* w = self.Get();
        if (!w) return;
        // The exchange empties the field before the call, so a second close callback finds no
        // action to run.
        if (auto action = std::exchange(w->_onClose, nullptr)) action();
        if (w->_petView) w->_petView->Dispose();
    });
}

}  // namespace lm
