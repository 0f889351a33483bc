/*
 * Cuts the plugin's locale text at its separators into language and region. GetLocale keeps its
 * result once the plugin has given a long enough text, while GetRegion keeps nothing. AskPlugin
 * catches and reports a plugin's exception, so both answer the empty text instead of throwing.
 */
#include "services/device/LocaleTool.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/native/LocalePlugin.h"
#include "services/startup/CrashlyticsManager.h"

namespace lm {
namespace {
constexpr std::string_view kSeparators = "_-";

bool TwoLetters(std::string_view s, char from, char to) {
    return s.size() == 2 && s[0] >= from && s[0] <= to && s[1] >= from && s[1] <= to;
}

// The plugin's text, or nullopt after reporting its failure.
std::optional<std::string> AskPlugin() {
    try {
        return engine::native::LocalePlugin().GetLocale();
    } catch (const std::exception& e) {
        CrashlyticsManager::LogException(std::runtime_error(std::string("[LocaleTool] locale plugin failed: ") + e.what()));
        return std::nullopt;
    }
}
}  // namespace

std::optional<std::string> LocaleTool::_locale;

std::string LocaleTool::GetLocale() {
    if (_locale) return *_locale;
    auto text = AskPlugin();
    if (!text) return {};
    if (text->size() < 2) {
        CrashlyticsManager::LogException(std::length_error("[LocaleTool] locale answer too short: '" + *text + "'"));
        return {};
    }
    // Without a separator find_first_of gives npos and substr takes the whole text, so "en" stays
    // "en".
    const std::string_view language = std::string_view(*text).substr(0, text->find_first_of(kSeparators));
    std::string code = TwoLetters(language, 'a', 'z') || TwoLetters(language, 'A', 'Z') ? std::string(language) : "";
    engine::Log::Info("Locale: {}", code);
    // An empty code is kept as well, so "fil_PH" is not asked about again; the failures above
    // return before this line.
    _locale = code;
    return code;
}

std::string LocaleTool::GetRegion() {
    auto text = AskPlugin();
    if (!text) return {};
    const auto sep = text->find_first_of(kSeparators);
    // Needed because npos + 1 wraps to 0, which would read the language as the region.
    if (sep == std::string::npos) return {};
    const std::string_view rest = std::string_view(*text).substr(sep + 1);
    // Stops at a second separator, so "en_US_POSIX" gives "US".
    const std::string_view region = rest.substr(0, rest.find_first_of(kSeparators));
    return TwoLetters(region, 'A', 'Z') ? std::string(region) : std::string();
}

void LocaleTool::ResetState() { _locale.reset(); }

}  // namespace lm
