// The consent facade's GDPR step and its hand-over to the consent step: the
// GDPR platforms' answers, the acceptance flag under its key, the window's
// accept, and the snapshot of the facade's events that the consent platform
// gets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConsentTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AppLovinMax.h"
#include "monetisation/consent/ApplovinGdprPlatform.h"
#include "monetisation/consent/DefaultGdprPlatform.h"
#include "monetisation/consent/GoogleConsentPlatform.h"
#include "monetisation/consent/IdfaHelper.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "monetisation/consent/NoGdprPlatform.h"
#include "engine/core/Scene.h"

namespace {

namespace ump = engine::sdk::ump;
using lm::KolbrinLegal;
using lmtest::FrameDriver;

// Each platform made by hand and each boot below gets this same key, so a flag written through one
// of them is what the next one reads.
const std::string kKey = "gdpr_accept_value";

// A start-up window that records its shows and accepts when told.
class FakeGdprWindow : public lm::IGdprPlatformView {
public:
    engine::Event<>& OnGdprWindowAccept() override { return accept; }
    void Show() override { ++shows; }
    // Tests invoke this directly in place of the player's tap; nothing here ties it to Show, so an
    // accept can also be fired twice or with no show before it.
    engine::Event<> accept;
    int shows = 0;
};

class KolbrinLegalTest : public lmtest::ConsentTest {
protected:
    // The boot's call over the window, recording both step callbacks.
    void Boot(lm::IGdprPlatformView* window, std::function<int()> days = nullptr) {
        // Both callbacks append to one list, so a test checks their order and number as well as
        // their values. They capture the fixture, which therefore has to outlive any call the
        // facade makes to them.
        KolbrinLegal::Initialize(
            window, nullptr, false, std::move(days), kKey, [this] { events.push_back("should show"); },
            [this](bool accepted) { events.push_back(accepted ? "accepted true" : "accepted false"); });
    }
    std::vector<std::string> events;
};

TEST_F(KolbrinLegalTest, TheGdprPlatformsAnswerWhetherTheWindowMustShow) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<lm::AGdprPlatform>()> make;
        int stored;  // -1: nothing stored
        bool shouldShow;
    };
    const std::vector<Case> cases = {
        {"none, fresh", [] { return std::make_shared<lm::NoGdprPlatform>(kKey); }, -1, false},
        {"default, fresh", [] { return std::make_shared<lm::DefaultGdprPlatform>(kKey); }, -1, true},
        {"default, accepted", [] { return std::make_shared<lm::DefaultGdprPlatform>(kKey); }, 1, false},
        {"default, another value", [] { return std::make_shared<lm::DefaultGdprPlatform>(kKey); }, 2, true},
    };
    for (const auto& c : cases) {
        // The cases share one key, so it is cleared first; otherwise a "fresh" case would depend
        // on what ran before it.
        engine::PlayerPrefs::DeleteKey(kKey);
        // A negative value stores nothing, which keeps an absent key apart from a stored 0.
        if (c.stored >= 0) engine::PlayerPrefs::SetInt(kKey, c.stored);
        auto platform = c.make();
        std::vector<bool> answers;
        platform->RequestToCheckShouldShowGDPR([&answers](bool v) { answers.push_back(v); });
        // Comparing the whole list, with no frame stepped, checks that the answer came within the
        // call and came exactly once.
        EXPECT_EQ(answers, std::vector<bool>{c.shouldShow}) << c.what;
        // Only a stored 1 counts as accepted: with 2 the default platform shows the window again
        // and reports false. The two answers are separate, as the first case shows: no window is
        // needed, yet nothing has been accepted.
        EXPECT_EQ(platform->IsGDPRAccepted(), c.stored == 1) << c.what;
    }
    lm::DefaultGdprPlatform accepting(kKey);
    // With the key gone and a read default of 0, the 1 read below can only come from the click.
    engine::PlayerPrefs::DeleteKey(kKey);
    accepting.OnGdprClickedAccept();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, 0), 1);
}

