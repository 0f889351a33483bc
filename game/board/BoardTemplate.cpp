/*
 * Builds the board's object tree through the template builder and returns pointers to its parts in
 * one Game::References, handed back by value.
 */
#include "game/board/BoardTemplate.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/GridLayoutGroup.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/board/WordsView.h"
#include "ui/templates/UiTemplate.h"

namespace Quillon {

Game::References BoardTemplate::Build(lm::UiTemplate& t) {
    Game::References refs;
    // Board stays open until the End after Hand, so the five groups between become its children.
    t.Group("Board").Bind(refs.fieldRectTransform);
    t.Group("Grid").With<engine::GridLayoutGroup>(&refs.gridLayoutGroup).End();
    t.Group("Lines").Bind(refs.lineParent).End();
    t.Group("Drawing").Bind(refs.drawingLineParent).End();
    t.Group("Cells").Bind(refs.cellParent).End();
    t.Group("Hand").Bind(refs.handParent).End();
    t.End();
    refs.gridLayoutGroup->SetChildAlignment(engine::TextAnchor::MiddleCenter);

    t.Group("WordsPanel").Group("Questions").Bind(refs.questionParent).End().End();
    // Instantiated under the Questions object, so questionParent must be bound before this call.
    refs.wordsView = engine::templates::TemplateRegistry::Instantiate<WordsView>(
        WordsView::kTemplateName, &refs.questionParent->GetObject(), false);
    return refs;
}

}  // namespace Quillon
