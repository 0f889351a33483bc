// The localisation tables: reading the shipped English table, and a
// language switch that translates 500 texts again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/App.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Time.h"
#include "engine/io/AppFolders.h"
#include "runtime/CoroutineManager.h"
#include "ui/localization/DanvikKey.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationText.h"

namespace {

using lm::LocalizationManager;

// The build folder's assets link sits next to the bench folder.
std::string EnglishTableText() {
    std::ifstream in(engine::AppFolders::ProgramDir() + "/../assets/Resources/Localizations/danvik_en.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ParseEnglishTable(benchmark::State& state) {
    const std::string text = EnglishTableText();
    if (text.empty()) state.SkipWithError("danvik_en.json not found");
    for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::ParseTable(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseEnglishTable)->Unit(benchmark::kMicrosecond);

// 500 texts over the catalogue's keys, in English and in a second language
// with other texts. The scene goes before the engine's own statics do.
bool MakeTexts() {
    static bool made = false;
    if (made) return true;
    auto english = LocalizationManager::ParseTable(EnglishTableText());
    if (!english) return false;
    engine::Time::SetDriven(true);
    lm::CoroutineManager::Instance();
    std::atexit([] { engine::App::Shutdown(); });
    LocalizationManager::Table other;
    for (const auto& [key, text] : *english) other[key] = "~" + text;
    LocalizationManager::SetTable("en", *english);
    LocalizationManager::SetTable("ru", other);
    auto* root = engine::UIFactory::CreateObject("Texts");
    const auto keys = engine::EnumValues<lm::DanvikKey>();
    for (int i = 0; i < 500; ++i) {
        auto* text = engine::UIFactory::CreateObject("Text_" + std::to_string(i), root)
                         ->GetObject()
                         .AddComponent<engine::Text>();
        lm::LocalizationText::Attach(*text, lm::Rule{.key = engine::EnumNameString(keys[i % keys.size()])});
    }
    engine::App::RunFrame(1.0f / 60.0f);
    made = true;
    return true;
}

// Each switch writes every text again.
void BM_SwitchTranslatesAll500Texts(benchmark::State& state) {
    if (!MakeTexts()) {
        state.SkipWithError("danvik_en.json not found");
        return;
    }
    bool russian = false;
    for (auto _ : state) {
        russian = !russian;
        LocalizationManager::SetLanguage(russian ? lm::SystemLanguage::Russian : lm::SystemLanguage::English);
    }
    state.counters["texts"] = static_cast<double>(lm::LocalizationText::Count());
}
BENCHMARK(BM_SwitchTranslatesAll500Texts)->Unit(benchmark::kMillisecond);

// The same 500 texts translated when nothing changed.
void BM_TranslateAll500Unchanged(benchmark::State& state) {
    if (!MakeTexts()) {
        state.SkipWithError("danvik_en.json not found");
        return;
    }
    for (auto _ : state) lm::LocalizationText::TranslateAll();
    state.counters["texts"] = static_cast<double>(lm::LocalizationText::Count());
}
BENCHMARK(BM_TranslateAll500Unchanged)->Unit(benchmark::kMillisecond);

}  // namespace
