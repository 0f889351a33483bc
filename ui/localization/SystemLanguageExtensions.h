#pragma once
// Language names for analytics.

#include <string>

#include "ui/localization/SystemLanguage.h"

namespace lm {

class SystemLanguageExtensions {
public:
    SystemLanguageExtensions() = delete;
    // "en", "fr" and "pt" for English, French and Portuguese; the member's
    // name for any other language ("Russian").
    static std::string ToAnalyticString(SystemLanguage language);
};

}  // namespace lm
