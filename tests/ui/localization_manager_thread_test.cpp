// Start-up and language switches through the resource provider's worker:
// the device's language, which tables load, broken tables, the events of a
// switch, and the fonts that follow the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DM.h"
#include "data/provider/ResourcesProvider.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/io/AppFolders.h"
#include "engine/native/fake/FakeDeviceLocale.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SystemFonts.h"
#include "runtime/CoroutineManager.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"
#include "ui/localization/FontsSystem.h"
#include "ui/localization/LocalizationImage.h"
#include "ui/localization/LocalizationManager.h"

using lm::LocalizationManager;
using lm::SystemLanguage;
using lm::SystemLanguageKolbrin;
namespace fs = std::filesystem;

namespace {

// The resource provider, with the table names it was asked for.
class RecordingResources : public lm::ResourcesProvider {
public:
    // The name is noted before the request is passed on, so the list keeps the order of asking and
    // also holds tables that turn out to be missing.
    void LoadStringAsync(const std::string& path, lm::OnStringLoaded onLoaded) override {
        asked.push_back(path);
        lm::ResourcesProvider::LoadStringAsync(path, std::move(onLoaded));
    }
    std::vector<std::string> asked;
};

// The name has no extension because the provider is asked for it in this form. Table adds the
// folder and ".json", so "ru" is stored as Resources/Localizations/danvik_ru.json.
std::string TableName(const std::string& code) { return "Localizations/danvik_" + code; }

class Localisation : public ::testing::Test {
protected:
    lmtest::TempDir assets;
    // Read while the fixture is being built, before SetUp points the folders elsewhere, so that
    // TearDown can hand the same path back.
    std::string dataDir = engine::AppFolders::PersistentDataPath();
    std::shared_ptr<RecordingResources> resources = std::make_shared<RecordingResources>();
    std::shared_ptr<engine::native::FakeDeviceLocale> locale = std::make_shared<engine::native::FakeDeviceLocale>();

