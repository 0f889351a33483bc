/*
 * Works from one static map that pairs each component's address with a weak handle and a copy of
 * its rule. Start enters a component and writes its text straight away, OnDestroy takes it out,
 * and TranslateAll rewrites the texts from the stored copies. All three ways of writing a text end
 * in Translate, which needs no registration itself.
 */
#include "ui/localization/LocalizationText.h"

#include <utility>
#include <vector>

#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/ContentSizeFitter.h"

namespace lm {

// Never destroyed: texts may still go after the end of main.
std::map<LocalizationText*, LocalizationText::Entry>& LocalizationText::_array() {
    static auto* registry = new std::map<LocalizationText*, Entry>();
    return *registry;
}

LocalizationText* LocalizationText::Attach(engine::Text& text, Rule rule) {
    auto* component = text.GetObject().AddComponent<LocalizationText>();
    component->rule = std::move(rule);
    return component;
}

void LocalizationText::Add(LocalizationText* component, const Rule& rule) {
    if (!component) return;
    _array()[component] = Entry{component, rule};
    Translate(component, rule);
}

void LocalizationText::Remove(LocalizationText* component) { _array().erase(component); }

void LocalizationText::TranslateAll() {
    auto& registry = _array();
    // Dead keys are gathered here and erased after the loop, because erasing the current element
    // inside the range-for would invalidate its iterator.
    std::vector<LocalizationText*> gone;
    for (auto& [key, entry] : registry) {
        if (LocalizationText* component = entry.component.Get())
            Translate(component, entry.rule);
        else
            gone.push_back(key);
    }
    for (auto* key : gone) registry.erase(key);
}

std::size_t LocalizationText::Count() { return _array().size(); }

void LocalizationText::Translate(engine::Component* component, const Rule& rule) {
    if (!component || !component->object()) return;
    engine::Object& object = component->GetObject();
    auto* fitter = object.GetComponent<engine::ContentSizeFitter>();
    auto* text = object.GetComponent<engine::Text>();
    if (!text) return;
    std::string value = rule.GetText();
    // Without the flag an empty value goes on to SetText and clears the visible text.
    if (value.empty() && rule.SkipChangeVisibleIfnNotTranslated) return;
    text->SetText(std::move(value));
    // Must follow SetText, so that the width is taken from the new text.
    if (fitter) fitter->RecomputeHorizontal();
}

void LocalizationText::UpdateView() { Translate(this, rule); }

void LocalizationText::Start() { Add(this, rule); }

void LocalizationText::OnDestroy() { Remove(this); }

}  // namespace lm
