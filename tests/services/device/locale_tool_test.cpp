// The device language and region from the locale plugin's text, the cached
// language, and the failures reported to Crashlytics.
#include <gtest/gtest.h>

#include <memory>

#include "engine/native/DeviceLocale.h"
#include "engine/native/LocalePlugin.h"
#include "engine/native/fake/FakeDeviceLocale.h"
#include "engine/native/fake/FakeLocalePlugin.h"
#include "engine/sdk/Firebase.h"
#include "engine/sdk/StandInLog.h"
#include "services/device/LocaleTool.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using lm::LocaleTool;

namespace {
int CrashReports() {
    int n = 0;
    for (auto& r : engine::sdk::StandInLog::Read(engine::sdk::firebase::kLogFile))
        n += r.value("service", "") == "crashlytics" && r.value("op", "") == "non_fatal" ? 1 : 0;
    return n;
}

struct LocaleToolTest : ::testing::Test {
    std::shared_ptr<engine::native::FakeLocalePlugin> plugin = std::make_shared<engine::native::FakeLocalePlugin>();
    void SetUp() override { engine::native::SetLocalePlugin(plugin); }
    void TearDown() override {
        engine::native::SetLocalePlugin(nullptr);
        LocaleTool::ResetState();
    }
};
}  // namespace

TEST_F(LocaleToolTest, LanguageAndRegionOfEachPluginText) {
    const struct {
        const char* text;
        const char* language;
        const char* region;
    } cases[] = {
        {"en_US", "en", "US"},       {"en", "en", ""},          {"pt_BR", "pt", "BR"},
        {"fil_PH", "", "PH"},        {"en-GB", "en", "GB"},     {"es_419", "es", ""},
        {"zh_CN_#Hans", "zh", "CN"}, {"de_de", "de", ""},       {"en_", "en", ""},
        {"_US", "", "US"},           {"sr__#Latn", "sr", ""},   {"ja_JPN", "ja", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LocaleTool::ResetState();
        plugin->answer = c.text;
        lmtest::LogCapture log;
        EXPECT_EQ(LocaleTool::GetLocale(), c.language);
        EXPECT_EQ(LocaleTool::GetRegion(), c.region);
#ifdef NDEBUG
        EXPECT_TRUE(log.Lines(engine::LogLevel::Info).empty()) << "release builds leave info lines out";
#else
        EXPECT_EQ(log.Lines(engine::LogLevel::Info), std::vector<std::string>{std::string("Locale: ") + c.language});
#endif
    }
    EXPECT_EQ(CrashReports(), 0);
}

TEST_F(LocaleToolTest, TheLanguageIsCachedAndTheRegionAskedEachTime) {
    plugin->answer = "pt_BR";
    EXPECT_EQ(LocaleTool::GetLocale(), "pt");
    plugin->answer = "fr_FR";
    EXPECT_EQ(LocaleTool::GetLocale(), "pt");
    EXPECT_EQ(plugin->calls, 1);
    EXPECT_EQ(LocaleTool::GetRegion(), "FR");
    EXPECT_EQ(LocaleTool::GetRegion(), "FR");
    EXPECT_EQ(plugin->calls, 3);

    // A language the game cannot use is cached as the empty text too.
    LocaleTool::ResetState();
    plugin->answer = "fil_PH";
    EXPECT_EQ(LocaleTool::GetLocale(), "");
    plugin->answer = "en_US";
    EXPECT_EQ(LocaleTool::GetLocale(), "");
    EXPECT_EQ(CrashReports(), 0);
}

TEST_F(LocaleToolTest, AShortAnswerOrAFailingPluginIsReportedAndAskedAgain) {
    const struct {
        const char* name;
        const char* text;
        bool fail;
    } cases[] = {{"empty answer", "", false}, {"one letter", "e", false}, {"failing plugin", "en_US", true}};
    int reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleTool::ResetState();
        plugin->answer = c.text;
        plugin->fail = c.fail;
        const int before = plugin->calls;
        EXPECT_EQ(LocaleTool::GetLocale(), "");
        EXPECT_EQ(CrashReports(), ++reports);
        EXPECT_EQ(LocaleTool::GetLocale(), "");
        EXPECT_EQ(plugin->calls, before + 2);  // not cached
        EXPECT_EQ(CrashReports(), ++reports);
        if (c.fail) {
            EXPECT_EQ(LocaleTool::GetRegion(), "");
            EXPECT_EQ(CrashReports(), ++reports);
        }
        // Once the plugin answers, the language is there.
        plugin->fail = false;
        plugin->answer = "it_IT";
        EXPECT_EQ(LocaleTool::GetLocale(), "it");
        EXPECT_EQ(CrashReports(), reports);
    }
}

TEST(DesktopLocalePlugin, AnswersTheDeviceLocaleAsLanguageAndCountry) {
    auto device = std::make_shared<engine::native::FakeDeviceLocale>();
    engine::native::SetDeviceLocale(device);
    engine::native::DesktopLocalePlugin plugin;
    const struct {
        engine::native::Locale locale;
        const char* text;
    } cases[] = {{{"en", "US"}, "en_US"}, {{"en", ""}, "en"}, {{"pt", "BR"}, "pt_BR"}, {{"fil", "PH"}, "fil_PH"},
                 {{"es", "419"}, "es_419"}};
    for (const auto& c : cases) {
        device->locale = c.locale;
        EXPECT_EQ(plugin.GetLocale(), c.text);
    }
    // The real environment: LANG as the program reads it.
    engine::native::SetDeviceLocale(std::make_shared<engine::native::DesktopDeviceLocale>([](const char* name) {
        return std::string_view(name) == "LANG" ? "pt_BR.UTF-8" : nullptr;
    }));
    EXPECT_EQ(engine::native::LocalePlugin().GetLocale(), "pt_BR");
    engine::native::SetDeviceLocale(nullptr);
}
