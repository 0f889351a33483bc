/*
 * Shows the device's language, region and country, and lets the user allow the country lookup.
 * Language and region are filled in at Start, while the country comes from a task that Update
 * polls until it ends. The button grants permission and starts a new lookup through the same
 * component, which holds one task at a time.
 */
#include "app/scenes/DeviceScene.h"

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Scene.h"
#include "engine/task/Task.h"
#include "services/device/GeoTool.h"
#include "services/device/LocaleTool.h"

namespace app {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

const Color kInk{0.23f, 0.18f, 0.30f, 1.0f};

engine::Text* AddText(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, float fontSize) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    auto* text = rt->GetObject().AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(kInk);
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    return text;
}

// A caption and its value on one row.
engine::Text* AddRow(const std::string& name, RectTransform* parent, float y) {
    // The value takes the plain name, by which DeviceAnswers finds it; the caption gets a suffix
    // so that the two do not clash.
    AddText(name + "Caption", parent, {-200, y}, {400, 100}, 56)->SetText(name);
    return AddText(name, parent, {250, y}, {400, 100}, 64);
}

// Fills in the answers and shows the country once its lookup has ended.
class DeviceAnswers : public engine::Component {
public:
    void Start() override {
        Find("Language")->SetText(lm::LocaleTool::GetLocale());
        Find("Region")->SetText(lm::LocaleTool::GetRegion());
        LookUp();
    }
    void Update() override {
        // An invalid task means that no lookup is pending, which is the state after an answer has
        // been shown.
        if (!_lookup.Valid() || !_lookup.IsCompleted()) return;
        engine::Text* country = Find("Country");
        // A failed or cancelled lookup gives an empty text, and the row is switched on all the
        // same.
        country->SetText(_lookup.IsCompletedSuccessfully() ? _lookup.Result() : std::string());
        country->GetObject().SetActive(true);
        // Clearing the task makes each answer apply once instead of on each later Update.
        _lookup = {};
    }
    // Replaces a lookup still under way, whose answer is then no longer read here.
    void LookUp() { _lookup = lm::GeoTool::RequestCountryCode(); }

private:
    // There is no null check, so each name used has to exist under the canvas with a Text on it.
    engine::Text* Find(const char* name) { return GetObject().Find(name)->GetComponent<engine::Text>(); }
    engine::Task<std::string> _lookup;
};

void Build(engine::Scene&) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    engine::UIFactory::CreateStretched("Background", root)
        ->GetObject()
        .AddComponent<engine::Image>()
        ->SetColor(Color{0.96f, 0.94f, 0.89f, 1.0f});

    AddRow("Language", root, 300);
    AddRow("Region", root, 150);
    // Only the value is hidden until the lookup ends; its caption is a separate object and stays
    // visible.
    AddRow("Country", root, 0)->GetObject().SetActive(false);
    auto* answers = canvas->GetObject().AddComponent<DeviceAnswers>();

    RectTransform* allow = engine::UIFactory::CreateObject("AllowLookup", root);
    allow->SetAnchoredPosition({0, -250});
    allow->SetSizeDelta({600, 140});
    allow->GetObject().AddComponent<engine::Image>()->SetSprite("Buttons/Blue");
    engine::Text* label = AddText("Label", allow, {0, 4}, {560, 120}, 48);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(Color::White());
    label->SetText("Allow lookup");
    // Permission is given before the new lookup starts, so that the request is made with it
    // already in force.
    allow->GetObject().AddComponent<engine::Button>()->onClick().Add([answers, label] {
        lm::GeoTool::SetServiceAllowed(true);
        label->SetText("Lookup allowed");
        answers->LookUp();
    });
}

}  // namespace

void DeviceScene::Register() { engine::SceneManager::Register(kName, Build); }

}  // namespace app
