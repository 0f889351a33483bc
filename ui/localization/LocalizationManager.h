#pragma once
// The localisation tables and the current language. A language is named by a
// two-letter code ("en", "ru", ...); a table maps text keys to texts and is
// the resource "Localizations/danvik_<code>" (a JSON object of texts).
// Until a table is stored every lookup answers its key. Main thread only.
//
//   engine::Routine start = LocalizationManager::Initialize(SystemLanguage::Unknown, true, std::nullopt);
//   co_await start;
//   LocalizationManager::TranslateKey("shop_title");     // "Shop"
//   LocalizationManager::SetLanguage(SystemLanguage::Russian);

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "ui/localization/DanvikKey.h"
#include "ui/localization/NotificationLocalize.h"
#include "ui/localization/SystemLanguage.h"
#include "ui/localization/SystemLanguageKolbrin.h"

namespace lm {

class FontsSystem;
class RuntimeLocalizationTool;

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
    // Whether Initialize has finished.
    static bool IsLoaded();
    // Whether Initialize was given a SystemLanguageKolbrin value; every later
    // conversion (switching, images, fonts) then uses that enumeration.
    static bool IsKolbrinSystemLanguageEnum();
    // The font configuration Initialize loaded, or null.
    static FontsSystem* FontsSystemConfig();

    // Raised at the start of every language switch, and after a switch that
    // found its table. Initialize raises neither.
    static inline engine::Event<> OnPreChangeLanguageEvent;
    static inline engine::Event<> OnChangeLanguageEvent;

    // Refreshes the tables from a web source; nothing fills it.
    static inline std::shared_ptr<lm::RuntimeLocalizationTool> RuntimeLocalizationTool;

    // The start-up routine; the caller waits for it. The language comes from
    // languageKolbrin when given, else from language; Unknown asks the device.
    // The fonts of that language are set up (a language without its system
    // font becomes "en"); then its table is loaded, and the default one too
    // when loadDefault is set; then every text and image is translated.
    static engine::Routine Initialize(SystemLanguage language, bool loadDefault,
                                      std::optional<SystemLanguageKolbrin> languageKolbrin);
    // Starts a switch on the shared routine host and returns at once. The
    // language's table is loaded when missing; without one nothing changes.
    // With a table its fonts are set up, the language changes and every text
    // and image is translated.
    static void SetLanguage(SystemLanguage language,
                            std::optional<SystemLanguageKolbrin> languageKolbrin = std::nullopt);
    // Loads the table of a code again (a missing, empty or unreadable one
    // leaves the tables as they are, with a log line).
    static engine::Routine LoadTable(std::string code);

    // Lookup: an empty key gives the empty text; then the current language's
    // table, then the default language's (a missing or empty text counts as
    // none), else the key itself. A result equal to the key gives the empty
    // text when emptyIfNotFound is set.
    static std::string TranslateKey(std::string_view key, bool emptyIfNotFound = false);
    static std::string TranslateKey(DanvikKey key, bool emptyIfNotFound = false);
    // The same over a caller's tables: the current language, then the
    // default one, else defaultVal.
    static std::string TranslateKey(const Tables& localization, std::string_view key, std::string_view defaultVal);
    // The text when the tables hold the language and the key.
    static bool TryGetTranslateFromDict(const Tables& localization, std::string_view language, std::string_view key,
                                        std::optional<std::string>& result);

    // The texts of key + "_title" and key + "_body". With randomCount above 1
    // the key first gets "_<n>", n drawn uniformly from 1 to randomCount.
    static NotificationLocalize GetNotification(std::string_view key, int randomCount = -1);

    // The loaded tables by code. A table is added or replaced whole.
    static const Tables& Danvik();
    static void SetTable(const std::string& code, Table table);
    // A table's text: a JSON object whose members are all texts; none otherwise.
    static std::optional<Table> ParseTable(std::string_view text);

    // Language to code. The device's Hindi has no table of its own ("en");
    // the framework's Hindi is "hi" and its Malay "ms"; an absent value is "en".
    static std::string GetLanguageKey(SystemLanguage language);
    static std::string GetLanguageKey(std::optional<SystemLanguageKolbrin> language);
    // Code to language, by exact comparison; anything unknown is English.
    static SystemLanguage GetSystemLanguage(std::string_view code);
    static SystemLanguageKolbrin GetSystemLanguageKolbrin(std::string_view code);

    // The device locale's language code ("uk", "zh", ...).
    static std::string GetDeviceLanguage();
    // That code as the framework's language (GetSystemLanguageKolbrin).
    static SystemLanguageKolbrin GetSystemLanguageNative();
    // That code as the device's language, the way the platform reports it:
    // "uk" Ukrainian, "hi" Hindi, "zh" Chinese ...; Unknown for a code of no member.
    static SystemLanguage GetPlatformSystemLanguage();
};

}  // namespace lm