TEST_F(KolbrinLegalTest, TheAppLovinGdprPlatformStoresTheSdksConsentOnceItHasStarted) {
    namespace al = engine::sdk::applovin;
    for (bool consentSet : {true, false}) {
        // The SDK's state outlives a pass of the loop. Without the restart the second pass would
        // find it already started and get its answer at once, so the check for waiting would fail.
        al::MaxSdk::Restart();
        engine::PlayerPrefs::DeleteKey(kKey);
        lm::ApplovinGdprPlatform platform(kKey);
        std::vector<bool> answers;
        platform.RequestToCheckShouldShowGDPR([&answers](bool v) { answers.push_back(v); });
        EXPECT_TRUE(answers.empty()) << "waits for the SDK";
        // The false pass leaves the consent unset instead of setting it to false; the platform
        // must still store a 0 for it.
        if (consentSet) al::MaxSdk::SetHasUserConsent(true);
        al::MaxSdk::InitializeSdk("key");
        FrameDriver::Step();
        EXPECT_EQ(answers, std::vector<bool>{false});
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, -1), consentSet ? 1 : 0);
        // Once started, the SDK answers at once, and the old handler is gone.
        platform.RequestToCheckShouldShowGDPR([&answers](bool v) { answers.push_back(v); });
        // The first false came from the start of the SDK, the second from inside the second
        // request, since no frame was stepped between that request and this check.
        EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    }
}

TEST_F(KolbrinLegalTest, WithoutAWindowTheStepEndsInTheBootsCallAndTheConsentStepStarts) {
    FakeGdprWindow window;
    Boot(&window);
    // No flag is stored, so the step ends with false: it is over, but that is not an acceptance.
    EXPECT_EQ(events, std::vector<std::string>{"accepted false"}) << "this build's platform never asks for the window";
    EXPECT_EQ(window.shows, 0);
    EXPECT_EQ(Count(SdkOps(), "update"), 1) << "the consent step started within the call";
    // A dynamic_cast of a pointer gives null for another class, so these two lines check the
    // concrete platforms without throwing.
    EXPECT_NE(dynamic_cast<lm::NoGdprPlatform*>(&KolbrinLegal::GdprPlatform()), nullptr);
    EXPECT_NE(dynamic_cast<lm::GoogleConsentPlatform*>(&KolbrinLegal::ConsentPlatform()), nullptr);
    // Lets the consent update that the first boot started run on before the facade is booted
    // again.
    FrameDriver::Steps(3);

    // An earlier installation stored 1: the boot hears true; the same platforms go on.
    events.clear();
    engine::PlayerPrefs::SetInt(kKey, 1);
    // Only the address is kept, to show that a second boot reuses the platform and does not build
    // another.
    auto* platform = &KolbrinLegal::ConsentPlatform();
    FakeGdprWindow again;
    Boot(&again);
    EXPECT_EQ(events, std::vector<std::string>{"accepted true"});
    EXPECT_EQ(&KolbrinLegal::ConsentPlatform(), platform);
}

