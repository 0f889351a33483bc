// Font assets and their fallback chains over the fonts Debian ships: which
// font draws each code point, where runs split, changing the chain, the font
// list and the system font files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/canvas/graphics/TextMeasurer.h"
#include "engine/io/Resources.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/FontMeasurer.h"
#include "engine/text/SystemFonts.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using engine::text::FontAsset;
using engine::text::FontFace;
using engine::text::FontLibrary;
using engine::text::SystemFonts;
using engine::text::TextRun;

namespace {

// A null face becomes "(none)", so a failed comparison prints a readable name instead of crashing.
std::string FileName(const FontFace* f) { return f ? std::filesystem::path(f->path()).filename().string() : "(none)"; }

// The expectation does not stop the test when the file is missing; null is returned instead, so
// callers assert on the result before using it.
FontAsset* FromSystem(const std::string& file, const std::string& name) {
    auto path = SystemFonts::FindFile(file);
    EXPECT_TRUE(path) << file << " is not among the system fonts";
    return path ? FontLibrary::CreateFromFile(*path, name) : nullptr;
}

// Overrides and loaded fonts are shared by the whole process. Both are reset after each test so
// that an altered font list cannot reach the next one.
class FontFallback : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Resources::SetOverrides(engine::Json::object());
        FontLibrary::Shutdown();
    }
};

TEST_F(FontFallback, LatinAndDevanagariSplitIntoRunsOfTheirCoveringFonts) {
    FontAsset* regular = FontLibrary::Get("Regular SDF");
    ASSERT_NE(regular, nullptr);
    ASSERT_FALSE(regular->face()->Provides(U'\u0928')) << "the first font must lack Devanagari for this test";

    // Six code points come before the word, six make up the word and seven follow it, so the
    // half-open runs are [0, 6), [6, 12) and [12, 19).
    const std::u32string text = U"Hello \u0928\u092E\u0938\u094D\u0924\u0947 world!";
    const auto runs = regular->SplitRuns(text);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].begin, 0u);
    EXPECT_EQ(runs[0].end, 6u);  // "Hello " with its space
    EXPECT_EQ(FileName(runs[0].face), "NotoSans-Regular.ttf");
    EXPECT_EQ(runs[1].begin, 6u);
    EXPECT_EQ(runs[1].end, 12u);  // the whole word, vowel sign and virama included
    EXPECT_EQ(FileName(runs[1].face), "NotoSansDevanagari-Regular.ttf");
    EXPECT_EQ(runs[2].begin, 12u);
    EXPECT_EQ(runs[2].end, text.size());
    // Compares pointers: the third run returns to the very same face, not to a second load of the
    // file.
    EXPECT_EQ(runs[2].face, runs[0].face);

    // The bold face has its own bold fallback.
    FontAsset* heavy = FontLibrary::Get("Heavy SDF");
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(FileName(heavy->FaceFor(U'\u0928')), "NotoSansDevanagari-Bold.ttf");
    EXPECT_EQ(FileName(heavy->FaceFor(U'H')), "NotoSans-Bold.ttf");
}

TEST_F(FontFallback, TheFirstFontOfTheChainThatHasTheGlyphDrawsIt) {
    FontAsset* latin = FromSystem("NotoSans-Regular.ttf", "Test Latin");
    FontAsset* sans = FromSystem("NotoSansDevanagari-Regular.ttf", "Test Deva Sans");
    FontAsset* serif = FromSystem("NotoSerifDevanagari-Regular.ttf", "Test Deva Serif");
    ASSERT_TRUE(latin && sans && serif);
    const char32_t na = U'\u0928';

    EXPECT_EQ(latin->FaceFor(na), latin->face()) << "no fallback: the own font draws its missing glyph";
    // Both Devanagari fonts have this glyph, so swapping their order shows that position in the
    // list decides, not coverage.
    latin->SetFallbacks({serif, sans});
    EXPECT_EQ(latin->FaceFor(na), serif->face());
    latin->SetFallbacks({sans, serif});
    EXPECT_EQ(latin->FaceFor(na), sans->face());
    EXPECT_TRUE(latin->RemoveFallback(sans));
    EXPECT_EQ(latin->FaceFor(na), serif->face());
    EXPECT_FALSE(latin->AddFallback(serif)) << "already listed";
    EXPECT_FALSE(latin->AddFallback(latin)) << "itself";
    EXPECT_TRUE(latin->AddFallback(sans));
    // After the removal the list was {serif}. The two refused additions changed nothing, and sans
    // was then appended at the end.
    EXPECT_EQ(latin->fallbacks(), (std::vector<FontAsset*>{serif, sans}));

    // A fallback's own fallbacks count (depth first); a loop back ends, each font once.
    latin->SetFallbacks({serif});
    // Makes a loop on purpose. The walk goes latin, serif, back to latin (already taken, so
    // skipped), then sans, which gives three faces.
    serif->SetFallbacks({latin, sans});
    EXPECT_EQ(latin->Chain(), (std::vector<FontFace*>{latin->face(), serif->face(), sans->face()}));
    EXPECT_EQ(latin->FaceFor(U'A'), latin->face());
}

