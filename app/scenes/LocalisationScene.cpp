/*
 * Shows how localised texts, fonts and images react to the chosen language. Build creates sample
 * rows for the rule options, a flag image, one line per font face and three language buttons, then
 * starts the localisation manager for the device's language. The buttons call SetLanguage, and
 * LocalisationStatus polls the manager each frame to update the status line and to hide the
 * buttons while a language is loading.
 */
#include "app/scenes/LocalisationScene.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Scene.h"
#include "runtime/CoroutineManager.h"
#include "ui/localization/FontSwitcher.h"
#include "ui/localization/LocalizationImage.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationText.h"

namespace app {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using lm::LocalizationManager;
using lm::Rule;
using lm::SystemLanguage;

const Color kInk{0.23f, 0.18f, 0.30f, 1.0f};

RectTransform* Place(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Creates a text whose font comes from a FontSwitcher set to the given face. The content is left
// empty: the caller either attaches a localisation rule or sets the text itself.
engine::Text* AddText(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, float fontSize,
                      lm::FontType face = lm::FontType::Regular) {
    RectTransform* rt = Place(name, parent, pos, size);
    auto* text = rt->GetObject().AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(kInk);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Labels also lie on top of the language buttons, and as raycast targets they would take the
    // clicks meant for the button.
    text->SetRaycastTarget(false);
    rt->GetObject().AddComponent<lm::FontSwitcher>()->_fontType = face;
    return text;
}

void AddRuleText(const std::string& name, RectTransform* parent, float y, Rule rule) {
    engine::Text* text = AddText(name, parent, {0, y}, {1000, 80}, 44);
    lm::LocalizationText::Attach(*text, std::move(rule));
}

// Shows the current language and whether loading has finished, and the
// language buttons once it has.
class LocalisationStatus : public engine::Component {
public:
    void Update() override {
        const bool loaded = LocalizationManager::IsLoaded();
        std::string status = LocalizationManager::CurrentLanguage() + (loaded ? " loaded" : " loading");
        // _shown starts empty while status always ends in " loaded" or " loading", so the first
        // Update writes the label; after that only a change does.
        if (status != _shown) {
            _shown = status;
            if (auto* o = GetObject().Find("Status"))
                if (auto* t = o->GetComponent<engine::Text>()) t->SetText(status);
        }
        // Follows the loading state both ways: if a language change starts a new load, the buttons
        // disappear until it ends. Find has to return the inactive row too, or it could never be
        // shown.
        if (auto* buttons = GetObject().Find("Languages"); buttons && buttons->ActiveSelf() != loaded)
            buttons->SetActive(loaded);
    }

private:
    std::string _shown;
};

void AddLanguageButton(RectTransform* parent, const char* name, float x, const char* labelKey,
                       SystemLanguage language) {
    RectTransform* rt = Place(name, parent, {x, 0}, {300, 120});
    auto* image = rt->GetObject().AddComponent<engine::Image>();
    image->SetSprite("Buttons/Blue");
    // The language is captured by value, so the handler does not depend on this function's
    // arguments after it returns.
    rt->GetObject().AddComponent<engine::Button>()->onClick().Add([language] {
        LocalizationManager::SetLanguage(language);
    });
    engine::Text* label = AddText("Label", rt, {0, 4}, {280, 100}, 44, lm::FontType::Medium);
    label->SetColor(Color::White());
    // The label is localised as well, so its wording follows the current language and not the one
    // the button selects.
    lm::LocalizationText::Attach(*label, Rule{.key = labelKey});
}

// Positions are offsets from the parent's anchor, with y pointing up: the title is at 800 and the
// status line at -800.
void Build(engine::Scene&) {
    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    engine::UIFactory::CreateStretched("Background", root)
        ->GetObject()
        .AddComponent<engine::Image>()
        ->SetColor(Color{0.96f, 0.94f, 0.89f, 1.0f});

    engine::Text* title = AddText("Title", root, {0, 800}, {1000, 160}, 110, lm::FontType::Heavy);
    lm::LocalizationText::Attach(*title, Rule{.key = "Letter_Maze"});

    RectTransform* rules = Place("Rules", root, {0, 420}, {1000, 560});
    // The six rows are 90 apart and 80 high, which leaves gaps of 10. They reach from 265 down to
    // -265 and so fit the 560-high parent.
    AddRuleText("Plain", rules, 225, Rule{.key = "main_menu_new_game_btn"});
    // The extra argument, 50, is the value for the placeholder in the translated text.
    AddRuleText("Formatted", rules, 135, Rule::Create("wnd_free_gems_text_2", 50));
    AddRuleText("Upcase", rules, 45, Rule{.key = "settings_wnd_title", .Upcase = true});
    AddRuleText("Affixed", rules, -45, Rule::CreateP("menu_tab_home", "[", "]"));
    // This row and the next share one key and differ only in EmptyIfNotTranslate, so the effect of
    // that option can be seen side by side.
    AddRuleText("Missing", rules, -135, Rule{.key = LocalisationScene::kMissingKey});
    AddRuleText("Untranslated", rules, -225, Rule{.key = LocalisationScene::kMissingKey, .EmptyIfNotTranslate = true});

    RectTransform* flag = Place("Flag", root, {0, 40}, {120, 120});
    flag->GetObject().AddComponent<engine::Image>()->SetColor(Color{0.36f, 0.61f, 0.94f, 1.0f});
    auto* images = flag->GetObject().AddComponent<lm::LocalizationImage>();
    // The entries cover the three languages the buttons offer, each with its own sprite and size,
    // so a switch shows in both.
    images->_params[SystemLanguage::English] = {"Icons/Language", {120, 120}};
    images->_params[SystemLanguage::Chinese] = {"Icons/Star", {160, 160}};
    images->_params[SystemLanguage::Russian] = {"Icons/Heart", {140, 140}};

    RectTransform* faces = Place("Faces", root, {0, -200}, {1000, 200});
    const std::pair<const char*, lm::FontType> kFaces[] = {{"Heavy", lm::FontType::Heavy},
                                                           {"Medium", lm::FontType::Medium},
                                                           {"Regular", lm::FontType::Regular},
                                                           {"Multi", lm::FontType::Multi}};
    for (int i = 0; i < 4; ++i) {
        // Centres the four samples on the parent: x is -375, -125, 125 and 375. At 240 wide they
        // stay 10 apart and span 990 of the 1000 available. The count in the loop must match
        // kFaces.
        const float x = -375.0f + 250.0f * static_cast<float>(i);
        engine::Text* face = AddText(kFaces[i].first, faces, {x, 0}, {240, 90}, 40, kFaces[i].second);
        lm::LocalizationText::Attach(*face, Rule{.key = "Letter_Maze"});
    }

    // Set directly, with no rule attached, so this sample keeps its text whichever language is
    // chosen.
    AddText("Chinese", root, {0, -400}, {1000, 100}, 56)->SetText("\u4E2D\u6587\uFF1A\u4F60\u597D\uFF0C\u4E16\u754C");

    RectTransform* languages = Place("Languages", root, {0, -600}, {1000, 140});
    // At 300 wide and 330 apart the buttons have gaps of 30 and fill -480 to 480 of the row.
    AddLanguageButton(languages, "English", -330, "language_10", SystemLanguage::English);
    AddLanguageButton(languages, "Chinese", 0, "language_6", SystemLanguage::Chinese);
    AddLanguageButton(languages, "Russian", 330, "language_30", SystemLanguage::Russian);
    // Hidden until LocalisationStatus sees that loading has ended, so no language can be picked
    // before that.
    languages->GetObject().SetActive(false);

    AddText("Status", root, {0, -800}, {1000, 90}, 44);
    // Goes on the canvas object because the component looks up Status and Languages beneath its
    // own object, and both exist by now.
    canvas->GetObject().AddComponent<LocalisationStatus>();

    // As at boot: the language of the device (here the environment's locale).
    lm::CoroutineManager::StartCoroutineStatic(
        LocalizationManager::Initialize(SystemLanguage::Unknown, true, std::nullopt));
}

}  // namespace

void LocalisationScene::Register() { engine::SceneManager::Register(kName, Build); }

}  // namespace app