    void SetUp() override {
        ASSERT_TRUE(engine::AppFolders::Configure(dataDir, assets.Path()));
        lm::DM::SetResources(resources);
        engine::native::SetDeviceLocale(locale);
    }
    // Folders, provider, locale and fonts are set through static calls and outlive the fixture.
    // Each is put back so that the next test does not read from this test's temporary folder.
    void TearDown() override {
        engine::native::SetDeviceLocale(nullptr);
        lm::DM::SetResources(nullptr);
        engine::text::SystemFonts::ClearOverride();
        engine::text::FontLibrary::Shutdown();
        engine::AppFolders::Configure(dataDir, lmtest::SourceDir() + "/assets");
    }
    // Writing a code again replaces its file, which the tests use to break or repair a table
    // between two starts.
    void Table(const std::string& code, const std::string& text) {
        lmtest::WriteFile(assets / ("Resources/" + TableName(code) + ".json"), text);
    }
    // The shipped font list and font configuration.
    void ShipFonts() {
        // copy_file neither makes folders nor overwrites a file, so the folder comes first and
        // this can be called once per test.
        fs::create_directories(assets / "Resources");
        for (const char* name : {"Fonts.json", "FontsSystemConfig.json"})
            fs::copy_file(lmtest::SourceDir() + "/assets/Resources/" + name, assets / (std::string("Resources/") + name));
    }
    static bool Finished(const engine::RoutineHandle& h) {
        // An empty handle counts as finished, so the wait does not hang on a coroutine that is not
        // there.
        return !h || !lm::CoroutineManager::Instance()->IsRunning(h);
    }
    // Runs a start to its end, with a limit of 20 seconds. The list of requests is cleared first
    // so that it covers this start alone. The ASSERT leaves only this helper: after a timeout the
    // calling test carries on with its own checks.
    void RunInitialize(SystemLanguage language, bool loadDefault, std::optional<SystemLanguageKolbrin> kolbrin) {
        resources->asked.clear();
        auto h = lm::CoroutineManager::StartCoroutineStatic(LocalizationManager::Initialize(language, loadDefault, kolbrin));
        ASSERT_TRUE(lmtest::PumpUntil([&] { return Finished(h); }, 20.0));
        EXPECT_TRUE(LocalizationManager::IsLoaded());
    }
    // A switch, run until it has ended.
    void Switch(SystemLanguage language, std::optional<SystemLanguageKolbrin> kolbrin = std::nullopt) {
        resources->asked.clear();
        LocalizationManager::SetLanguage(language, kolbrin);
        // SetLanguage is used without a handle here, so the wait is for no coroutine to be running
        // at all. Any other long-lived coroutine would hold it up until the time limit.
        ASSERT_TRUE(lmtest::PumpUntil([] { return lm::CoroutineManager::Instance()->RunningCount() == 0; }, 20.0));
    }
};

TEST_F(Localisation, TheDevicesLanguageOrTheGivenOneDecidesWhatLoads) {
    // The pieces join to {"hello": "hello ru"} for "ru", so the text of "hello" reveals which
    // table answered.
    for (const char* code : {"en", "ru", "hi", "pt", "es"}) Table(code, R"({"hello": "hello )" + std::string(code) + "\"}");
    struct Case {
        const char* device;
        SystemLanguage language;
        bool loadDefault;
        std::optional<SystemLanguageKolbrin> kolbrin;
        const char* current;
        std::vector<std::string> loaded;
        bool kolbrinFlag;
        bool asksTheDevice;
    };
    using K = SystemLanguageKolbrin;
    // A framework value, when given, decides alone; the device is read only if the deciding value
    // is Unknown. So "hi" with English and K::Unknown asks the device and gets "hi", while
    // K::Hindi does not ask. The enumeration matters as well: device "uk" becomes "ru" through
    // SystemLanguage but "en" through the framework's. The current table is requested first, then
    // the default one unless it is the same or loadDefault is false.
    const Case cases[] = {
        {"uk", SystemLanguage::Unknown, true, std::nullopt, "ru", {"ru", "en"}, false, true},
        {"be", SystemLanguage::Unknown, true, std::nullopt, "ru", {"ru", "en"}, false, true},
        {"hi", SystemLanguage::Unknown, true, std::nullopt, "en", {"en"}, false, true},
        {"hi", SystemLanguage::English, true, K::Hindi, "hi", {"hi", "en"}, true, false},
        {"hi", SystemLanguage::English, true, K::Unknown, "hi", {"hi", "en"}, true, true},
        {"uk", SystemLanguage::Unknown, true, K::Unknown, "en", {"en"}, true, true},
        {"pt", SystemLanguage::Unknown, false, std::nullopt, "pt", {"pt"}, false, true},
        {"xx", SystemLanguage::Unknown, true, std::nullopt, "en", {"en"}, false, true},
        {"fr", SystemLanguage::Spanish, true, std::nullopt, "es", {"es", "en"}, false, false},
        {"en", SystemLanguage::English, true, std::nullopt, "en", {"en"}, false, false},
    };
    for (const auto& c : cases) {
        locale->locale = {c.device, ""};
        // Reset for each row, because the count tells whether this start read the device.
        locale->reads = 0;
        RunInitialize(c.language, c.loadDefault, c.kolbrin);
        std::vector<std::string> names;
        for (const auto& code : c.loaded) names.push_back(TableName(code));
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.current) << c.device;
        // The manager keeps its tables between rows, yet "en" is expected in the list again: a
        // start asks for its tables even if they are already loaded.
        EXPECT_EQ(resources->asked, names) << c.device;
        EXPECT_EQ(LocalizationManager::IsKolbrinSystemLanguageEnum(), c.kolbrinFlag) << c.device;
        EXPECT_EQ(locale->reads > 0, c.asksTheDevice) << c.device;
        EXPECT_EQ(LocalizationManager::TranslateKey("hello"), std::string("hello ") + c.current) << c.device;
    }
    EXPECT_EQ(LocalizationManager::DefaultLanguage(), "en");
    EXPECT_EQ(LocalizationManager::FontsSystemConfig(), nullptr) << "no font configuration here";
}

TEST_F(Localisation, ABrokenOrMissingTableIsNoTableAndTheStartGoesOn) {
    Table("en", R"({"hello": "Hello"})");
    // A table must be an object whose values are all strings. One null beside a good "hello" is
    // enough to reject the whole table, so no half-read table appears.
    const char* broken[] = {"", "[\"hello\"]", R"({"hello": 1})", R"({"hello": "a", "x": null})", "{\"hello\": ",
                            "\xEF\xBB\xBF"};
    // These cases have to run before a good Russian table is loaded, since a loaded one would stay
    // and "ru" would be found.
    for (const char* text : broken) {
        Table("ru", text);
        lmtest::LogCapture logs;
        RunInitialize(SystemLanguage::Russian, true, std::nullopt);
        // At start the language is kept even without its table. The texts then come from the
        // default table, hence "Hello" under "ru".
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ru") << text;
        EXPECT_FALSE(LocalizationManager::Danvik().contains("ru")) << text;
        EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "Hello") << text;
        EXPECT_EQ(logs.Count({"danvik_ru"}), 1) << text;
    }
    fs::remove(assets / ("Resources/" + TableName("ru") + ".json"));
    // A missing file ends like a broken one: no table, and the start still finishes.
    RunInitialize(SystemLanguage::Russian, true, std::nullopt);
    EXPECT_FALSE(LocalizationManager::Danvik().contains("ru"));

    // A table that once loaded stays when its asset breaks later.
    Table("ru", R"({"hello": "Привет"})");
    RunInitialize(SystemLanguage::Russian, true, std::nullopt);
    EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "Привет");
    // The failed read must not clear what is stored, so the Russian text from the previous start
    // is still shown.
    Table("ru", "[]");
    RunInitialize(SystemLanguage::Russian, true, std::nullopt);
    EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "Привет");
}