TEST_F(FontFallback, MeasuredWidthsFollowTheChainAndItsChanges) {
    // Installed before Get() below, so that the widths come from the real fonts.
    engine::text::FontMeasurer::Install();
    FontAsset* latin = FromSystem("NotoSans-Regular.ttf", "Test Latin");
    FontAsset* deva = FromSystem("NotoSansDevanagari-Regular.ttf", "Test Deva");
    ASSERT_TRUE(latin && deva);
    auto& m = engine::TextMeasurement::Get();
    const std::u32string word = U"\u0928\u092E\u0938\u094D\u0924\u0947";
    // Adds up the advances of the word at size 50. It is called before and after the chain
    // changes, with the same asset name both times.
    auto width = [&] {
        std::vector<float> adv;
        m.Advances("Test Latin", 50, word, adv);
        float w = 0;
        for (float a : adv) w += a;
        return w;
    };
    const float boxes = width();
    // Taken before the change, since the check is that adding a fallback raises this number.
    const auto before = engine::TextMeasurement::Generation();
    latin->AddFallback(deva);
    EXPECT_GT(engine::TextMeasurement::Generation(), before) << "texts must lay out again";
    const float shaped = width();
    // Shaped Devanagari (a conjunct, a vowel sign over it) against six missing-glyph boxes.
    const float expected = deva->face()->RunWidth(word) * 50.0f / FontFace::kReferenceSize;
    EXPECT_NEAR(shaped, expected, 0.5f);
    EXPECT_NE(shaped, boxes);
    // An upper bound of six times the advance of one full letter. Joined letters and a sign drawn
    // over another take less room, so a shaped run stays below it.
    EXPECT_LT(expected, word.size() * deva->face()->Advance(U'\u0928') * 50.0f / FontFace::kReferenceSize)
        << "the run is measured shaped, not glyph by glyph";
}

