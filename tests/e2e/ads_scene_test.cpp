// The program run headless by scripts over the ads scene: the mock-up panels
// and banner appear and close, and every ask ends in exactly one result under
// the pacing and consent rules. Most runs are outside the consent region.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

namespace {

// Each test plays a script over the ads scene in a fresh folder and checks it twice: the script's
// own expectations decide the exit code, and afterwards the test reads what the run left behind,
// the analytics log or screenshots. The scene's Result text shows the outcome of the last ask and
// its Callbacks text counts the outcomes, so a lost or doubled result shows as a wrong number.
// Three of the tests switch the consent region off through a configuration file; the last one
// keeps it on to test the gate.
const std::string kInter = "MockupAdsCanvas/MockupAdsInterstitial";
const std::string kReward = "MockupAdsCanvas/MockupAdsReward";

// The potential events of the run, as "<name> <type>".
std::vector<std::string> Potentials(const lmtest::TempDir& dir) {
    // Kept in the order of the log, so comparing with a list checks the order of the asks too.
    std::vector<std::string> out;
    for (const auto& r : lmtest::LogLines(dir, "engine_analytics.jsonl")) {
        const std::string name = r.value("name", "");
        if (name.find("_potential") == std::string::npos) continue;
        // An event without a type becomes "<name> ?", which shows up in the comparison instead of
        // being dropped.
        out.push_back(name + " " + r["parameters"].value("type", "?"));
    }
    return out;
}

// The options of a run outside the consent region.
std::string OutsideTheRegion(const lmtest::TempDir& dir) {
    // Without this the consent gate would hold back the first ask, as the last test shows.
    lmtest::WriteFile(dir / "outside.json", R"({"ConsentSdk": {"inConsentRegion": false}})");
    // The slash binds tighter than the plus, so the file's whole path is joined to the options.
    return "--scene Ads --seed 1 --config " + dir / "outside.json";
}

TEST(AdsScene, InterstitialsArePacedByTheSharedClock) {
    lmtest::TempDir dir;
    // Three asks: the first shows a panel, the second comes too soon and ends in false without
    // one, the third shows again once the clock has been moved on by 31. The paced ask still
    // counts as a callback, hence 2 and then 3.
    const std::string script =
        "expect-text Canvas/Callbacks Callbacks: 0\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "expect-text " + kInter + "/Placement ads_scene\n"
        "tap " + kInter + "/Close\n"
        "expect-text Canvas/Result Interstitial: true\n"
        "frames 10\n"
        "tap Canvas/Interstitial\n"                      // right after: paced
        "expect-text Canvas/Result Interstitial: false\n"
        "expect-text Canvas/Callbacks Callbacks: 2\n"
        "clock +31\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "tap " + kInter + "/Close\n"
        "expect-text Canvas/Result Interstitial: true\n"
        "expect-text Canvas/Callbacks Callbacks: 3\n";
    const auto r = lmtest::RunHeadlessScript(dir, script, OutsideTheRegion(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Potentials(dir), (std::vector<std::string>{"ads_interstitial_potential success",
                                                         "ads_interstitial_potential success"}))
        << "the paced ask sends none";
}

TEST(AdsScene, RewardedResultsUnderTheRewardAndTheNetwork) {
    lmtest::TempDir dir;
    // Four asks. Closing after Reward gives Finished, closing without it Canceled. The first tap
    // on Online takes the network away, the second brings it back. RewardedOrInter is answered by
    // the rewarded panel.
    const std::string script =
        "tap Canvas/Rewarded\n"
        "wait-until " + kReward + " active 5\n"
        "tap " + kReward + "/Reward\n"
        "expect-text " + kReward + "/Status Reward granted.\n"
        "tap " + kReward + "/Close\n"
        "expect-text Canvas/Result Rewarded: Finished\n"
        "frames 10\n"
        "tap Canvas/Rewarded\n"
        "tap " + kReward + "/Close\n"
        "expect-text Canvas/Result Rewarded: Canceled\n"
        "frames 10\n"
        "tap Canvas/RewardedOrInter\n"
        "tap " + kReward + "/Reward\n"
        "tap " + kReward + "/Close\n"
        "expect-text Canvas/Result Rewarded or interstitial: Finished\n"
        "frames 10\n"
        "tap Canvas/Online\n"
        "tap Canvas/Rewarded\n"
        "expect-text Canvas/Result Rewarded: NoInternet\n"
        "tap Canvas/Online\n"
        "expect-text Canvas/Callbacks Callbacks: 4\n";
    const auto r = lmtest::RunHeadlessScript(dir, script, OutsideTheRegion(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // The canceled ask logs success as well: the type tells that the panel could be shown, not
    // that the reward was earned. Unlike a paced interstitial, the ask without a network does send
    // an event.
    EXPECT_EQ(Potentials(dir), (std::vector<std::string>{"ads_rewarded_potential success",
                                                         "ads_rewarded_potential success",
                                                         "ads_rewarded_potential success",
                                                         "ads_rewarded_potential no_internet"}));
}

TEST(AdsScene, ThePanelCoversTheSceneAndTheBannerSitsAtTheBottom) {
    lmtest::TempDir dir;
    const std::string banner = dir / "banner.png", panel = dir / "panel.png", after = dir / "after.png";
    // The pictures are taken with only the banner up, with the panel over it, and with both gone.
    // The frames before the last one let the switched-off banner leave the screen.
    const std::string script =
        "tap Canvas/Banner\n"
        "expect-text Canvas/Banner Banner: on\n"
        "wait-until MockupAdsCanvas/MockupAdsBanner active 5\n"
        "screenshot " + banner + "\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "screenshot " + panel + "\n"
        "tap " + kInter + "/Close\n"
        "frames 10\n"
        "tap Canvas/Banner\n"
        "expect-text Canvas/Banner Banner: off\n"
        "frames 2\n"
        "screenshot " + after + "\n";
    const auto r = lmtest::RunHeadlessScript(dir, script, OutsideTheRegion(dir));
    ASSERT_EQ(r.code, 0) << r.err;
    // Needed before the colours: PngPixel gives -1 for a file it cannot read, and the "below 80"
    // check on the panel would pass with that.
    ASSERT_TRUE(std::filesystem::exists(banner) && std::filesystem::exists(panel) && std::filesystem::exists(after));
    // 540 x 960 pixels; the banner is 168 px high.
    const auto bar = lmtest::PngPixel(banner, 20, 950);
    // The banner covers rows 792 to 959 (960 - 168 = 792), so row 950 lies well inside it.
    EXPECT_GT(bar[1], bar[0] + 60) << "green banner";
    // Row 785, seven pixels above the banner's top edge: a banner drawn too high would fail here.
    const auto aboveBar = lmtest::PngPixel(banner, 20, 960 - 175);
    EXPECT_GT(aboveBar[0], 200) << "the scene's light background just above it";
    const auto covered = lmtest::PngPixel(panel, 20, 20);
    EXPECT_LT(covered[0], 80) << "the dark panel over the scene";
    // The same pixel that was green in the first picture.
    const auto gone = lmtest::PngPixel(after, 20, 950);
    EXPECT_GT(gone[0], 200) << "no banner once it is switched off";
}

TEST(AdsScene, InTheConsentRegionTheGateHoldsAdsUntilTheFormIsAnswered) {
    lmtest::TempDir dir;
    // The rewarded ask ends at once with DisabledVideo and is not taken up again after the answer:
    // Callbacks stays 1 through the blocked tap and reaches 2 only with the interstitial asked for
    // later.
    const std::string script =
        "frames 3\n"                                     // the consent form has loaded
        "tap Canvas/Rewarded\n"                          // the gate opens the form instead
        "expect-text Canvas/Result Rewarded: DisabledVideo\n"
        "wait-until ConsentForm active 5\n"
        "tap Canvas/Interstitial\n"                      // under the form: no tap reaches it
        "expect-text Canvas/Callbacks Callbacks: 1\n"
        "tap ConsentForm/Panel/AcceptAll\n"
        "wait-until ConsentForm inactive 5\n"
        "frames 2\n"
        "tap Canvas/Interstitial\n"
        "wait-until " + kInter + " active 5\n"
        "tap " + kInter + "/Close\n"
        "expect-text Canvas/Result Interstitial: true\n"
        "expect-text Canvas/Callbacks Callbacks: 2\n";
    // No configuration file, so the run keeps the default, which is inside the consent region.
    const auto r = lmtest::RunHeadlessScript(dir, script, "--scene Ads --seed 1");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Potentials(dir), std::vector<std::string>{"ads_interstitial_potential success"})
        << "the held rewarded ask sends none";
}

}  // namespace
