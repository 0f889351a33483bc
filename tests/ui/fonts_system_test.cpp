// The system-font fallback over chosen font lists (which path a name picks,
// name order, files that are no fonts, case), per language and for every
// language, the configuration asset, the real fontconfig list, the game's
// older copy, and the font switcher's shared assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SystemFonts.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/localization/FontSwitcher.h"
#include "ui/localization/FontsSystem.h"
#include "ui/localization/client/FontsSystem.h"

using engine::text::FontAsset;
using engine::text::FontLibrary;
using engine::text::SystemFonts;
using lm::FontsSystem;
using lm::SystemLanguage;
using lm::SystemLanguageKolbrin;
namespace fs = std::filesystem;

namespace {

// Runs the system-font fallback from a list of font paths to the file that ends up drawing a
// character. The fixture loads one Latin font as "Test Latin" and makes links with chosen names to
// one CJK font. Most tests hand such paths to SystemFonts::SetOverride, let a FontsSystem search
// them by name, and then ask the asset which file serves U+4E2D. The font library, the path
// override and the resource overrides are shared static state: TearDown resets them after a test,
// but inside a test the asset keeps its fallbacks until SetFallbacks clears them.
const std::string kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char32_t kZhong = U'\u4E2D';

// Answers with a path so that a failed comparison prints the file. FaceFor falls back to the
// asset's own face when no face has the character, so a result equal to latinPath means "no
// fallback took it", not that the Latin font can draw it.
std::string FaceOf(FontAsset* asset, char32_t cp) {
    if (!asset) return "(no asset)";
    auto* face = asset->FaceFor(cp);
    return face ? face->path() : "(no face)";
}

class FontsSystemTest : public ::testing::Test {
protected:
    lmtest::TempDir dir;
    std::string latinPath;
    FontAsset* latin = nullptr;
    // Paths whose names hold the fragments, each a real font file (links to Droid) unless named "bad".
    std::string cjk, pingFangBad, pingFangGood, lowerCjk;

    // The assertions are preconditions: a fatal failure in SetUp keeps gtest from running the test
    // body. The last one matters most, since a Latin font with CJK glyphs would draw U+4E2D itself
    // and hide whether a fallback was added.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kDroid)) << "fonts-droid-fallback must be installed";
        auto found = SystemFonts::FindFile("NotoSans-Regular.ttf");
        ASSERT_TRUE(found);
        latinPath = *found;
        // The links lead to the same font data and differ only in name. FaceFor reports the path a
        // face was opened with, so the link's name tells which list entry was chosen.
        cjk = Link("a/NotoSansCJK-Regular.ttc");
        pingFangGood = Link("c/PingFang-2.ttc");
        lowerCjk = Link("d/notosanscjk-regular.ttc");
        pingFangBad = dir / "b/PingFang-1.ttc";
        // The name matches "PingFang" but the content is plain text, so the search finds the path
        // and then fails to open it as a font.
        lmtest::WriteFile(pingFangBad, "this is not a font");
        latin = FontLibrary::CreateFromFile(latinPath, "Test Latin");
        ASSERT_NE(latin, nullptr);
        ASSERT_EQ(FaceOf(latin, kZhong), latinPath) << "the Latin font must lack CJK for this test";
    }
    void TearDown() override {
        SystemFonts::ClearOverride();
        engine::Resources::SetOverrides(engine::Json::object());
        FontLibrary::Shutdown();
    }
    // Parent folders come first because create_symlink does not make them. It throws if the path
    // exists, so a relative name can be linked once per test.
    std::string Link(const std::string& rel) {
        const std::string path = dir / rel;
        fs::create_directories(fs::path(path).parent_path());
        fs::create_symlink(kDroid, path);
        return path;
    }
    // Keeps the built-in language maps and limits the work to the test's asset, so the shipped
    // fonts gain no fallbacks.
    FontsSystem Config() {
        FontsSystem f;
        f._fontAssets = {"Test Latin"};
        return f;
    }
};