TEST_F(FontFallback, TheShippedFontListLoadsEveryAssetByName) {
    const std::vector<std::string> names = FontLibrary::ListedNames();
    for (const char* required : {"Heavy SDF", "Medium SDF", "Regular SDF", "Multi SDF", "Icons"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    // Capturing starts before the first Get, so that messages from loading the assets are counted.
    lmtest::LogCapture logs;
    for (const auto& n : names) EXPECT_NE(FontLibrary::Get(n), nullptr) << n;
    EXPECT_EQ(logs.Count({"[Fonts]"}), 0) << "every listed file and fallback is installed";
    // Pointer equality: looking up a loaded name gives the existing asset, not a new one.
    EXPECT_EQ(FontLibrary::Default(), FontLibrary::Get("Regular SDF"));
}

TEST_F(FontFallback, MissingFontsAreReportedAndTextsUseTheDefault) {
    engine::Json o;
    o["Fonts"]["fonts"]["Broken SDF"] = {{"file", "no-such-font.ttf"}};
    o["Fonts"]["fonts"]["Half SDF"] = {{"file", "NotoSans-Regular.ttf"}, {"fallbacks", {"no-such-fallback.ttf"}}};
    engine::Resources::SetOverrides(o);
    lmtest::LogCapture logs;
    EXPECT_EQ(FontLibrary::Get("Broken SDF"), nullptr);
    // Asked for a second time on purpose: the failure must be remembered, or the log would gain a
    // line with each lookup.
    EXPECT_EQ(FontLibrary::Get("Broken SDF"), nullptr);
    EXPECT_EQ(logs.Count({"no-such-font.ttf"}), 1) << "reported once";
    EXPECT_EQ(FontLibrary::Get("Nobody SDF"), nullptr);
    FontAsset* half = FontLibrary::Get("Half SDF");
    ASSERT_NE(half, nullptr) << "a missing fallback leaves the asset usable";
    EXPECT_TRUE(half->fallbacks().empty());
    // Get answers null for a broken font, while the measurer puts the default in its place, so
    // text can still be measured.
    EXPECT_EQ(engine::text::FontMeasurer::AssetFor("Broken SDF"), FontLibrary::Default());
    EXPECT_EQ(FontLibrary::CreateFromFile("/no/such/file.ttf"), nullptr);
}

TEST_F(FontFallback, FallbackFontsOpenWhenAGlyphIsFirstLookedForInThem) {
    FontAsset* multi = FontLibrary::Get("Multi SDF");
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->face()->IsLoaded()) << "the asset's own font opens at once";
    // Finds a face by its path alone, which must not open the font; the IsLoaded checks below
    // depend on that.
    auto chainFace = [&](const char* file) -> FontFace* {
        for (FontFace* f : multi->Chain())
            if (FileName(f) == file) return f;
        return nullptr;
    };
    FontFace* deva = chainFace("NotoSansDevanagari-Regular.ttf");
    FontFace* khmer = chainFace("NotoSansKhmer-Regular.ttf");
    ASSERT_TRUE(deva && khmer);
    EXPECT_FALSE(deva->IsLoaded());
    EXPECT_FALSE(khmer->IsLoaded());
    EXPECT_EQ(multi->FaceFor(U'A'), multi->face());
    EXPECT_FALSE(deva->IsLoaded()) << "a glyph of the own font opens no fallback";
    // The search opens fallbacks in chain order and stops at the first that has the glyph, so
    // Devanagari opens and Khmer stays closed.
    EXPECT_EQ(multi->FaceFor(U'\u0928'), deva);
    EXPECT_TRUE(deva->IsLoaded());
    EXPECT_FALSE(khmer->IsLoaded()) << "fonts after the one that has it stay closed";

    // A fallback that is not a font: reported when first needed, and it draws nothing.
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "Broken.ttf", "not a font at all");
    engine::Json o;
    o["Fonts"]["fonts"]["Odd SDF"] = {{"file", "NotoSans-Regular.ttf"}, {"fallbacks", {dir / "Broken.ttf"}}};
    engine::Resources::SetOverrides(o);
    // Drops the assets already loaded so the next Get reads the overridden list. The faces found
    // above must not be used after this.
    FontLibrary::Shutdown();
    lmtest::LogCapture logs;
    FontAsset* odd = FontLibrary::Get("Odd SDF");
    ASSERT_NE(odd, nullptr);
    // The broken file still counts as a fallback, because nothing has tried to open it yet.
    ASSERT_EQ(odd->fallbacks().size(), 1u);
    EXPECT_EQ(logs.Count({"Broken.ttf"}), 0);
    EXPECT_EQ(odd->FaceFor(U'\u0928'), odd->face()) << "nothing has it: the own font's missing-glyph box";
    EXPECT_EQ(logs.Count({"[Fonts]", "Broken.ttf"}), 1);
    // A different code point, so an answer remembered for the first cannot hide a new search. The
    // failed font must be passed over again without a second message.
    EXPECT_FALSE(odd->FaceFor(U'\u0929') == odd->fallbacks()[0]->face());
    EXPECT_EQ(logs.Count({"[Fonts]", "Broken.ttf"}), 1) << "reported once";
    // A font asked for directly is its asset's own font and opens at once, so the failure shows as
    // null here rather than at the first glyph.
    EXPECT_EQ(FontLibrary::Get(dir / "Broken.ttf"), nullptr) << "asked for by name, it is no font";
}

TEST_F(FontFallback, SystemFontFilesComeFromFontconfigAndMatchByFragment) {
    // Held by reference: the last check compares addresses to show that clearing the override
    // brings back this same list.
    const auto& paths = SystemFonts::FilePaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_TRUE(SystemFonts::FindFile("NotoSansDevanagari-Regular.ttf"));
    auto hindi = SystemFonts::MatchLanguage("hi");
    ASSERT_TRUE(hindi) << "fontconfig knows a font for Hindi";
    FontFace* face = FontLibrary::Face(*hindi);
    ASSERT_NE(face, nullptr);
    // The match is tested by a letter Hindi needs, since which font is returned depends on the
    // machine.
    EXPECT_TRUE(face->Provides(U'\u0928'));

    // These paths need not exist, because FindFile matches against the list. The first entry
    // contains the wanted name and comes earlier, yet the third wins as the exact file name.
    SystemFonts::SetOverride({"/x/NotoSansCJK-Bold.ttc.old", "/y/NotoSans-Regular.ttf", "/z/NotoSansCJK-Bold.ttc"});
    EXPECT_EQ(SystemFonts::FindFile("NotoSansCJK-Bold.ttc"), "/z/NotoSansCJK-Bold.ttc") << "a whole file name first";
    EXPECT_EQ(SystemFonts::FindFile("NotoSansCJK"), "/x/NotoSansCJK-Bold.ttc.old") << "else the first in list order";
    EXPECT_EQ(SystemFonts::FindFile("notosans"), std::nullopt) << "case matters";
    EXPECT_EQ(SystemFonts::FindFile(""), std::nullopt);
    // TearDown does not undo this override, so it has to be cleared here.
    SystemFonts::ClearOverride();
    EXPECT_EQ(&SystemFonts::FilePaths(), &paths);
}

}  // namespace