TEST_F(KolbrinLegalTest, TheWindowsAcceptEndsTheStepOnce) {
    // The platform is set before the boot because Initialize asks it at once, and the one this
    // build makes would never ask for the window.
    KolbrinLegal::SetGdprPlatform(std::make_shared<lm::DefaultGdprPlatform>(kKey));
    FakeGdprWindow window;
    Boot(&window);
    EXPECT_EQ(events, std::vector<std::string>{"should show"});
    EXPECT_EQ(Count(SdkOps(), "update"), 0) << "the consent step waits for the window";
    // One accept does three things, checked in turn below: it reports true to the boot, stores 1
    // under the key and starts the consent step.
    window.accept.Invoke();
    EXPECT_EQ(events, (std::vector<std::string>{"should show", "accepted true"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, 0), 1);
    EXPECT_EQ(Count(SdkOps(), "update"), 1);
    window.accept.Invoke();
    EXPECT_EQ(events.size(), 2u) << "the facade left the window's event";
    EXPECT_EQ(Count(SdkOps(), "update"), 1);

    // A later start-up: accepted before, the window is not asked for.
    events.clear();
    // The flag stored by the first window's accept is still there, so the same default platform
    // now answers that no window is needed and the boot hears only the acceptance.
    FakeGdprWindow again;
    Boot(&again);
    EXPECT_EQ(events, std::vector<std::string>{"accepted true"});
}

TEST_F(KolbrinLegalTest, TheConsentPlatformGetsTheSubscribersOfTheMomentTheStepStarts) {
    std::vector<std::string> heard;
    auto early = KolbrinLegal::OnConsentFormClosed.Connect([&] { heard.push_back("early closed"); });
    auto loaded = KolbrinLegal::OnConsentFormLoaded.Connect([&] { heard.push_back("loaded"); });
    auto region = KolbrinLegal::OnConsentRegionChanged.Connect(
        [&](bool required) { heard.push_back(required ? "region required" : "region not required"); });
    auto shown = KolbrinLegal::OnConsentFormShown.Connect([&] { heard.push_back("shown"); });
    FakeGdprWindow window;
    // The consent step starts inside this call, so the subscribers are copied here: the four
    // connected above are in the copy, and the one connected next is not.
    Boot(&window);
    auto late = KolbrinLegal::OnConsentFormClosed.Connect([&] { heard.push_back("late closed"); });
    region.Disconnect();  // still in the platform's copy
    FrameDriver::Steps(3);
    // No callback is passed, so what the test hears of the form comes through the facade's events
    // alone.
    KolbrinLegal::ShowConsent(nullptr);
    ASSERT_TRUE(ump::ConsentSdk::AcceptAll());
    FrameDriver::Steps(2);
    // The region's subscriber is heard although it was disconnected, because the copy still held
    // it, and "late closed" is missing because it joined after the copy was taken.
    EXPECT_EQ(heard, (std::vector<std::string>{"region required", "loaded", "shown", "early closed"}));
    EXPECT_FALSE(KolbrinLegal::IsConsentNeed());
    EXPECT_TRUE(KolbrinLegal::IsConsentRegion());
}

TEST_F(KolbrinLegalTest, AskingBeforeTheBootMakesThePlatformWithoutTheDayCount) {
    // A saved partial consent, a year old.
    engine::PlayerPrefs::SetString(lm::GoogleConsentPlatform::PREF_CMP_KEY, "CP-BTUAP-BcGgEsACBENA9EgAAAAAAAAAAAAAAAAAAAA");
    engine::PlayerPrefs::SetInt(lm::GoogleConsentPlatform::PREF_CMP_STATUS_KEY, 3);
    lm::GoogleConsentPlatform::SetIsNeedCmpShow(false);
    // The clock moves after the saving, by 365 days of 86,400 seconds, which is 31,536,000
    // seconds. That is far beyond the 30 days the boot offers below, so a platform that used that
    // count would have reason to call the consent out of date.
    FrameDriver::AdvanceClock(365 * 86400.0);
    // This question alone creates the consent platform, before any boot has supplied a day count;
    // the later boot keeps that platform.
    EXPECT_TRUE(KolbrinLegal::IsConsentRegion());
    FakeGdprWindow window;
    Boot(&window, [] { return 30; });
    auto* platform = dynamic_cast<lm::GoogleConsentPlatform*>(&KolbrinLegal::ConsentPlatform());
    ASSERT_NE(platform, nullptr);
    EXPECT_FALSE(platform->IsTimeOff()) << "the boot's day count came too late";
    EXPECT_EQ(Count(ads->calls, "Initialize"), 1) << "the saved consent starts ads";
}

TEST_F(KolbrinLegalTest, TheAdvertisingIdentifierIsGrantedAndNeverAsked) {
    EXPECT_FALSE(KolbrinLegal::IsIdfaNeed());
    int requested = 0;
    // Connected before the request below, so that an event raised by it would be counted.
    auto c = KolbrinLegal::OnIdfaRequested([&requested] { ++requested; });
    lm::IdfaHelper* helper = KolbrinLegal::IdfaHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(KolbrinLegal::IdfaHelper(), helper) << "one per process";
    EXPECT_EQ(helper->GetObject().Name(), "IdfaHelper");
    // The object belongs to the persistent scene and not to whichever scene is loaded at the first
    // call.
    EXPECT_EQ(helper->GetObject().GetScene(), &engine::SceneManager::Persistent());
    EXPECT_TRUE(helper->ATTSuccess());
    EXPECT_FALSE(helper->IDFANeed());
    EXPECT_FALSE(helper->IDFANeedRequest());
    // With nothing to ask for, a direct request must stay silent too: the counter remains at 0.
    helper->RequestIDFA();
    EXPECT_EQ(requested, 0);
}

}  // namespace
