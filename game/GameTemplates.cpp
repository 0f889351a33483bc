/*
 * Ties template names to the functions that build them, so that other code can ask the registry
 * for a template by name.
 */
#include "game/GameTemplates.h"

#include "engine/templates/TemplateRegistry.h"
#include "game/board/CellView.h"
#include "game/board/HandAnim.h"
#include "game/board/MarkerLineTemplates.h"
#include "game/board/WordItemView.h"
#include "game/board/WordsView.h"
#include "game/boot/ClientLifetimeScope.h"
#include "game/boot/Splash.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/CoinsPanel.h"
#include "game/pet/CounterBonesView.h"

namespace Client {

// Each entry takes both its name and its builder from the class itself, so renaming a template
// there needs no change here. Only function addresses are handed over; no builder is called in
// this method. A new template class needs its own line.
void GameTemplates::Register() {
    using engine::templates::TemplateRegistry;
    TemplateRegistry::Register(Quillon::CellView::kTemplateName, &Quillon::CellView::BuildTemplate);
    TemplateRegistry::Register(Quillon::HandAnim::kTemplateName, &Quillon::HandAnim::BuildTemplate);
    TemplateRegistry::Register(Quillon::WordItemView::kTemplateName, &Quillon::WordItemView::BuildTemplate);
    TemplateRegistry::Register(Quillon::WordsView::kTemplateName, &Quillon::WordsView::BuildTemplate);
    TemplateRegistry::Register(UI::CoinsPanel::kTemplateName, &UI::CoinsPanel::BuildTemplate);
    TemplateRegistry::Register(GiftMenuButton::kTemplateName, &GiftMenuButton::BuildTemplate);
    TemplateRegistry::Register(CounterBonesView::kTemplateName, &CounterBonesView::BuildTemplate);
    // The strokes are a group with a registration of their own, so new ones belong there and not
    // in this list.
    Quillon::MarkerLineTemplates::Register();
    TemplateRegistry::Register(ClientLifetimeScope::kTemplateName, &ClientLifetimeScope::BuildTemplate);
    TemplateRegistry::Register(Splash::kTemplateName, &Splash::BuildTemplate);
}

}  // namespace Client
