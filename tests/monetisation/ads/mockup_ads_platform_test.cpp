// The mock-up ads platform: its panels and banner on their own canvas, the
// events and test records of each show, and the buttons' actions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Scene.h"
#include "engine/templates/TemplateRegistry.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "support/FakeAdsController.h"
#include "support/FrameDriver.h"

namespace {
using lm::MockupAdsPlatform;
using lmtest::FrameDriver;

// Drives the mock-up platform through the objects it puts in the scene. SetUp connects a handler
// to the platform's ad events. A test then calls a show method, finds the panel or bar by its
// scene path and presses its buttons. What comes back is read from events, one line each in order
// of arrival, and from records, which holds the ad record behind each ad event. The line "inited"
// is already there when a test body starts, so tests that compare the list clear it first.
class MockupAds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Display::SetSize(1080, 1920);
        MockupAdsPlatform::RegisterTemplates();
        platform.SetController(&controller);
        Record(platform.OnInterstitialShown(), "inter shown");
        Record(platform.OnInterstitialImpressionTracked(), "inter impression");
        Record(platform.OnInterstitialLoaded(), "inter loaded");
        Record(platform.OnInterstitialClosed(), "inter closed");
        Record(platform.OnRewardedShown(), "rewarded shown");
        Record(platform.OnRewardedImpressionTracked(), "rewarded impression");
        Record(platform.OnRewardedLoaded(), "rewarded loaded");
        Record(platform.OnRewardedClosed(), "rewarded closed");
        Record(platform.OnBannerImpressionTracked(), "banner impression");
        Record(platform.OnBannerLoaded(), "banner loaded");
        Record(platform.OnBannerShown(), "banner shown");
        _connections += platform.OnInited().Connect([this] { events.push_back("inited"); });
        // Comes after the handlers are connected: the first test expects "inited" in the list as
        // soon as SetUp returns, and an event raised with no handler would be lost.
        platform.Initialize();
    }
    // The name is captured by value because the handler outlives this call. Name and placement are
    // joined with a space, so a record with an empty placement gives a line that ends in a space,
    // such as "banner shown ".
    void Record(lm::IAdsPlatform::AdEvent& event, std::string name) {
        _connections += event.Connect([this, name](std::shared_ptr<lm::AdInfo> r) {
            // A fatal assertion returns only from this handler. A null record is reported under
            // the event's name and neither list grows.
            ASSERT_NE(r, nullptr) << name;
            records.push_back(r);
            events.push_back(name + " " + r->Placement());
        });
    }
    static engine::Object* Find(const std::string& path) { return engine::SceneManager::FindObject(path); }
    // Looks the object up anew for each press, so a panel that is already gone fails the assertion
    // instead of being reached through an old pointer. The assertion ends Press, not the calling
    // test.
    static void Press(const std::string& path) {
        engine::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->Press();
    }

    // Declared before the platform, which is given its address in SetUp, so it is destroyed after
    // the platform.
    lmtest::FakeAdsController controller;
    MockupAdsPlatform platform;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<lm::AdInfo>> records;

private:
    // As the last member it is destroyed first, while the platform and the lists the handlers
    // write to still exist.
    engine::ConnectionSet _connections;
};

TEST_F(MockupAds, AnInterstitialIsAPanelAboveEverythingThatClosesOnce) {
    EXPECT_TRUE(platform.Inited());
    EXPECT_EQ(events, std::vector<std::string>{"inited"});
    events.clear();
    ASSERT_TRUE(platform.ShowInterstitial("level_start", [&] { events.push_back("close callback"); }));
    // No frame is stepped between the show and this check, so all three events must come within
    // the call itself, in this order.
    EXPECT_EQ(events, (std::vector<std::string>{"inter shown level_start", "inter impression level_start",
                                                "inter loaded level_start"}));
    // "inited" carries no record, so the first entry belongs to the shown event. The list keeps
    // the record alive for this reference.
    const auto& r = *records.front();
    EXPECT_EQ(r.ADUnitIdentifier(), "test");
    EXPECT_EQ(r.CreativeIdentifier(), "test");
    EXPECT_EQ(r.NetworkName(), "test");
    EXPECT_EQ(r.NetworkPlacement(), "test");
    EXPECT_EQ(r.Revenue(), 0.0);

    engine::Object* panel = Find("MockupAdsCanvas/MockupAdsInterstitial");
    ASSERT_NE(panel, nullptr);
    auto* canvas = Find("MockupAdsCanvas")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortingOrder(), MockupAdsPlatform::kCanvasSortingOrder);
    EXPECT_TRUE(canvas->GetObject().GetScene()->IsPersistent());
    EXPECT_EQ(panel->Find("Placement")->GetComponent<engine::Text>()->text(), "level_start");

    events.clear();
    Press("MockupAdsCanvas/MockupAdsInterstitial/Close");
    // The closed panel is still in the scene, so the second press reaches the same button. It must
    // add neither a second closed event nor a second callback.
    Press("MockupAdsCanvas/MockupAdsInterstitial/Close");
    EXPECT_EQ(events, (std::vector<std::string>{"inter closed level_start", "close callback"}));
    // The checks at 0.05 s and at 0.15 s in total stand on either side of the 0.1 s delay.
    FrameDriver::RunFor(0.05);
    EXPECT_NE(Find("MockupAdsCanvas/MockupAdsInterstitial"), nullptr);
    FrameDriver::RunFor(0.1);
    EXPECT_EQ(Find("MockupAdsCanvas/MockupAdsInterstitial"), nullptr) << "gone 0.1 s after the close";
}

