#pragma once
// The sprite that stands for each language.

#include <map>
#include <optional>
#include <string>

#include "ui/localization/SystemLanguage.h"

namespace lm {

class LanguageIcons {
public:
    std::map<SystemLanguage, std::string> _icons;

    // The language's sprite, or none.
    std::optional<std::string> GetIcon(SystemLanguage language) const;
};

}  // namespace lm
