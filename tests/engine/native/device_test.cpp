// Display metrics, device locale, device facts and the vibrator: the desktop
// forms and their fakes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <regex>

#include "engine/core/Log.h"
#include "engine/native/DeviceInfo.h"
#include "engine/native/DeviceLocale.h"
#include "engine/native/DisplayMetrics.h"
#include "engine/native/Vibrator.h"
#include "engine/native/fake/FakeDeviceInfo.h"
#include "engine/native/fake/FakeDeviceLocale.h"
#include "engine/native/fake/FakeDisplayMetrics.h"
#include "engine/native/fake/FakeVibrator.h"
#include "support/TestEnv.h"

namespace {
using namespace engine::native;

TEST(Display, TabletTestByShortestSideInDensityIndependentPixels) {
    struct Case {
        int w, h;
        float density;
        bool tablet;
    };
    const std::vector<Case> cases = {
        {1080, 2400, 2.625f, false},  // a phone: 411 dp
        {1600, 2560, 2.0f, true},     // 800 dp
        {1200, 1920, 2.0f, true},     // exactly 600 dp
        {1199, 1920, 2.0f, false},
        {2560, 1600, 2.0f, true},     // landscape
        {540, 960, 1.0f, false},      // the default desktop window
        {800, 1280, 1.0f, true},
        {0, 1280, 1.0f, false},
        {800, 1280, 0.0f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTabletSize(c.w, c.h, c.density), c.tablet) << c.w << "x" << c.h;
}

TEST(Display, DesktopWindowIsTheWholeSafeArea) {
    DesktopDisplayMetrics d;
    EXPECT_EQ(d.Width(), 540);
    EXPECT_EQ(d.Height(), 960);
    d.SetWindow(1440, 2560, 2.0f);
    EXPECT_EQ(d.SafeArea(), (PixelRect{0, 0, 1440, 2560}));
    EXPECT_EQ(d.StatusBarHeight(), 0);
    EXPECT_EQ(d.Density(), 2.0f);
    EXPECT_TRUE(d.IsTablet());
    d.SetWindow(-5, 100, std::nanf(""));
    EXPECT_EQ(d.Width(), 0);
    EXPECT_EQ(d.Density(), 1.0f);
}

TEST(Display, FakeAnswersWhatTheTestSets) {
    auto fake = std::make_shared<FakeDisplayMetrics>();
    SetDisplayMetrics(fake);
    fake->height = 2400;
    fake->safeArea = {0, 60, 1080, 2240};
    fake->statusBarHeight = 96;
    EXPECT_EQ(DisplayMetrics().SafeArea().y, 60);
    EXPECT_EQ(DisplayMetrics().StatusBarHeight(), 96);
    EXPECT_FALSE(DisplayMetrics().IsTablet());
    fake->tablet = true;
    EXPECT_TRUE(DisplayMetrics().IsTablet());
    EXPECT_EQ(fake->tabletChecks, 2);
    SetDisplayMetrics(nullptr);
}

TEST(Locale, ParsesPosixValues) {
    const std::vector<std::pair<std::string, Locale>> cases = {
        {"de_DE.UTF-8", {"de", "DE"}}, {"pt_BR", {"pt", "BR"}},      {"fr", {"fr", ""}},
        {"ES_es.utf8@euro", {"es", "ES"}}, {"zh-CN", {"zh", "CN"}},  {"es_419.UTF-8", {"es", "419"}},
        {"C", {"en", ""}},             {"C.UTF-8", {"en", ""}},      {"POSIX", {"en", ""}},
        {"", {"en", ""}},              {"1x_YY", {"en", ""}},        {"ru_R$", {"ru", ""}},
        {"../../etc", {"en", ""}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(ParseLocale(value), expected) << value;
}

TEST(Locale, EnvironmentOrderIsAllThenMessagesThenLang) {
    std::map<std::string, std::string> env;
    DesktopDeviceLocale locale([&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(locale.Current(), (Locale{"en", ""}));
    env["LANG"] = "ru_RU.UTF-8";
    EXPECT_EQ(locale.LanguageCode(), "ru");
    env["LC_MESSAGES"] = "ja_JP.UTF-8";
    EXPECT_EQ(locale.LanguageCode(), "ja");
    env["LC_ALL"] = "";  // empty values are skipped
    EXPECT_EQ(locale.LanguageCode(), "ja");
    env["LC_ALL"] = "it_IT";
    EXPECT_EQ(locale.Current(), (Locale{"it", "IT"}));
}

TEST(Locale, FakeReplacesTheProcessLocale) {
    auto fake = std::make_shared<FakeDeviceLocale>(Locale{"ko", "KR"});
    SetDeviceLocale(fake);
    EXPECT_EQ(DeviceLocale().LanguageCode(), "ko");
    fake->locale = {"tr", "TR"};
    EXPECT_EQ(DeviceLocale().Current().country, "TR");
    EXPECT_EQ(fake->reads, 2);
    SetDeviceLocale(nullptr);
}

TEST(Info, InstallIdIsRandomStoredPrivatelyAndKept) {
    lmtest::TempDir dir;
    const std::string first = DesktopDeviceInfo(dir.Path()).DeviceId();
    EXPECT_TRUE(IsInstallId(first)) << first;
    EXPECT_EQ(first[14], '4');  // version 4
    EXPECT_EQ(lmtest::ReadFile(dir / "device_id"), first + "\n");
    struct stat st {};
    ASSERT_EQ(stat((dir / "device_id").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(DesktopDeviceInfo(dir.Path()).DeviceId(), first);  // a later run reads it back

    lmtest::TempDir other;
    EXPECT_NE(DesktopDeviceInfo(other.Path()).DeviceId(), first);  // another install, another id

    for (const std::string junk : {"", "not-an-id\n", "00000000-0000-4000-8000-00000000000G\n",
                                   "ABCDEF00-0000-4000-8000-000000000000\n"}) {
        lmtest::WriteFile(dir / "device_id", junk);
        const std::string made = DesktopDeviceInfo(dir.Path()).DeviceId();
        EXPECT_TRUE(IsInstallId(made));
        EXPECT_NE(made, first);
        EXPECT_EQ(lmtest::ReadFile(dir / "device_id"), made + "\n");
    }
}

TEST(Info, UnwritableFolderGivesAnIdForThisRun) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    DesktopDeviceInfo info("/proc/lettermaze-no-such-folder");
    const std::string id = info.DeviceId();
    engine::Log::SetSink({});
    EXPECT_TRUE(IsInstallId(id));
    EXPECT_EQ(info.DeviceId(), id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("this run only"), std::string::npos);
}

TEST(Info, DesktopFacts) {
    DesktopDeviceInfo info;
    EXPECT_EQ(info.Type(), DeviceType::Desktop);
    EXPECT_EQ(engine::EnumName(info.Type()), "Desktop");
    EXPECT_NE(info.OperatingSystem().find("Linux"), std::string::npos);
    EXPECT_FALSE(info.Model().empty());
    std::smatch m;
    const std::string version = info.AppVersion();
    ASSERT_TRUE(std::regex_match(version, m, std::regex(R"((\d+)\.(\d+)\.(\d+))"))) << version;
    EXPECT_EQ(info.BuildNumber(), std::stoi(m[1]) * 10000 + std::stoi(m[2]) * 100 + std::stoi(m[3]));
    // The id lives in the persistent-data folder when none is given.
    EXPECT_EQ(lmtest::ReadFile(lmtest::ProcessEnvironment::DataDir() + "/device_id"), info.DeviceId() + "\n");
}

TEST(Info, FakeReplacesTheProcessFacts) {
    auto fake = std::make_shared<FakeDeviceInfo>();
    SetDeviceInfo(fake);
    fake->model = "Pixel Test";
    EXPECT_EQ(DeviceInfo().Model(), "Pixel Test");
    EXPECT_EQ(DeviceInfo().Type(), DeviceType::Handheld);
    EXPECT_EQ(DeviceInfo().DeviceId(), fake->deviceId);
    EXPECT_EQ(fake->idReads, 1);
    SetDeviceInfo(nullptr);
}

TEST(VibratorTest, DesktopHasNoneAndKeepsARecord) {
    DesktopVibrator v;
    EXPECT_FALSE(v.HasVibrator());
    EXPECT_FALSE(v.HasAmplitudeControl());
    v.Vibrate(40, 35);
    v.Waveform({0, 100, 50, 100}, {}, -1);
    v.Cancel();
    ASSERT_EQ(v.Recent().size(), 3u);
    EXPECT_EQ(v.Recent()[0].milliseconds, 40);
    EXPECT_EQ(v.Recent()[0].amplitude, 35);
    EXPECT_EQ(v.Recent()[1].timings, (std::vector<std::int64_t>{0, 100, 50, 100}));
    EXPECT_EQ(v.Recent()[2].kind, VibrationCall::Kind::Cancel);
    for (int i = 0; i < 100; ++i) v.Vibrate(i);
    EXPECT_EQ(v.Recent().size(), DesktopVibrator::kKept);
    EXPECT_EQ(v.Recent().back().milliseconds, 99);
}

TEST(VibratorTest, FakeRecordsEveryCallInOrder) {
    auto fake = std::make_shared<FakeVibrator>();
    SetVibrator(fake);
    Vibrator().Vibrate(40, 35);
    Vibrator().Waveform({0, 20}, {0, 255}, 0);
    Vibrator().Vibrate(500);
    VibrationCall oneShot;
    oneShot.milliseconds = 40;
    oneShot.amplitude = 35;
    VibrationCall wave;
    wave.kind = VibrationCall::Kind::Waveform;
    wave.timings = {0, 20};
    wave.amplitudes = {0, 255};
    wave.repeat = 0;
    VibrationCall plain;
    plain.milliseconds = 500;
    EXPECT_EQ(fake->calls, (std::vector<VibrationCall>{oneShot, wave, plain}));
    SetVibrator(nullptr);
    EXPECT_FALSE(Vibrator().HasVibrator());
}

}  // namespace
