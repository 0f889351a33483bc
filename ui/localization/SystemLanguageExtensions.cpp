/*
 * Maps three languages to fixed short codes and lets the rest fall through to the enum member's
 * own name.
 */
#include "ui/localization/SystemLanguageExtensions.h"

#include "engine/core/NamedEnum.h"

namespace lm {

std::string SystemLanguageExtensions::ToAnalyticString(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English: return "en";
        case SystemLanguage::French: return "fr";
        case SystemLanguage::Portuguese: return "pt";
        default: return engine::EnumNameString(language);
    }
}

}  // namespace lm
