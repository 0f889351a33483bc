/*
 * Builds a demo screen in code and animates it with one component. Register hands Build to the
 * scene manager; Build creates the canvas and its named children through the small helpers and
 * finally adds DemoTaps to the canvas object. From then on the two are tied by names alone:
 * DemoTaps looks up "Button", "Counter", "Day" and "Toast" by path. A tap starts a delay, the
 * delay shows the toast, and a second timer hides it; between these Update rests.
 */
#include "engine/render/DemoScene.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateRest.h"
#include "engine/render/SpriteLibrary.h"

namespace engine::render {
namespace {

// Text that does not parse as a colour gives white.
Color Hex(const char* text) { return ParseColor(text).value_or(Color::White()); }

RectTransform* Place(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Image* AddImage(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const char* sprite,
                Color color = Color::White()) {
    RectTransform* rt = Place(name, parent, pos, size);
    auto* img = rt->GetObject().AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetColor(color);
    return img;
}

Text* AddText(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const std::string& text,
              const char* font, float fontSize, Color color) {
    RectTransform* rt = Place(name, parent, pos, size);
    auto* t = rt->GetObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFont(font);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    // Text takes no raycasts, so a label lying over a button leaves the tap to the button.
    t->SetRaycastTarget(false);
    return t;
}

// Counts the button's taps and shows the toast a moment after each.
class DemoTaps : public Component {
public:
    void Awake() override {
        if (auto* b = Find<Button>("Button")) b->onClick().Add([this] { Tapped(); });
        // Days count from this moment, not from midnight: "Day 0" lasts the first 24 hours.
        _start = Clock::UtcNow();
    }
    void Update() override {
        // Both steps round down, so 47 hours is still day 1.
        const auto days = std::chrono::duration_cast<std::chrono::hours>(Clock::UtcNow() - _start).count() / 24;
        if (days != _days) {
            _days = days;
            if (auto* t = Find<Text>("Day")) t->SetText("Day " + std::to_string(days));
        }
        // Each timer is live while above 0. Testing that before subtracting lets it fire once, on
        // the frame it reaches 0 or less. The hide timer starts when the toast appears and first
        // counts down in the next frame.
        if (_showIn > 0 && (_showIn -= Time::deltaTime()) <= 0) {
            SetToast(true);
            _hideIn = DemoScene::kToastTime;
        } else if (_hideIn > 0 && (_hideIn -= Time::deltaTime()) <= 0) {
            SetToast(false);
        }
        // No toast to time: back at the next day's change, or in a minute
        // should the wall clock have moved.
        if (_showIn <= 0 && _hideIn <= 0) {
            // _days was brought up to date above, so this is the next change. With 20 seconds left
            // Update rests 20 seconds, with 5 hours left 60, and with a moment already past 0.
            const auto nextDay = _start + std::chrono::hours(24 * (_days + 1));
            const double left = std::chrono::duration<double>(nextDay - Clock::UtcNow()).count();
            UpdateRest::Until(*this, Time::realtimeSinceStartup() + std::clamp(left, 0.0, 60.0));
        }
    }

private:
    // Null when the child or the component is missing; callers then skip their step, so a child
    // renamed in Build stops updating without an error.
    template <typename T>
    T* Find(const char* path) const {
        Object* o = GetObject().Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Tapped() {
        ++_taps;
        if (auto* t = Find<Text>("Counter")) t->SetText("Taps: " + std::to_string(_taps));
        _showIn = DemoScene::kToastDelay;
        // Cancels a running hide timer. A toast still on screen from an earlier tap stays there
        // through the new delay and then gets its full time again.
        _hideIn = 0;
        // Ends the rest Update may have asked for; otherwise the delay would not start counting
        // until that rest ran out, up to a minute later.
        UpdateRest::Set(*this, false);
    }
    void SetToast(bool on) {
        if (Object* o = GetObject().Find("Toast")) o->SetActive(on);
    }
    int _taps = 0;
    long long _days = 0;
    Clock::TimePoint _start;
    float _showIn = 0;
    float _hideIn = 0;
};

void Build(Scene&) {
    Canvas* canvas = UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    const Color ink = Hex("#3A2E4D");

    RectTransform* bg = UIFactory::CreateStretched("Background", root);
    bg->GetObject().AddComponent<Image>()->SetColor(Hex("#F6EFE3"));

    AddText("Title", root, {0, 760}, {1000, 180}, "Lettermaze", "Heavy SDF", 120, ink);

    Image* panel = AddImage("Panel", root, {0, 380}, {920, 460}, "Panels/Card");
    RectTransform* prt = panel->rectTransform();
    AddText("Greeting", prt, {0, 130}, {860, 120}, "Hello, \u0928\u092E\u0938\u094D\u0924\u0947, \u041F\u0440\u0438\u0432\u0435\u0442!",
            "Multi SDF", 64, ink);
    Text* wrapped = AddText("Wrapped", prt, {0, -70}, {820, 240},
                            "Find the hidden words: swipe across the letters in any of the eight directions.",
                            "Regular SDF", 44, Hex("#5A5068"));
    wrapped->SetWrapping(true);

    RectTransform* icons = Place("Icons", root, {0, 0}, {1000, 140});
    const char* names[] = {"Home", "Settings", "Hint", "Gift", "Coin"};
    const char* tints[] = {"#5B9BF0", "#8E7CC3", "#F2B705", "#E8635A", "#F2A93B"};
    for (int i = 0; i < 5; ++i) {
        // Steps of 200 centred on the row: x runs from -400 for the first icon to 400 for the
        // fifth.
        const Vec2 pos{-400.0f + 200.0f * static_cast<float>(i), 0};
        Image* round = AddImage(names[i], icons, pos, {140, 140}, "Buttons/Round");
        // The name also selects the sprite, such as "Icons/Home", so names and sprites must match.
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for AddImage. The icon ignores raycasts, leaving them to the round image beneath.
        AddImage("Icon", round->rectTransform(), {0, 0}, {88, 88}, (std::string("Icons/") + names[i]).c_str(),
                 Hex(tints[i]))
            ->SetRaycastTarget(false);
    }

    Image* stroke = AddImage("Stroke", root, {120, -250}, {560, 96}, "Shapes/Stroke", Hex("#F7D54ACC"));
    stroke->rectTransform()->SetRotationZ(20);
    AddImage("Ring", root, {-380, -250}, {170, 170}, "Shapes/Ring", Hex("#5B9BF0"));

    Image* button = AddImage("Button", root, {0, -560}, {560, 170}, "Buttons/Green");
    button->GetObject().AddComponent<Button>();
    AddText("Label", button->rectTransform(), {0, 4}, {520, 150}, "Tap me", "Heavy SDF", 68, Color::White());

    AddText("Counter", root, {0, -730}, {800, 100}, "Taps: 0", "Medium SDF", 56, ink);
    AddText("Day", root, {380, 900}, {260, 60}, "Day 0", "Regular SDF", 36, Hex("#8A8096"));

    Image* toast = AddImage("Toast", root, {0, -860}, {640, 120}, "Panels/Dark");
    toast->SetRaycastTarget(false);
    AddText("Text", toast->rectTransform(), {0, 0}, {600, 110}, "Tapped!", "Medium SDF", 52, Color::White());
    // Starts hidden; DemoTaps switches the whole object, text included.
    toast->GetObject().SetActive(false);

    // Added last, when all the children it looks up by name exist.
    canvas->GetObject().AddComponent<DemoTaps>();
}

}  // namespace

// Builds nothing yet; it only stores Build with the scene manager under kName.
void DemoScene::Register() { SceneManager::Register(kName, Build); }

}  // namespace engine::render
