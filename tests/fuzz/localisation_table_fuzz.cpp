// A localisation table's text (one language's key to text), as the game
// loads it, then looked up and filled in as the screens do.
//   - a table is taken only when every member is a text;
//   - a key looks up its text, or itself when the text is empty;
//   - a text filled with the screens' kinds of values (counts, names,
//     fractions, dates) stays UTF-8, placeholders of any shape included.

#include "engine/json/Json.h"
#include "runtime/DateTime.h"
#include "runtime/extensions/TextFormat.h"
#include "tests/fuzz/FuzzSupport.h"
#include "ui/localization/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string_view text = lmfuzz::AsText(data, size);
    const auto table = lm::LocalizationManager::ParseTable(text);
    const auto json = engine::ParseJson(text);
    if (!table) return 0;
    FUZZ_CHECK(json && json->is_object() && json->size() == table->size(), "a table that is not its text's object");

    lm::LocalizationManager::SetTable(lm::LocalizationManager::DefaultLanguage(), *table);
    const lm::DateTime date(2024, 2, 29, 13, 5, 9);
    std::size_t looked = 0;
    for (const auto& [key, value] : *table) {
        if (++looked > 64) break;
        if (!key.empty()) {
            const std::string shown = lm::LocalizationManager::TranslateKey(key);
            FUZZ_CHECK(shown == (value.empty() ? key : value), "a key does not look up its text: " + key);
        }
        const std::string filled = lm::FormatText(value, 42, std::string("Ann"), 2.5f, -7.25, date, true);
        FUZZ_CHECK(lmfuzz::IsUtf8(filled), "a filled text is not UTF-8: " + value);
        const std::string listed = lm::FormatTexts(value, {"one", "\xC3\xA9t\xC3\xA9"});
        FUZZ_CHECK(lmfuzz::IsUtf8(listed), "a text filled with texts is not UTF-8: " + value);
    }
    lm::LocalizationManager::SetTable(lm::LocalizationManager::DefaultLanguage(), {});
    return 0;
}
