/*
 * Looks a language up in the icon map and returns a copy of its sprite name.
 */
#include "ui/localization/LanguageIcons.h"

namespace lm {

std::optional<std::string> LanguageIcons::GetIcon(SystemLanguage language) const {
    auto it = _icons.find(language);
    if (it == _icons.end()) return std::nullopt;
    return it->second;
}

}  // namespace lm
