/*
 * Builds the diagnostics overlay in code as a template and shows it on request. RegisterTemplate
 * hands Build to the registry and must run before ShowOverlay can get an instance. Build creates
 * the objects from the outside in, collects the widgets that the tab and the memory button need,
 * and binds them once they exist. Awake hides the window and then the whole overlay, which is why
 * ShowOverlay switches the root on again.
 */
#include "services/diagnostics/MemoryToolCanvas.h"

#include <iterator>
#include <string>

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/templates/TemplateRegistry.h"
#include "services/diagnostics/DebugMemoryTab.h"
#include "services/diagnostics/FPS.h"
#include "services/diagnostics/MemoryUsage.h"

namespace lm {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Color kInk{0.23f, 0.18f, 0.30f, 1};
// A step of 124 with a height of 104 leaves a gap of 20 between buttons.
constexpr float kButtonWidth = 760, kButtonHeight = 104, kButtonStep = 124, kFirstButtonY = -220;

// Anchors and pivot share one point, so `pos` is the offset from that point of the parent to the
// same point of the child: anchor {1, 1} with {-28, -28} sits 28 units inside the top right
// corner. As both anchors coincide, `size` is the real size and does not stretch with the parent.
RectTransform* Place(const std::string& name, engine::Object& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, &parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Text* AddText(engine::Object& o, const std::string& text, float size, Color color, engine::TextAnchor align) {
    auto* t = o.AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFont("Medium SDF");
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    // Keeps the text from catching taps meant for the button beneath it.
    t->SetRaycastTarget(false);
    return t;
}

// A button with its sprite and, unless the label is empty, a text "Label" over it.
engine::Button* AddButton(const std::string& name, engine::Object& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                          const char* sprite, const std::string& label, engine::Text** labelText = nullptr) {
    RectTransform* rt = Place(name, parent, anchor, pos, size);
    rt->GetObject().AddComponent<engine::Image>()->SetSprite(sprite);
    auto* button = rt->GetObject().AddComponent<engine::Button>();
    if (!label.empty()) {
        RectTransform* l = engine::UIFactory::CreateStretched("Label", rt);
        engine::Text* t = AddText(l->GetObject(), label, 44, Color::White(), engine::TextAnchor::MiddleCenter);
        // Written only when there is a label, so a caller that passes an empty one must set its
        // pointer beforehand.
        if (labelText) *labelText = t;
    }
    return button;
}

void Build(engine::Object& root) {
    root.AddComponent<RectTransform>();
    root.AddComponent<engine::CanvasScaler>();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(MemoryToolCanvas::kSortingOrder);
    root.AddComponent<engine::GraphicRaycaster>();

    const Vec2 topLeft{0, 1}, topRight{1, 1}, centre{0.5f, 0.5f};
    RectTransform* fps = Place("FPS", root, topLeft, {28, -28}, {360, 72});
    auto* fpsText = AddText(fps->GetObject(), "FPS: 0.0", 44, kInk, engine::TextAnchor::MiddleLeft);
    fps->GetObject().AddComponent<FPS>()->SetText(fpsText);

    engine::Text* memoryText = nullptr;
    engine::Button* memoryButton =
        AddButton("MemoryButton", root, topRight, {-28, -28}, {260, 96}, "Buttons/Blue", "Memory", &memoryText);
    auto* usage = memoryButton->GetObject().AddComponent<MemoryUsage>();

    RectTransform* window = Place("DebugWindow", root, centre, {0, -40}, {900, 1240});
    window->GetObject().AddComponent<engine::Image>()->SetSprite("Panels/Dark");
    // Added here but bound only after the rows are built, because `parts` is still empty at this
    // point.
    auto* tab = window->GetObject().AddComponent<DebugMemoryTab>();
    engine::Object& w = window->GetObject();

    DebugMemoryTab::Parts parts;
    RectTransform* info = Place("MemoryInfo", w, {0.5f, 1}, {0, -40}, {820, 150});
    parts.memoryInfo = AddText(info->GetObject(), "", 40, Color::White(), engine::TextAnchor::UpperLeft);
    // `slot` points into `parts`, so the loop below stores each new button straight in the field
    // that Bind reads. A new button needs a row here and a field in Parts.
    struct Row {
        const char* name;
        const char* label;
        engine::Button** slot;
    };
    const Row rows[] = {
        {"GcUnload", "GC + Unload", &parts.gcUnloadButton},
        {"Gc", "GC", &parts.gcButton},
        {"Unload", "Unload", &parts.unloadButton},
        {"Snapshot", "Snapshot", &parts.snapshotButton},
        {"AllocateHeap", "Allocate heap (30 MB)", &parts.allocateHeapButton},
        {"AllocateTexture", "Allocate texture (64 MB)", &parts.allocateTextureButton},
        {"AutoSnapshot", "", &parts.autoSnapshotButton},
    };
    // Offsets from the window's top edge, downwards: -220, -344 and so on to -964 for the seventh
    // row.
    float y = kFirstButtonY;
    for (const Row& row : rows) {
        *row.slot = AddButton(row.name, w, {0.5f, 1}, {0, y}, {kButtonWidth, kButtonHeight},
                              row.slot == &parts.autoSnapshotButton ? "Buttons/Orange" : "Buttons/Green", row.label);
        y -= kButtonStep;
    }
    // Drawn over the auto-snapshot button (the last row) as its label; taps go through to the button.
    const float autoY = kFirstButtonY - kButtonStep * static_cast<float>(std::size(rows) - 1);
    RectTransform* autoText = Place("AutoSnapshotText", w, {0.5f, 1}, {0, autoY}, {kButtonWidth, kButtonHeight});
    parts.autoSnapshotText = AddText(autoText->GetObject(), "Auto Snapshot OFF", 44, Color::White(), engine::TextAnchor::MiddleCenter);
    tab->Bind(parts);

    usage->Bind(memoryText, tab);
    root.AddComponent<MemoryToolCanvas>()->Bind(&w, canvas);
}

}  // namespace

void MemoryToolCanvas::RegisterTemplate() { engine::templates::TemplateRegistry::Register(kTemplateName, Build); }

MemoryToolCanvas* MemoryToolCanvas::ShowOverlay() {
    auto* tool = engine::templates::TemplateRegistry::Instantiate<MemoryToolCanvas>(kTemplateName);
    if (tool) tool->GetObject().SetActive(true);
    return tool;
}

void MemoryToolCanvas::Bind(engine::Object* debugWindowObject, engine::Canvas* canvas) {
    _debugWindowObject = debugWindowObject;
    _canvas = canvas;
}

void MemoryToolCanvas::Awake() {
    GetObject().DontDestroyOnLoad();
    // The window's own flag is cleared separately from the root's, so showing the root again does
    // not bring the window back. This needs the reference from Bind; without it the window is left
    // as it was.
    if (engine::Object* window = _debugWindowObject.Get()) window->SetActive(false);
    GetObject().SetActive(false);
}

}  // namespace lm
