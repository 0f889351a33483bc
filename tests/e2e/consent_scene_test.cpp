// The program run headless over the consent scene by scripts, each on a
// fresh data folder: the first run in the consent region shows the GDPR window
// and then the consent form before any ad; each answer is saved as a TC
// string the IAB library reads as meant, and starts ads; a string already on
// the device is saved without a form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/tcf/TcStringDecoder.h"
#include "engine/sdk/tcf/TcStringEncoder.h"
#include "support/GameRun.h"
#include "tools/ToolTest.h"

namespace {

using Json = nlohmann::json;

const std::string kInter = "MockupAdsCanvas/MockupAdsInterstitial";

Json Fixture(const std::string& name) {
    Json j = Json::parse(lmtest::ReadFile(lmtest::SourceDir() + "/tests/engine/sdk/tcf/fixtures/" + name), nullptr,
                         false);
    return j.is_object() ? j : Json::object();
}

// The options of a run with a configuration file of these members.
std::string Options(const lmtest::TempDir& dir, const Json& config) {
    lmtest::WriteFile(dir / "config.json", config.dump());
    return "--scene Consent --seed 1 --config " + dir / "config.json";
}

// Without the GDPR window, as this build's boot runs.
Json NoGdprWindow(Json config = Json::object()) {
    config["Scenes/ConsentScene"] = {{"gdprPlatform", "None"}};
    return config;
}

// The saved prefs of a run.
struct Saved {
    std::string deviceString;  // under "IABTCF_TCString", where the form left it
    std::string cmpString;     // under "cmp_str"
};
Saved ReadPrefs(const lmtest::TempDir& dir) {
    engine::PrefsStore store(dir / "d/prefs.db");
    return {store.GetString("IABTCF_TCString"), store.GetString("cmp_str")};
}

// The interstitial panels of the run, from its potential events.
int InterstitialsShown(const lmtest::TempDir& dir) {
    int n = 0;
    for (const Json& r : lmtest::LogLines(dir, "engine_analytics.jsonl"))
        if (r.value("name", "") == "ads_interstitial_potential" && r["parameters"].value("type", "") == "success") ++n;
    return n;
}

TEST(ConsentScene, AFirstRunShowsTheGdprWindowThenTheFormBeforeAnyAdAndAcceptAllStartsAds) {
    lmtest::TempDir dir;
    const std::string script =
        "expect-text Canvas/Gdpr GDPR: waiting\n"
        "wait-until GDPRWindow active 5\n"
        "seconds 0.6\n"
        "expect-text GDPRWindow/Panel/Title Your privacy\n"
        "tap GDPRWindow/Panel/Accept\n"
        "seconds 0.2\n"
        "tap GDPRWindow/Panel/Accept\n"                  // during the fade: no second accept
        "seconds 0.5\n"
        "expect-text Canvas/Gdpr GDPR: ended 1, accepted true\n"
        "frames 3\n"
        "expect-text Canvas/Region Region: consent\n"
        "expect-text Canvas/Need Need: yes\n"
        "expect-text Canvas/Ads Ads: not started\n"
        "expect-text Canvas/Saved Saved: nothing\n"
        "tap Canvas/Interstitial\n"
        "wait-until ConsentForm active 5\n"
        "expect-inactive " + kInter + "\n"
        "tap ConsentForm/Panel/AcceptAll\n"
        "wait-until ConsentForm inactive 5\n"
        "frames 2\n"
        "expect-text Canvas/Result Interstitial: false\n"
        "expect-text Canvas/Saved Saved: ads 10, all 11, every ad purpose yes\n"
        "expect-text Canvas/Ads Ads: started\n"
        "expect-text Canvas/Need Need: no\n"
        "expect-text Canvas/Gdpr GDPR: ended 1, accepted true\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "tap " + kInter + "/Close\n"
        "expect-text Canvas/Result Interstitial: true\n";
    const auto r = lmtest::RunHeadlessScript(dir, script, "--scene Consent --seed 1");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(InterstitialsShown(dir), 1);

    const Saved saved = ReadPrefs(dir);
    ASSERT_FALSE(saved.deviceString.empty());
    EXPECT_EQ(saved.cmpString, saved.deviceString);
    // The form's string is the one the IAB library read as "form: accept all",
    // but for its times.
    auto decoded = engine::sdk::tcf::TcStringDecoder::Decode(saved.deviceString);
    ASSERT_TRUE(decoded) << decoded.error;
    const Json cases = Fixture("cases.json");
    ASSERT_TRUE(cases.contains("ours"));
    const Json& meant = cases["ours"][0];
    ASSERT_EQ(meant.value("name", ""), "form: accept all");
    decoded.model->createdMs = meant.value("created", std::int64_t{0});
    decoded.model->lastUpdatedMs = meant.value("lastUpdated", std::int64_t{0});
    EXPECT_EQ(engine::sdk::tcf::TcStringEncoder::Encode(*decoded.model), meant.value("string", ""));

    // And the tcf program reads it as the platform saved it.
    lmtest::TempDir tool;
    const auto t = lmtest::RunTool("tcf", lmtest::ShellQuote(saved.deviceString), tool, lmtest::SourceDir());
    ASSERT_EQ(t.exitCode, 0) << lmtest::ToolErrors(tool);
    const Json out = Json::parse(lmtest::ReadFile(tool / "out.txt"), nullptr, false);
    ASSERT_TRUE(out.is_object());
    EXPECT_EQ(out["saveCmp"]["cmp_ads_count"], 10);
    EXPECT_EQ(out["saveCmp"]["cmp_count"], 11);
    EXPECT_EQ(out["fields"]["vendorConsents"], Json::array({755}));
}

TEST(ConsentScene, RejectAllSavesNoPurposeAndStillStartsAds) {
    lmtest::TempDir dir;
    const std::string script =
        "expect-text Canvas/Gdpr GDPR: ended 1, accepted false\n"
        "frames 3\n"
        "tap Canvas/ShowConsent\n"
        "wait-until ConsentForm active 5\n"
        "tap ConsentForm/Panel/RejectAll\n"
        "wait-until ConsentForm inactive 5\n"
        "frames 2\n"
        "expect-text Canvas/Result Consent: true\n"
        "expect-text Canvas/Saved Saved: ads 0, all 0, every ad purpose no\n"
        "expect-text Canvas/Ads Ads: started\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n";
    const auto r = lmtest::RunHeadlessScript(dir, script, Options(dir, NoGdprWindow()));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto decoded = engine::sdk::tcf::TcStringDecoder::Decode(ReadPrefs(dir).cmpString);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_TRUE(decoded.model->purposeConsents.Empty());
    EXPECT_TRUE(decoded.model->purposeLegitimateInterests.Empty());
}

TEST(ConsentScene, AStringAlreadyOnTheDeviceIsSavedWithItsCountsAndNoForm) {
    lmtest::TempDir dir;
    const Json library = Fixture("library.json");
    ASSERT_TRUE(library.contains("made"));
    // The library's string with purposes 2, 7 to 11 on legitimate interest only.
    const Json& c = library["made"][4];
    ASSERT_EQ(c.value("name", ""), "legitimate interest only");
    const std::string device = c.value("string", "");
    const std::string script =
        "frames 3\n"
        "expect-text Canvas/Saved Saved: ads 0, all 6, every ad purpose no\n"
        "expect-text Canvas/Ads Ads: started\n"
        "expect-text Canvas/Need Need: no\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "expect-inactive ConsentForm\n";
    const auto r = lmtest::RunHeadlessScript(
        dir, script, Options(dir, NoGdprWindow({{"ConsentSdk", {{"deviceTcString", device}}}})));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadPrefs(dir).cmpString, device);
    EXPECT_EQ(lmtest::ReadFile(dir / "d/logs/consent.jsonl").find("\"op\":\"show\""), std::string::npos);
}

TEST(ConsentScene, OutsideTheRegionAdsStartAtOnce) {
    lmtest::TempDir dir;
    const std::string script =
        "frames 2\n"
        "expect-text Canvas/Region Region: outside\n"
        "expect-text Canvas/Need Need: no\n"
        "expect-text Canvas/Ads Ads: started\n"
        "expect-text Canvas/Saved Saved: nothing\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "tap " + kInter + "/Close\n"
        "expect-text Canvas/Result Interstitial: true\n";
    const auto r = lmtest::RunHeadlessScript(
        dir, script, Options(dir, NoGdprWindow({{"ConsentSdk", {{"inConsentRegion", false}}}})));
    ASSERT_EQ(r.code, 0) << r.err;
}

}  // namespace