TEST_F(MockupAds, TheRewardedPanelGrantsOnceAndRaisesItsClosedEventOnClose) {
    events.clear();
    int rewards = 0;
    // The first callback is for the close and the second for the reward. They report to different
    // places, a line in events and a counter, so each can be checked without the other.
    ASSERT_TRUE(platform.ShowRewardedVideo("double", [&] { events.push_back("close callback"); }, [&] { ++rewards; }));
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded shown double", "rewarded impression double",
                                                "rewarded loaded double"}));
    const std::string panel = "MockupAdsCanvas/MockupAdsReward";
    auto* status = Find(panel + "/Status")->GetComponent<engine::Text>();
    EXPECT_NE(status->text(), "Reward granted.");
    events.clear();
    Press(panel + "/Reward");
    EXPECT_EQ(status->text(), "Reward granted.");
    EXPECT_FALSE(Find(panel + "/Reward")->GetComponent<engine::Button>()->interactable());
    // Presses again after the button has been disabled; the counter must stay at 1.
    Press(panel + "/Reward");
    EXPECT_EQ(rewards, 1);
    // The close callback writes to the same list, so an empty list rules out both the closed event
    // and the callback.
    EXPECT_TRUE(events.empty()) << "the reward closes nothing";
    Press(panel + "/Close");
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded closed double", "close callback"}));
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(Find(panel), nullptr);
}

// Closing first gives up the reward. No frame runs between the three presses, so the panel can
// still be found, and the late Reward and Close presses must change nothing.
TEST_F(MockupAds, ARewardedPanelClosedWithoutTheRewardStillRaisesItsClosedEventOnce) {
    int rewards = 0;
    ASSERT_TRUE(platform.ShowRewardedVideo("double", [&] { events.push_back("close callback"); }, [&] { ++rewards; }));
    events.clear();
    Press("MockupAdsCanvas/MockupAdsReward/Close");
    Press("MockupAdsCanvas/MockupAdsReward/Reward");  // during its last 0.1 s
    Press("MockupAdsCanvas/MockupAdsReward/Close");
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded closed double", "close callback"}));
    EXPECT_EQ(rewards, 0);
}

TEST_F(MockupAds, TheBannerIsOneBarAtTheBottomThatASecondShowReplaces) {
    events.clear();
    platform.ShowBanner();
    // The banner reports its impression first and shown last, unlike the two panels. Its placement
    // is empty, hence the space at the end of each line.
    EXPECT_EQ(events, (std::vector<std::string>{"banner impression ", "banner loaded ", "banner shown "}));
    engine::Object* first = Find("MockupAdsCanvas/MockupAdsBanner");
    ASSERT_NE(first, nullptr);
    // Runs the layout now; the size and corners read below depend on it.
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = first->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rt->size().y, MockupAdsPlatform::kBannerHeightPixels) << "at a scale of 1";
    EXPECT_FLOAT_EQ(rt->size().x, 1080.0f);
    EXPECT_FLOAT_EQ(rt->GetWorldCorners()[0].y, 0.0f) << "on the bottom edge";

    platform.ShowBanner();
    FrameDriver::Step();
    engine::Object* canvas = Find("MockupAdsCanvas");
    int banners = 0;
    // Counts the children by name because a lookup by path gives back one object and would hide a
    // second bar.
    for (engine::Object* child : canvas->Children()) banners += child->Name() == "MockupAdsBanner" ? 1 : 0;
    EXPECT_EQ(banners, 1);
    platform.HideBanner();
    FrameDriver::Step();
    EXPECT_EQ(Find("MockupAdsCanvas/MockupAdsBanner"), nullptr);

    controller.bannerEnabled = false;
    platform.ShowBanner();
    FrameDriver::Step();
    EXPECT_EQ(Find("MockupAdsCanvas/MockupAdsBanner"), nullptr);
    // The height is still reported with banners disabled and no bar on screen.
    EXPECT_FLOAT_EQ(platform.GetBannerHeight(), 168.0f);
}

// The flags change after Initialize and the answers follow with no further call to the platform,
// so readiness must be read from the controller at the time of asking.
TEST_F(MockupAds, ReadinessFollowsTheController) {
    controller.inited = false;
    controller.rewardEnabled = false;
    EXPECT_FALSE(platform.IsInterstitialReady());
    EXPECT_FALSE(platform.IsRewardedReady());
    controller.inited = true;
    controller.rewardEnabled = true;
    EXPECT_TRUE(platform.IsInterstitialReady());
    EXPECT_TRUE(platform.IsRewardedReady());
}

TEST_F(MockupAds, WithoutItsTemplatesAShowEndsAtOnce) {
    // Empties the registry that SetUp filled. Each later test registers the templates again in its
    // own SetUp.
    engine::templates::TemplateRegistry::Clear();
    int closes = 0;
    EXPECT_FALSE(platform.ShowInterstitial("main", [&] { ++closes; }));
    EXPECT_FALSE(platform.ShowRewardedVideo("main", [&] { ++closes; }, [] {}));
    // Each failed show has run its close callback once before returning false, so a caller that
    // waits for the close is not left waiting.
    EXPECT_EQ(closes, 2);
}

}  // namespace
