// Texts and images bound to the localisation: registration while alive,
// translating again on a language change, kept texts, content-sized
// rectangles, and per-language sprites with their fallback.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/layout/ContentSizeFitter.h"
#include "engine/core/Object.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/localization/LocalizationImage.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationText.h"

using lm::LocalizationManager;
using lm::LocalizationText;
using lm::Rule;
using lm::SystemLanguage;

namespace {

// Binds texts and images to the localisation and watches what they show as the language changes.
// Tables go straight into LocalizationManager, components are attached to fresh objects, and one
// frame starts them, which puts them in a static registry that SetLanguage and TranslateAll work
// through. Texts are translated from the rule held in the registry, images from the sprite map on
// the component itself. MakeText gives its text a placeholder, so a caption nobody has touched can
// be told from a translated one.
engine::Text* MakeText(const std::string& name, const std::string& shown = "template text") {
    auto* rt = engine::UIFactory::CreateObject(name);
    rt->SetSizeDelta({500, 60});
    auto* text = rt->GetObject().AddComponent<engine::Text>();
    text->SetText(shown);
    return text;
}

class LocalizationTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::SetTable("en", {{"play", "Play"}, {"wide", "A much wider caption"}, {"count", "{0} left"}});
        LocalizationManager::SetTable("ru", {{"play", "Играть"}, {"count", "осталось {0}"}});
    }
};

TEST_F(LocalizationTextTest, StartedTextsShowTheirRuleAndFollowLanguageChanges) {
    engine::Text* plain = MakeText("Plain");
    engine::Text* counted = MakeText("Counted");
    engine::Text* kept = MakeText("Kept", "keep me");
    engine::Text* emptied = MakeText("Emptied", "clear me");
    LocalizationText::Attach(*plain, Rule{.key = "play"});
    // The argument stays with the rule and is filled in anew for whichever table is current: "{0}
    // left" gives "3 left", and the Russian text later gives "осталось 3".
    LocalizationText::Attach(*counted, Rule::Create("count", 3));
    // Both flags are set to show which one wins on a missing key: the text is kept, not emptied.
    // The next rule has only the second flag and is emptied.
    LocalizationText::Attach(*kept, Rule{.key = "nowhere", .SkipChangeVisibleIfnNotTranslated = true,
                                         .EmptyIfNotTranslate = true});
    LocalizationText::Attach(*emptied, Rule{.key = "nowhere", .EmptyIfNotTranslate = true});
    EXPECT_EQ(plain->text(), "template text") << "nothing before the start";
    // Attach alone does not register; the component joins the registry when it starts in the first
    // frame.
    EXPECT_EQ(LocalizationText::Count(), 0u);

    lmtest::RunFrames(1);
    EXPECT_EQ(LocalizationText::Count(), 4u);
    EXPECT_EQ(plain->text(), "Play");
    EXPECT_EQ(counted->text(), "3 left");
    EXPECT_EQ(kept->text(), "keep me");
    EXPECT_EQ(emptied->text(), "");

    // The Russian table is already in memory, so the texts change within this call and no frame is
    // run before the checks.
    LocalizationManager::SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(plain->text(), "Играть");
    EXPECT_EQ(counted->text(), "осталось 3");

    // A destroyed text leaves the registry; the others still follow.
    engine::Object::Destroy(&plain->GetObject());
    // Destroy takes effect with the frame, so the registry must be counted after it.
    lmtest::RunFrames(1);
    EXPECT_EQ(LocalizationText::Count(), 3u);
    LocalizationManager::SetLanguage(SystemLanguage::English);
    EXPECT_EQ(counted->text(), "3 left");
}

TEST_F(LocalizationTextTest, TheRegisteredRuleCountsUntilUpdateViewOrAdd) {
    engine::Text* text = MakeText("Caption");
    auto* component = LocalizationText::Attach(*text, Rule{.key = "play"});
    lmtest::RunFrames(1);
    // This changes the component's rule and not the copy made at registration. UpdateView reads
    // the component's rule but does not store it, so the next TranslateAll brings "Play" back.
    // Only Add replaces the registered copy.
    component->rule.key = "wide";
    LocalizationText::TranslateAll();
    EXPECT_EQ(text->text(), "Play") << "the registry keeps its copy";
    component->UpdateView();
    EXPECT_EQ(text->text(), "A much wider caption");
    LocalizationText::TranslateAll();
    EXPECT_EQ(text->text(), "Play");
    LocalizationText::Add(component, Rule{.key = "wide"});
    EXPECT_EQ(text->text(), "A much wider caption") << "Add translates at once";
    LocalizationText::TranslateAll();
    EXPECT_EQ(text->text(), "A much wider caption");
    LocalizationText::Remove(component);
    // The table changes so that a text still registered would show "Changed"; with the old table
    // the last check would pass either way.
    LocalizationManager::SetTable("en", {{"wide", "Changed"}});
    LocalizationText::TranslateAll();
    EXPECT_EQ(text->text(), "A much wider caption") << "removed: no longer translated";
}

