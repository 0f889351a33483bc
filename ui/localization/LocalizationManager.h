#pragma once
// The localisation tables and the current language. A language is named by a
// two-letter code ("en", "ru", ...); a table maps text keys to texts. Until a
// table is stored every lookup answers its key. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Event.h"
#include "ui/localization/SystemLanguage.h"
#include "ui/localization/SystemLanguageKolbrin.h"

namespace lm {

class LocalizationManager {
public:
    using Table = std::unordered_map<std::string, std::string>;
    using Tables = std::unordered_map<std::string, Table>;

    LocalizationManager() = delete;

    // The resource name of a language's table, with the code in place of {0}.
    static constexpr std::string_view PathTemplate = "Localizations/danvik_{0}";

    // "en", fixed.
    static const std::string& DefaultLanguage();
    // "en" at start.
    static const std::string& CurrentLanguage();

    // Raised at the start of every language switch, and after a switch that
    // found its table.
    static inline engine::Event<> OnPreChangeLanguageEvent;
    static inline engine::Event<> OnChangeLanguageEvent;

    // Lookup: an empty key gives the empty text; then the current language's
    // table, then the default language's (a missing or empty text counts as
    // none), else the key itself. A result equal to the key gives the empty
    // text when emptyIfNotFound is set.
    static std::string TranslateKey(std::string_view key, bool emptyIfNotFound = false);

    // The loaded tables by code. A table is added or replaced whole.
    static const Tables& Danvik();
    static void SetTable(const std::string& code, Table table);

    // Language to code. The device's Hindi has no table of its own ("en");
    // the framework's Hindi is "hi" and its Malay "ms"; an absent value is "en".
    static std::string GetLanguageKey(SystemLanguage language);
    static std::string GetLanguageKey(std::optional<SystemLanguageKolbrin> language);
    // Code to language, by exact comparison; anything unknown is English.
    static SystemLanguage GetSystemLanguage(std::string_view code);
    static SystemLanguageKolbrin GetSystemLanguageKolbrin(std::string_view code);
};

}  // namespace lm