TEST_F(Localisation, ASwitchRaisesItsEventsAndNeedsATable) {
    Table("en", R"({"hello": "Hello"})");
    Table("ru", R"({"hello": "Привет"})");
    Table("ms", R"({"hello": "Helo"})");
    RunInitialize(SystemLanguage::English, true, std::nullopt);
    ASSERT_EQ(resources->asked, std::vector<std::string>{TableName("en")});
    int pre = 0, changed = 0;
    std::string languageAtPre;
    // Reading the current language inside the handler shows the order: the event comes while the
    // old language still stands, so "en" is seen during the switch to "ru".
    auto a = LocalizationManager::OnPreChangeLanguageEvent.Connect([&] {
        ++pre;
        languageAtPre = LocalizationManager::CurrentLanguage();
    });
    auto b = LocalizationManager::OnChangeLanguageEvent.Connect([&] { ++changed; });

    // Ukrainian uses the code "ru", so that table is fetched. English was loaded at start and is
    // not requested again.
    Switch(SystemLanguage::Ukrainian);
    EXPECT_EQ(resources->asked, std::vector<std::string>{TableName("ru")});
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ru");
    EXPECT_EQ(languageAtPre, "en");
    EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "Привет");
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(changed, 1);

    // No table: only the pre-change event, and the language stays.
    Switch(SystemLanguage::German);
    EXPECT_EQ(resources->asked, std::vector<std::string>{TableName("de")});
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ru");
    EXPECT_EQ(pre, 2);
    EXPECT_EQ(changed, 1);

    // A loaded table is not asked for again; Unknown is not resolved here.
    locale->locale = {"ru", ""};
    Switch(SystemLanguage::Unknown);
    EXPECT_TRUE(resources->asked.empty());
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "en");
    EXPECT_EQ(changed, 2);

    // Without a framework language at start, the framework value is ignored.
    Switch(SystemLanguage::English, SystemLanguageKolbrin::Malay);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "en");
    // With one, only the framework value counts.
    RunInitialize(SystemLanguage::English, true, SystemLanguageKolbrin::English);
    Switch(SystemLanguage::Russian, SystemLanguageKolbrin::Malay);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ms");
    EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "Helo");
    // The manager was started with a framework value, so the missing one counts as "en" and the
    // Russian argument has no effect.
    Switch(SystemLanguage::Russian, std::nullopt);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "en");
    // Six switches were made and German alone did not complete, which gives 6 and 5. The second
    // start in between raised neither event.
    EXPECT_EQ(pre, 6);
    EXPECT_EQ(changed, 5);
}

TEST_F(Localisation, ImagesFollowTheFrameworksEnumerationWhenStartedWithIt) {
    Table("en", R"({"hello": "Hello"})");
    Table("ms", R"({"hello": "Helo"})");
    auto* rt = engine::UIFactory::CreateObject("Flag");
    auto* image = rt->GetObject().AddComponent<engine::Image>();
    auto* localized = rt->GetObject().AddComponent<lm::LocalizationImage>();
    // The two maps hold different sprites for English, so the sprite's name tells which map was
    // read.
    localized->_params[SystemLanguage::English] = {"Device/En", {1, 1}};
    localized->_paramsNew[SystemLanguageKolbrin::English] = {"Framework/En", {2, 2}};
    localized->_paramsNew[SystemLanguageKolbrin::Malay] = {"Framework/Ms", {3, 3}};
    locale->locale = {"ms", "MY"};
    RunInitialize(SystemLanguage::Unknown, true, SystemLanguageKolbrin::Unknown);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ms");
    EXPECT_EQ(image->sprite(), "Framework/Ms");
    // Only the framework value is used after such a start; Russian is passed to show that it is
    // ignored.
    Switch(SystemLanguage::Russian, SystemLanguageKolbrin::English);
    EXPECT_EQ(image->sprite(), "Framework/En");
    // A new start without a framework value turns the images back to the device's map, although
    // the language is "en" before and after.
    RunInitialize(SystemLanguage::English, true, std::nullopt);
    EXPECT_EQ(image->sprite(), "Device/En");
}