TEST_F(FontsSystemTest, TheFirstNameWithAPathGivesTheFallback) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::vector<std::string> names;
        bool ready;
        std::string drawnBy;  // the file that draws U+4E2D afterwards
    };
    const std::vector<std::string> chinese = {"PingFang", "NotoSansCJK", "DroidSansFallback"};
    // A name gets one try, with the first path that contains it. With paths {kDroid, cjk},
    // "PingFang" matches nothing, then "NotoSansCJK" picks cjk although kDroid is listed earlier.
    // With {pingFangBad, kDroid}, the bad file uses up "PingFang" and the search moves on to
    // "DroidSansFallback". With both PingFang files and only that name, the good second file is
    // not reached and nothing is ready.
    const Case cases[] = {
        {"only NotoSansCJK", {latinPath, cjk}, chinese, true, cjk},
        {"name order beats path order", {kDroid, cjk}, chinese, true, cjk},
        {"a file that is no font is passed over", {pingFangBad, kDroid}, chinese, true, kDroid},
        {"later paths of the same name are not tried", {pingFangBad, pingFangGood}, {"PingFang"}, false, latinPath},
        {"the test is case-sensitive", {latinPath, lowerCjk}, chinese, false, latinPath},
        {"an empty name matches nothing", {kDroid}, {""}, false, latinPath},
        {"no match", {latinPath}, chinese, false, latinPath},
        {"no names", {kDroid}, {}, false, latinPath},
    };
    for (const auto& c : cases) {
        SystemFonts::SetOverride(c.paths);
        // The asset is shared by the cases. Without this, cjk from the first case would still draw
        // the character in the third, which expects kDroid.
        latin->SetFallbacks({});
        FontsSystem fonts = Config();
        fonts.GenerateFontAsset(c.names);
        EXPECT_EQ(fonts.IsReady, c.ready) << c.what;
        EXPECT_EQ(FaceOf(latin, kZhong), c.drawnBy) << c.what;
        EXPECT_EQ(latin->fallbacks().size(), c.ready ? 1u : 0u) << c.what;
    }
}

TEST_F(FontsSystemTest, EachLanguageTakesItsEntryOrIsReadyAtOnce) {
    SystemFonts::SetOverride({latinPath, cjk});
    struct Case {
        const char* what;
        bool loadAll;
        std::vector<std::string> defaults;
        SystemLanguage language;
        // Ready and generated are separate answers: a language that needs no extra font is ready
        // although no fallback was added.
        bool ready;
        bool generated;
    };
    // The language's own entry is looked up first; only without one does _isLoadAllFonts send the
    // search to _defaultFonts. English with the flag and {"NotoSansCJK"} therefore gets cjk, and
    // with an empty list it ends not ready. Chinese finds cjk through its own entry, so
    // "NoSuchFont" plays no part.
    const Case cases[] = {
        {"English has no entry", false, {}, SystemLanguage::English, true, false},
        {"Chinese", false, {}, SystemLanguage::Chinese, true, true},
        {"Japanese", false, {}, SystemLanguage::Japanese, true, true},
        {"Korean", false, {}, SystemLanguage::Korean, true, true},
        {"ChineseTraditional", false, {}, SystemLanguage::ChineseTraditional, true, true},
        {"every language from the default list", true, {"NotoSansCJK"}, SystemLanguage::English, true, true},
        {"every language without a default list", true, {}, SystemLanguage::English, false, false},
        {"an entry wins over the default list", true, {"NoSuchFont"}, SystemLanguage::Chinese, true, true},
    };
    for (const auto& c : cases) {
        latin->SetFallbacks({});
        FontsSystem fonts = Config();
        // Both settings have to be in place before Initialize, which decides from them.
        fonts._isLoadAllFonts = c.loadAll;
        fonts._defaultFonts = c.defaults;
        fonts.Initialize(c.language);
        EXPECT_EQ(fonts.IsReady, c.ready) << c.what;
        EXPECT_EQ(FaceOf(latin, kZhong), c.generated ? cjk : latinPath) << c.what;
    }

    // The framework's enumeration reads its own map.
    latin->SetFallbacks({});
    FontsSystem fonts = Config();
    // The type of Initialize's argument selects the map, so this entry serves only calls made with
    // SystemLanguageKolbrin.
    fonts._fontsForLanguagesNew[SystemLanguageKolbrin::Malay] = lm::FontsList{{"NotoSansCJK"}};
    fonts.Initialize(SystemLanguageKolbrin::Malay);
    EXPECT_TRUE(fonts.IsReady);
    EXPECT_EQ(FaceOf(latin, kZhong), cjk);
    // Empties the device map alone. Chinese then counts as a language without an entry and is
    // ready at once, whatever the framework map holds.
    fonts._fontsForLanguages.clear();
    fonts.Initialize(SystemLanguage::Chinese);
    EXPECT_TRUE(fonts.IsReady) << "no entry in the device map any more";

    // A later call answers for its own language.
    SystemFonts::SetOverride({latinPath});
    // Korean has an entry in the framework map, but the only path left is the Latin font. IsReady
    // must drop from true to false, so it cannot be a flag that merely gets set on success.
    fonts.Initialize(SystemLanguageKolbrin::Korean);
    EXPECT_FALSE(fonts.IsReady);
}

