// Window templates: every registered window names itself, the template helper
// builds the tree its block reads as (looks, layout from the asset, bound
// fields, texts by key that follow the language), and a block that cannot be built makes nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/templates/TemplateRegistry.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"
#include "ui/UiTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationText.h"
#include "ui/templates/UiTemplate.h"
#include "ui/windows/WindowTemplates.h"

namespace wttest {
using engine::templates::TemplateRegistry;
using engine::Vec2;

TEST(WindowTemplates, EveryRegisteredWindowNamesItsOwnClass) {
    lm::UiTemplates::Register();
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(lm::WindowTemplates::All().empty());
    for (const auto& record : lm::WindowTemplates::All()) {
        SCOPED_TRACE(record.templateName);
        const std::string& full = record.typeName;
        // Keeps what follows the last "::". For "lm::PetEatingWindow" the separator is found at 2,
        // so the cut is at 4 and leaves "PetEatingWindow"; a name without a namespace is kept
        // whole.
        const std::string shortName = full.substr(full.rfind("::") == std::string::npos ? 0 : full.rfind("::") + 2);
        // The key comes from kTypeName, which a derived class inherits silently. One that forgets
        // to declare its own would carry its base's key, and the comparison with the real class
        // name catches that.
        EXPECT_EQ(record.typeKey, shortName) << "a class that inherits its base's kTypeName";
        EXPECT_EQ(record.templateName, "Windows/" + shortName);
        EXPECT_TRUE(TemplateRegistry::IsRegistered(record.templateName));
    }
    // The registry is shared by the whole process, so it is emptied for the tests that follow.
    TemplateRegistry::Clear();
}

// A small window that exists for these tests. It declares its own kTypeName, as a registered
// window must, and its two accessors expose inherited fields that the tests read.
struct Sample : lm::BaseWindowAnimatedPosAlpha {
    static constexpr std::string_view kTypeName = "Sample";
    engine::Button* _okButton = nullptr;
    engine::RectTransform* _titleRect = nullptr;
    // Window comes first because the Bind calls write into the fields of the component it returns.
    // Bind and Hidden act on the object made just before them. Panel and Group open a container
    // and End closes the innermost one, so Ok ends up at "Panel/Row/Ok". Those paths are also the
    // layout keys in SetUp, so renaming or moving an object here means changing them there. Badge
    // names an unknown look on purpose.
    static void Build(engine::Object& root) {
        lm::UiTemplate t(root, "Windows/Sample");
        Sample* w = t.Window<Sample>();
        t.Panel("Panel", "PopupPanel")
            .Label("Title", "Title", "sample_title").Bind(w->_titleRect)
            .Group("Row")
                .Button("Ok", "GreenButton", "sample_ok").Bind(w->_okButton)
                .Button("Close", "CloseButton").Bind(w->_closeButton)
            .End()
            .Image("Badge", "NoSuchLook").Hidden()
        .End();
    }
    engine::Button* CloseButton() const { return _closeButton; }
    lm::Side ShowSide() const { return _showSide; }
};

class UiTemplateTest : public ::testing::Test {
protected:
    // A scene must be loaded for the built objects to live in. The overrides stand in for the
    // asset of "Windows/Sample": "window" holds values for the window's fields, "layout" holds
    // rectangles by object path. Some entries are left out deliberately, such as the title's size
    // and the close button's position, so that the tests can see what applies then.
    void SetUp() override {
        engine::SceneManager::Register("Main", [](engine::Scene&) {});
        engine::SceneManager::Load("Main");
        engine::Resources::SetOverrides(
            {{"Windows/Sample",
              {{"window", {{"IsNeedShadow", false}, {"IsDestroyAfterClose", false}, {"_showSide", "Left"}}},
               {"layout",
                {{"Panel", {{"size", {700, 600}}}},
                 {"Panel/Title", {{"pos", {0, 200}}}},
                 {"Panel/Row", {{"stretch", {10, 20, 30, 40}}}},
                 {"Panel/Row/Ok", {{"pos", {-100, -150}}, {"size", {300, 120}}}}}}}}});
    }
    // Overrides, language table and registry are global and outlive the fixture, so each is put
    // back to empty; otherwise the sample's values would reach later tests.
    void TearDown() override {
        engine::Resources::SetOverrides(engine::Json::object());
        lm::LocalizationManager::SetTable("en", {});
        engine::App::Shutdown();
        TemplateRegistry::Clear();
    }
};

TEST_F(UiTemplateTest, TheBlockBuildsTheTreeItReadsAs) {
    lm::LocalizationManager::SetTable("en", {{"sample_title", "Hello"}, {"sample_ok", "OK"}});
    // Capturing starts before the build, because the message about the unknown look is logged
    // while the tree is made.
    lmtest::LogCapture log;
    lm::WindowTemplates::Register<Sample>(&Sample::Build);
    Sample* w = TemplateRegistry::Instantiate<Sample>("Windows/Sample");
    ASSERT_NE(w, nullptr);
    engine::Object& root = w->GetObject();
    EXPECT_EQ(root.Name(), "Sample");
    EXPECT_NE(root.GetComponent<engine::Canvas>(), nullptr);
    EXPECT_NE(root.GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_NE(root.GetComponent<engine::CanvasGroup>(), nullptr);
    // The asset's "window" values.
    EXPECT_FALSE(w->IsNeedShadow);
    EXPECT_FALSE(w->IsDestroyAfterClose);
    // Not among the asset's values, so it shows that a field without an entry keeps its default.
    EXPECT_TRUE(w->IsShowBanner);
    EXPECT_EQ(w->ShowSide(), lm::Side::Left);

    // Layout: sizes and positions from the asset, the rest from the looks.
    auto rect = [&](const char* path) { return root.Find(path)->GetComponent<engine::RectTransform>(); };
    EXPECT_EQ(rect("Panel")->sizeDelta(), (Vec2{700, 600}));
    EXPECT_EQ(rect("Panel/Title")->anchoredPosition(), (Vec2{0, 200}));
    EXPECT_EQ(rect("Panel/Title")->sizeDelta(), (Vec2{820, 120}));  // the look's
    // The stretch values are insets in the order left, bottom, right, top. The first two become
    // offsetMin as they are, the last two are negated for offsetMax: {10, 20, 30, 40} gives (10,
    // 20) and (-30, -40).
    EXPECT_EQ(rect("Panel/Row")->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rect("Panel/Row")->offsetMax(), (Vec2{-30, -40}));
    EXPECT_EQ(rect("Panel/Row/Ok")->anchoredPosition(), (Vec2{-100, -150}));
    EXPECT_EQ(rect("Panel/Row/Ok")->sizeDelta(), (Vec2{300, 120}));
    // The asset has no entry for this button, so it stays at the origin of its anchor.
    EXPECT_EQ(rect("Panel/Row/Close")->anchoredPosition(), (Vec2{0, 0}));

    // Looks: sprites, texts by key, an icon child, a hidden object.
    EXPECT_EQ(root.Find("Panel")->GetComponent<engine::Image>()->sprite(), "Panels/Card");
    EXPECT_EQ(root.Find("Panel/Title")->GetComponent<engine::Text>()->text(), "Hello");
    EXPECT_EQ(root.Find("Panel/Title")->GetComponent<engine::Text>()->font(), "Heavy SDF");
    EXPECT_EQ(root.Find("Panel/Row/Ok/Label")->GetComponent<engine::Text>()->text(), "OK");
    EXPECT_EQ(root.Find("Panel/Row/Close/Icon")->GetComponent<engine::Image>()->sprite(), "Icons/Close");
    // The object is still found although it is inactive, and although its look is unknown: a
    // missing look costs one log message, not the build.
    EXPECT_FALSE(root.Find("Panel/Badge")->ActiveSelf());
    EXPECT_EQ(log.Count({"NoSuchLook"}), 1);

    // The labels follow the language.
    engine::App::RunFrame(1.0f / 60.0f);
    // Same keys, new texts. The existing labels must change in place, which works only if they
    // kept their key and not just the text looked up at build time.
    lm::LocalizationManager::SetTable("en", {{"sample_title", "Hi"}, {"sample_ok", "Go"}});
    lm::LocalizationText::TranslateAll();
    EXPECT_EQ(root.Find("Panel/Title")->GetComponent<engine::Text>()->text(), "Hi");
    EXPECT_EQ(root.Find("Panel/Row/Ok/Label")->GetComponent<engine::Text>()->text(), "Go");

    // Bound fields.
    EXPECT_EQ(w->_okButton, root.Find("Panel/Row/Ok")->GetComponent<engine::Button>());
    EXPECT_EQ(w->CloseButton(), root.Find("Panel/Row/Close")->GetComponent<engine::Button>());
    EXPECT_EQ(w->_titleRect, rect("Panel/Title"));
}

TEST_F(UiTemplateTest, ABlockThatCannotBeBuiltMakesNothing) {
    struct Case {
        const char* name;
        TemplateRegistry::Builder build;
    };
    const Case cases[] = {
        {"a field bound to a missing component",
         [](engine::Object& root) {
             lm::UiTemplate t(root, "");
             engine::Button* button = nullptr;
             t.Window<Sample>();
             // A label carries no Button, so there is nothing to put into this field and the build
             // must fail.
             t.Label("Title", "Title", "x").Bind(button);
         }},
        {"an end without a container",
         [](engine::Object& root) {
             lm::UiTemplate t(root, "");
             t.Window<Sample>();
             // An image opens no container, so this End has nothing to close.
             t.Image("Badge", "Title").End();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lmtest::LogCapture log;
        TemplateRegistry::Register("Broken", c.build);
        // Failure has three visible sides: the caller gets null, exactly one error is logged, and
        // no half-built object stays behind in the scene under the template's name.
        EXPECT_EQ(TemplateRegistry::Instantiate("Broken"), nullptr);
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(engine::SceneManager::FindObject("Broken"), nullptr);
    }
}

}  // namespace wttest
