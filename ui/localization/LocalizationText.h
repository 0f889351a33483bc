#pragma once
// Writes the text of its rule into the text of its object. Every started
// LocalizationText is registered with a copy of its rule until it is
// destroyed; TranslateAll (run by every language change) writes them all
// again. To give an existing text a rule:
//
//   lm::LocalizationText::Attach(*text, {.key = "shop_title"});
//
// Main thread only.

#include <map>

#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "ui/localization/Rule.h"

namespace engine {
class Text;
}

namespace lm {

class LocalizationText : public engine::Component {
public:
    // Set on the template; a change after the start counts at UpdateView or a new Add.
    Rule rule;

    // Adds the component to the text's object with the rule; it shows the
    // text when it starts.
    static LocalizationText* Attach(engine::Text& text, Rule rule);

    // Registers (or replaces) the component's rule and translates at once.
    static void Add(LocalizationText* component, const Rule& rule);
    static void Remove(LocalizationText* component);
    // Translates every registered component with its registered rule.
    static void TranslateAll();
    // Writes rule.GetText() into the text on the component's object, unless
    // it is empty and the rule keeps the visible text, and lets a
    // ContentSizeFitter there fit the new width at once. No text: nothing.
    static void Translate(engine::Component* component, const Rule& rule);
    // How many are registered.
    static std::size_t Count();

    // Translates with the current value of `rule`.
    void UpdateView();

    void Start() override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::Weak<LocalizationText> component;
        Rule rule;
    };
    static std::map<LocalizationText*, Entry>& _array();
};

}  // namespace lm