TEST_F(FontsSystemTest, TheShippedConfigurationHoldsTheDefaultsAndTheFourFaces) {
    const FontsSystem defaults;
    auto shipped = engine::Resources::LoadJson(FontsSystem::kResourceName);
    ASSERT_TRUE(shipped);
    auto read = FontsSystem::FromJson(*shipped);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->_fontAssets, (std::vector<std::string>{"Heavy SDF", "Medium SDF", "Regular SDF", "Multi SDF"}));
    EXPECT_EQ(read->_fontsForLanguages, defaults._fontsForLanguages);
    EXPECT_EQ(read->_fontsForLanguagesNew, defaults._fontsForLanguagesNew);
    EXPECT_TRUE(read->_defaultFonts.empty());
    EXPECT_FALSE(read->_isLoadAllFonts);
    // Reading the configuration does not search for fonts; that waits for Initialize.
    EXPECT_FALSE(read->IsReady);
    for (const auto& name : read->_fontAssets) EXPECT_NE(FontLibrary::Get(name), nullptr) << name;

    const std::vector<std::string> chinese = {"PingFang", "NotoSansCJK", "DroidSansFallback"};
    // The lists are spelled out because comparing the asset with the built-in defaults would still
    // pass if both changed in the same way. Their order is the order of preference in the search.
    EXPECT_EQ(defaults._fontsForLanguages.at(SystemLanguage::Chinese).Fonts, chinese);
    EXPECT_EQ(defaults._fontsForLanguagesNew.at(SystemLanguageKolbrin::ChineseSimplified).Fonts, chinese);
    EXPECT_EQ(defaults._fontsForLanguages.at(SystemLanguage::Japanese).Fonts,
              (std::vector<std::string>{"HiraginoSans", "PingFang", "NotoSansCJK", "DroidSansFallback"}));
    EXPECT_EQ(defaults._fontsForLanguagesNew.at(SystemLanguageKolbrin::Korean).Fonts,
              (std::vector<std::string>{"AppleSDGothicNeo", "PingFang", "NotoSansCJK", "DroidSansFallback"}));
    EXPECT_EQ(defaults._fontsForLanguages.size(), 5u);
}

// A key that is left out keeps its default, while a key that is present replaces the whole value.
// Giving only "Thai" therefore removes the built-in entries for Chinese and the others instead of
// adding to them.
TEST_F(FontsSystemTest, TheConfigurationKeepsDefaultsForWhatItLeavesOut) {
    auto partial = FontsSystem::FromJson(engine::Json::parse(
        R"({"_isLoadAllFonts": true, "_defaultFonts": ["X"], "_fontsForLanguages": {"Thai": {"Fonts": ["T"]}}})"));
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->_isLoadAllFonts);
    EXPECT_EQ(partial->_defaultFonts, std::vector<std::string>{"X"});
    EXPECT_EQ(partial->_fontsForLanguages, (std::map<SystemLanguage, lm::FontsList>{{SystemLanguage::Thai, {{"T"}}}}));
    EXPECT_EQ(partial->_fontsForLanguagesNew, FontsSystem()._fontsForLanguagesNew);
    EXPECT_TRUE(partial->_fontAssets.empty());

    lmtest::LogCapture logs;
    // An unknown language name costs only its own entry and one log line; "Malay" beside it is
    // still read, with an empty font list.
    auto unknown = FontsSystem::FromJson(engine::Json::parse(R"({"_fontsForLanguagesNew": {"Klingon": {}, "Malay": {}}})"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->_fontsForLanguagesNew, (lm::FontsForLanguagesKolbrin{{SystemLanguageKolbrin::Malay, {}}}));
    EXPECT_EQ(logs.Count({"Klingon"}), 1);

    // A value of the wrong type rejects the whole configuration, unlike an unknown language name.
    // There is no conversion: 1 is not taken for true, nor a single string for a list.
    for (const char* bad : {"[]", "3", R"({"_fontAssets": "Regular SDF"})", R"({"_fontAssets": [1]})",
                            R"({"_fontsForLanguages": []})", R"({"_fontsForLanguages": {"Chinese": ["a"]}})",
                            R"({"_fontsForLanguages": {"Chinese": {"Fonts": "a"}}})", R"({"_defaultFonts": {}})",
                            R"({"_isLoadAllFonts": 1})"})
        EXPECT_FALSE(FontsSystem::FromJson(engine::Json::parse(bad))) << bad;
    EXPECT_FALSE(engine::JsonTo<FontsSystem>(engine::Json::parse("[]")));
}