TEST_F(LocalizationTextTest, AContentSizedTextTakesItsNewWidthAtOnce) {
    engine::Text* text = MakeText("Fitted", "x");
    auto* fitter = text->GetObject().AddComponent<engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* component = LocalizationText::Attach(*text, Rule{.key = "wide"});
    lmtest::RunFrames(1);
    EXPECT_EQ(text->text(), "A much wider caption");
    // Kept for the comparison below: the longer caption's width must shrink once the text becomes
    // "Play".
    const float wide = text->rectTransform()->sizeDelta().x;
    EXPECT_GT(wide, 0);
    EXPECT_FLOAT_EQ(wide, text->PreferredWidth());
    LocalizationText::Add(component, Rule{.key = "play"});
    // No frame is run after Add, so the translation itself has to resize the rectangle for a
    // fitted text.
    EXPECT_FLOAT_EQ(text->rectTransform()->sizeDelta().x, text->PreferredWidth()) << "before any layout pass";
    EXPECT_LT(text->rectTransform()->sizeDelta().x, wide);

    // Without a text on the object nothing happens.
    auto* bare = engine::UIFactory::CreateObject("Bare");
    // Translating a component whose object has no Text must return quietly and must not add one.
    auto* none = bare->GetObject().AddComponent<LocalizationText>();
    LocalizationText::Translate(none, Rule{.key = "play"});
    EXPECT_EQ(bare->GetObject().GetComponent<engine::Text>(), nullptr);
}

class LocalizationImageTest : public ::testing::Test {
protected:
    engine::Image* image = nullptr;
    lm::LocalizationImage* localized = nullptr;

    void SetUp() override {
        // The content of these tables is irrelevant. They exist because a switch to a language
        // without a table leaves the current language in place.
        LocalizationManager::SetTable("en", {{"k", "v"}});
        LocalizationManager::SetTable("ru", {{"k", "v"}});
        LocalizationManager::SetTable("de", {{"k", "v"}});
        auto* rt = engine::UIFactory::CreateObject("Flag");
        // Size and sprite differ from the entries used below, so the first frame's change shows in
        // both.
        rt->SetSizeDelta({10, 10});
        image = rt->GetObject().AddComponent<engine::Image>();
        image->SetSprite("Template");
        localized = rt->GetObject().AddComponent<lm::LocalizationImage>();
    }
};

TEST_F(LocalizationImageTest, EachLanguageShowsItsSpriteOrTheDefaultLanguagesOne) {
    EXPECT_EQ(localized->_params.size(), 11u);
    EXPECT_EQ(localized->_paramsNew.size(), 11u);
    // Entries are set before the first frame, since the image takes its sprite and size when it
    // starts.
    localized->_params[SystemLanguage::English] = {"Flags/En", {120, 80}};
    localized->_params[SystemLanguage::Russian] = {"Flags/Ru", {100, 90}};
    // German keeps its empty entry.
    lmtest::RunFrames(1);
    EXPECT_EQ(image->sprite(), "Flags/En");
    EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vec2(120, 80));

    LocalizationManager::SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(image->sprite(), "Flags/Ru");
    EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vec2(100, 90));
    LocalizationManager::SetLanguage(SystemLanguage::German);
    // German has an entry, but its sprite is empty, and that counts as having none. The English
    // entry supplies the size too, as the 120 by 80 checked further down shows.
    EXPECT_EQ(image->sprite(), "Flags/En") << "an empty sprite takes the default language's";

    // No entry for either: the image stays, with a log line.
    localized->_params.erase(SystemLanguage::English);
    // Capturing begins only now, so the count covers the call below and not the earlier switches.
    lmtest::LogCapture logs;
    lm::LocalizationImage::TranslateAll();
    EXPECT_EQ(image->sprite(), "Flags/En");
    EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vec2(120, 80));
    EXPECT_EQ(logs.Count({"[LocalizationImage]", "Flag"}), 1);

    // A destroyed image leaves the list.
    engine::Object::Destroy(&image->GetObject());
    lmtest::RunFrames(1);
    lm::LocalizationImage::TranslateAll();
    // The same capture is still running: a count that stays at 1 shows that the second
    // TranslateAll no longer reached the destroyed image.
    EXPECT_EQ(logs.Count({"[LocalizationImage]"}), 1);
}

}  // namespace
