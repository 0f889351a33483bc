#pragma once
// Helpers for the canvas tests: a fake text measurer, an event recorder and
// builders for small UI trees.

#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/events/EventHandlers.h"
#include "engine/canvas/events/PointerEventData.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/TextMeasurer.h"

namespace canvastest {

// Every code point 10 units wide except 'i' (4) and a space (5); lines 20 apart.
class FakeMeasurer : public engine::ITextMeasurer {
public:
    int calls = 0;
    engine::FontMetrics Metrics(std::string_view, float) override { return {20, 16}; }
    void Advances(std::string_view, float, std::u32string_view text, std::vector<float>& out) override {
        ++calls;
        out.clear();
        for (char32_t c : text) out.push_back(c == U'\n' ? 0.f : c == U'i' ? 4.f : c == U' ' ? 5.f : 10.f);
    }
};

// Records every pointer event its object receives as "tag:Event".
struct Recorder : engine::Component,
                  engine::IPointerEnterHandler,
                  engine::IPointerExitHandler,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler,
                  engine::IPointerClickHandler,
                  engine::IBeginDragHandler,
                  engine::IDragHandler,
                  engine::IEndDragHandler {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Add(const char* what) { log->push_back(tag + ":" + what); }
    void OnPointerEnter(engine::PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Add("Exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Add("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Add("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Add("Click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Add("EndDrag"); }
};

// A child with an image at a place of its parent (anchored at the centre).
inline engine::Image* MakeImage(const std::string& name, engine::RectTransform* parent, engine::Vec2 pos,
                                engine::Vec2 size) {
    engine::RectTransform* rt = engine::UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt->GetObject().AddComponent<engine::Image>();
}

// Screen point of a canvas-space point of a 1080 x 1920 root canvas at scale 1.
inline engine::Vec2 Screen(float canvasX, float canvasY) { return {540.f + canvasX, 960.f - canvasY}; }

}  // namespace canvastest