TEST_F(FontsSystemTest, OnFontconfigsListChineseDrawsFromTheDroidFont) {
    SystemFonts::ClearOverride();
    FontAsset* regular = FontLibrary::Get("Regular SDF");
    ASSERT_NE(regular, nullptr);
    // With no CJK in the shipped faces, whatever draws the character later must have come from
    // Initialize.
    ASSERT_EQ(regular->FaceFor(kZhong), regular->face()) << "no shipped face draws CJK";
    auto fonts = FontsSystem::FromJson(*engine::Resources::LoadJson(FontsSystem::kResourceName));
    ASSERT_TRUE(fonts);
    fonts->Initialize(SystemLanguage::Chinese);
    EXPECT_TRUE(fonts->IsReady);
    for (const auto& name : fonts->_fontAssets) {
        const std::string drawnBy = FaceOf(FontLibrary::Get(name), kZhong);
        EXPECT_NE(drawnBy.find("DroidSansFallback"), std::string::npos) << name << " draws it with " << drawnBy;
    }
    // A fallback is asked only for characters the own face lacks, so adding one must not change
    // how Latin letters look.
    EXPECT_EQ(FaceOf(regular, U'A'), regular->face()->path()) << "Latin stays with the own font";
}

TEST_F(FontsSystemTest, TheGamesCopyStopsAtTheFirstNameWithAPath) {
    engine::Object* holder = engine::Object::Create("FontsSystem");
    auto* old = holder->AddComponent<Client::Tools::FontsSystem>();
    EXPECT_TRUE(holder->GetScene()->IsPersistent()) << "it survives scene loads";
    old->_fontAssets = {"Test Latin"};
    EXPECT_EQ(old->_fontsForLanguages.size(), 3u);

    // The bad file makes this component give up, although cjk and kDroid would both work.
    // lm::FontsSystem goes on to the next name in the same situation.
    SystemFonts::SetOverride({pingFangBad, cjk, kDroid});
    old->Initialize();
    EXPECT_TRUE(latin->fallbacks().empty()) << "PingFang had a path, so the search ended there";

    // No path contains "PingFang" now, so the next name is tried. cjk wins from third place
    // because names are still taken in order.
    SystemFonts::SetOverride({latinPath, kDroid, cjk});
    old->Initialize();
    EXPECT_EQ(FaceOf(latin, kZhong), cjk);
    EXPECT_EQ(latin->fallbacks().size(), 1u);
    // A persistent object outlives scene loads, so the test has to remove it itself.
    engine::Object::DestroyImmediate(holder);
}

TEST_F(FontsSystemTest, SwitchersShareOneAssetPerFaceAndRememberAMissingOne) {
    engine::Json o;
    // A null entry makes the lookup of "Multi SDF" miss while the other faces still load.
    o["Fonts"]["fonts"]["Multi SDF"] = nullptr;
    engine::Resources::SetOverrides(o);
    lmtest::LogCapture logs;
    auto* root = engine::UIFactory::CreateObject("Faces");
    std::vector<engine::Text*> texts;
    const lm::FontType types[] = {lm::FontType::Heavy, lm::FontType::Heavy, lm::FontType::Multi,
                                  lm::FontType::Multi, lm::FontType::Multi, lm::FontType::Medium};
    for (auto type : types) {
        auto* rt = engine::UIFactory::CreateObject("Text", root);
        auto* text = rt->GetObject().AddComponent<engine::Text>();
        text->SetFont("Regular SDF");
        texts.push_back(text);
        rt->GetObject().AddComponent<lm::FontSwitcher>()->_fontType = type;
    }
    lmtest::RunFrames(1);
    // After a miss the text ends with an empty font name; it does not keep the "Regular SDF" it
    // was given.
    const char* expected[] = {"Heavy SDF", "Heavy SDF", "", "", "", "Medium SDF"};
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i]->font(), expected[i]) << i;
    EXPECT_EQ(logs.Count({"[FontSwitcher]", "Multi SDF"}), 1) << "the miss is looked up once";
    EXPECT_EQ(lm::FontSwitcher::FontFor(lm::FontType::Heavy), FontLibrary::Get("Heavy SDF"));

    // After the font library starts over, the switchers load again.
    FontLibrary::Shutdown();
    // Lifting the override makes the face available again, but the remembered miss has to go as
    // well, which is what the library's restart brings about.
    engine::Resources::SetOverrides(engine::Json::object());
    EXPECT_EQ(lm::FontSwitcher::FontFor(lm::FontType::Multi), FontLibrary::Get("Multi SDF"));
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(lm::FontSwitcher::FontFor(lm::FontType::Multi), nullptr);
    engine::Object::DestroyImmediate(&root->GetObject());
}

}  // namespace