TEST_F(Localisation, WithoutItsSystemFontALanguageStartsInEnglish) {
    ShipFonts();
    Table("en", R"({"hello": "Hello"})");
    Table("zh", R"({"hello": "你好"})");
    locale->locale = {"zh", "CN"};
    // An empty list stands for a device without system fonts, so the search for Chinese must fail.
    engine::text::SystemFonts::SetOverride({});
    lmtest::LogCapture logs;
    RunInitialize(SystemLanguage::Unknown, true, std::nullopt);
    ASSERT_NE(LocalizationManager::FontsSystemConfig(), nullptr);
    EXPECT_FALSE(LocalizationManager::FontsSystemConfig()->IsReady);
    // The font check comes before the tables are requested: "zh" has a table here, but only "en"
    // is asked for.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "en");
    EXPECT_EQ(resources->asked, std::vector<std::string>{TableName("en")});
    EXPECT_EQ(logs.Count({"no system font for 'zh'"}), 1);

    // No font configuration at all: fonts are left alone and the language stands.
    fs::remove(assets / "Resources/FontsSystemConfig.json");
    // The second start must let go of the configuration read by the first. Without one there is no
    // font check, so the same device now starts in "zh" with no font for it.
    RunInitialize(SystemLanguage::Unknown, true, std::nullopt);
    EXPECT_EQ(LocalizationManager::FontsSystemConfig(), nullptr);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "zh");
    EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "你好");
}

TEST_F(Localisation, ChineseAtStartDrawsItsGlyphsFromTheSystemFont) {
    ShipFonts();
    Table("en", R"({"hello": "Hello"})");
    locale->locale = {"zh", "CN"};
    // No path override is set, so the font comes from the list of the system the test runs on.
    RunInitialize(SystemLanguage::Unknown, true, std::nullopt);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "zh");
    EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "Hello") << "no zh table: English texts";
    auto* regular = engine::text::FontLibrary::Get("Regular SDF");
    ASSERT_NE(regular, nullptr);
    EXPECT_NE(regular->FaceFor(U'\u4E2D')->path().find("DroidSansFallback"), std::string::npos);
}

TEST_F(Localisation, ASwitchToChineseBringsItsFontFirst) {
    ShipFonts();
    Table("en", R"({"hello": "Hello"})");
    Table("zh", R"({"hello": "你好"})");
    Table("ko", R"({"hello": "안녕"})");
    RunInitialize(SystemLanguage::English, true, std::nullopt);
    auto* regular = engine::text::FontLibrary::Get("Regular SDF");
    ASSERT_NE(regular, nullptr);
    // Precondition for the rest: a fallback already present would hide whether the switch brought
    // it.
    ASSERT_EQ(regular->FaceFor(U'\u4E2D'), regular->face()) << "English starts without the CJK fallback";

    std::string fontAtChange;
    // The font is looked up inside the event, because checking after the switch could not tell
    // whether it arrived before or after the listeners ran.
    auto d = LocalizationManager::OnChangeLanguageEvent.Connect(
        [&] { fontAtChange = regular->FaceFor(U'\u4E2D')->path(); });
    Switch(SystemLanguage::Chinese);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "zh");
    EXPECT_EQ(LocalizationManager::TranslateKey("hello"), "你好");
    EXPECT_NE(fontAtChange.find("DroidSansFallback"), std::string::npos) << fontAtChange;
    // All four configured faces need the fallback, not just the one observed in the handler.
    for (const char* name : {"Heavy SDF", "Medium SDF", "Multi SDF"})
        EXPECT_NE(engine::text::FontLibrary::Get(name)->FaceFor(U'\u4E2D')->path().find("DroidSansFallback"),
                  std::string::npos)
            << name;
    // The added fallback is the last one in the list, and its file is the one that drew the
    // character during the event.
    EXPECT_EQ(regular->fallbacks().back()->face()->path(), fontAtChange);

    // Fonts not ready: the switch still goes on, with a log line naming the language.
    engine::text::SystemFonts::SetOverride({});
    lmtest::LogCapture logs;
    Switch(SystemLanguage::Korean);
    // A switch treats a missing font differently from a start: it logs and still goes to "ko",
    // where a start would have fallen back to English.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ko");
    EXPECT_EQ(logs.Count({"no system font for 'ko'"}), 1);
}

}  // namespace
