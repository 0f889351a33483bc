/*
 * Builds one brush sample and turns its button's tap into a call with the sample's brush. The
 * stroke and the selection frame are put on the sample first, then Attach collects what it finds
 * there, and the owner supplies the callback and switches the frame.
 */
#include "game/windows/BrushTemplateView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/board/BaseMarkerLine.h"
#include "game/board/MarkerLineTemplates.h"

namespace Client {

void BrushTemplateView::AddStroke(engine::Object& sample, Brushes type) {
    auto* line = engine::templates::TemplateRegistry::Instantiate<Quillon::BaseMarkerLine>(
        Quillon::MarkerLineTemplates::BrushTemplate(static_cast<int>(type)), &sample);
    if (!line) return;
    line->GetObject().SetName("Stroke");
    line->Init({}, kSampleWidth, {}, 0);
    // The bar starts half a width behind the stroke's origin and is length + width long.
    if (engine::RectTransform* bar = line->LineRect()) bar->SetSizeDelta({kSampleLength + kSampleWidth, kSampleWidth});
    // Centres the bar on the sample: it is 276 long and starts 28 behind the origin, so a shift of
    // -110 makes it span -138 to 138.
    if (engine::RectTransform* rect = line->RectTransform()) rect->SetAnchoredPosition({-kSampleLength * 0.5f, 0});
}

BrushTemplateView* BrushTemplateView::Attach(engine::Object& sample, Brushes type) {
    auto* view = sample.AddComponent<BrushTemplateView>();
    view->_btn = sample.GetComponent<engine::Button>();
    view->_type = type;
    // Looked up once, so the child must exist before Attach is called.
    if (engine::Object* selected = sample.Find("Selected")) view->_activeObjects.push_back(selected);
    return view;
}

void BrushTemplateView::Start() {
    // Subscribed once here; Initialize only swaps the callback, so calling it again adds no second
    // click handler.
    if (_btn) _btn->onClick().Add([this] { OnClick(); });
}

void BrushTemplateView::Initialize(ClickCallback onClick) { _onClick = std::move(onClick); }

void BrushTemplateView::SetActive(bool state) {
    for (engine::Object* o : _activeObjects)
        if (o) o->SetActive(state);
}

void BrushTemplateView::OnClick() {
    if (_onClick) _onClick(_type);
}

}  // namespace Client
