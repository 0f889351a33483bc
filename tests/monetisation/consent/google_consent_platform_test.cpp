// The consent platform over the consent SDK stand-in: the status in and out
// of the consent region, the form answers and their saved counts, the day
// count of a partial consent, a consent already on the device, the SDK's
// errors and the retries, the gate offline and in the blocking flow, and TC
// strings the codec refuses.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConsentTestSupport.h"
#include "engine/native/TcfInfoPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/tcf/TcStringEncoder.h"
#include "monetisation/consent/GoogleConsentPlatform.h"
#include "monetisation/consent/TcfClient.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "support/LogCapture.h"

namespace {

namespace ump = engine::sdk::ump;
using lm::GoogleConsentPlatform;
using lmtest::FrameDriver;
using Status = GoogleConsentPlatform::ConsentStatus;

// Answers of a completion, in order.
struct Answers {
    std::vector<bool> got;
    std::function<void(bool)> Callback() {
        // Captures this object, so an Answers must stay alive until the last completion that might
        // call it.
        return [this](bool v) { got.push_back(v); };
    }
};

class ConsentPlatformTest : public lmtest::ConsentTest {
protected:
    // On a repeated call the new platform is constructed first and the old one destroyed
    // afterwards, so the two exist together for a moment. A test that needs the old one gone first
    // resets the pointer itself.
    GoogleConsentPlatform& Make(std::function<int()> days = nullptr, std::shared_ptr<lm::IErrorView> view = nullptr,
                                bool blocked = false) {
        platform = std::make_unique<GoogleConsentPlatform>(std::move(view), blocked, std::move(days));
        return *platform;
    }
    // The consent step at start: the update and the form's load.
    void Prepare() {
        platform->PrepareConsent();
        FrameDriver::Steps(3);
    }
    // Needs Make first, since the platform installs this check. True lets the ad go on and leaves
    // the completion unused. False means the answer comes through the completion, which offline
    // happens before this call returns.
    bool Gate(std::function<void(bool)> done) { return ads->consentCheck(std::move(done)); }
    // Answers the form on screen, then lets the dismissal arrive.
    static void Answer(const std::function<bool()>& choice) {
        // These assertions return from Answer only; the calling test goes on.
        ASSERT_TRUE(ump::ConsentSdk::IsFormShown());
        ASSERT_TRUE(choice());
        FrameDriver::Steps(2);
    }
    // Sets the flag alone. The handlers waiting for the facade's start run only when a test also
    // invokes inited_.
    void Ready() { ads->inited = true; }

    std::unique_ptr<GoogleConsentPlatform> platform;
};

TEST_F(ConsentPlatformTest, AFreshInstallInTheRegionLoadsTheFormAndWaits) {
    auto& p = Make();
    EXPECT_EQ(p.GetConsentStatus(), Status::Unknown);
    EXPECT_TRUE(p.IsConsentRegion()) << "an unknown status counts as a consent region";
    EXPECT_TRUE(p.IsConsentNeed());
    EXPECT_EQ(Count(ads->calls, "SetCheckGoogleConsent"), 1) << "the platform is the facade's gate";
    Prepare();
    EXPECT_TRUE(p.IsInfoUpdated());
    EXPECT_EQ(p.GetConsentStatus(), Status::Required);
    EXPECT_TRUE(p.IsLoadedConsent());
    EXPECT_TRUE(p.IsConsentNeed());
    // Read through a static method, so the status is available without a platform instance.
    EXPECT_EQ(GoogleConsentPlatform::LocalConsentStatus(), Status::Required);
    EXPECT_EQ(ConsentEvents(), std::vector<std::string>{"consent_status Required"});
    EXPECT_EQ(Count(ads->calls, "Initialize"), 0) << "no ads before consent";
    EXPECT_FALSE(ump::ConsentSdk::IsFormShown()) << "the form waits for a screen or an ad to ask";
}

TEST_F(ConsentPlatformTest, AFreshInstallOutsideTheRegionStartsAdsWithoutForms) {
    InRegion(false);
    auto& p = Make();
    Prepare();
    EXPECT_EQ(p.GetConsentStatus(), Status::NotRequired);
    EXPECT_FALSE(p.IsConsentRegion());
    EXPECT_FALSE(p.IsConsentNeed());
    EXPECT_EQ(Count(ads->calls, "Initialize"), 1);
    EXPECT_EQ(Count(ads->calls, "ActivateAds"), 0) << "activated once the facade reports its start";
    // The flag is set before the event is raised, so a handler that looks at the facade finds it
    // started.
    Ready();
    ads->inited_.Invoke();
    EXPECT_EQ(Count(ads->calls, "ActivateAds"), 1);
    Answers a;
    EXPECT_TRUE(Gate(a.Callback()));
    // A second preparation must not report the status again, load a form or start anything that
    // answers the gate's completion.
    p.PrepareConsent();
    FrameDriver::Steps(3);
    EXPECT_TRUE(a.got.empty());
    EXPECT_FALSE(ump::ConsentSdk::IsFormShown());
    EXPECT_EQ(ConsentEvents(), std::vector<std::string>{"consent_status NotRequired"}) << "reported once";
    EXPECT_EQ(Count(SdkOps(), "load"), 0);
}

TEST_F(ConsentPlatformTest, AnAskedAdOpensTheFormAndEveryAnswerStartsAds) {
    struct Case {
        const char* what;
        std::function<bool()> choice;
        // Ads purposes the player consented to, out of purposes 1 to 10. Legitimate interest does
        // not count here.
        int adsCount;
        bool adsAll;
        // Purposes allowed by consent or by legitimate interest, each counted once. In the last
        // case 2 consents and 6 legitimate interests on other purposes give 8, while adsCount
        // stays 2.
        int count;
        const char* action;
    };
    const std::vector<Case> cases = {
        {"accept all", [] { return ump::ConsentSdk::AcceptAll(); }, 10, true, 11, "consent_action true 11"},
        {"reject all", [] { return ump::ConsentSdk::RejectAll(); }, 0, false, 0, "consent_action false 0"},
        // Purposes 1 and 3, and legitimate interest on 2, 7, 8, 9, 10 and 11.
        {"a choice", [] { return ump::ConsentSdk::Save({1, 3}); }, 2, false, 8, "consent_action false 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts each case back to a fresh install before Make: no saved consent, a restarted SDK,
        // no recorded calls and a facade that has not started.
        engine::PlayerPrefs::DeleteAll();
        ump::ConsentSdk::Restart();
        ads->calls.clear();
        ads->inited = false;
        auto& p = Make();
        Prepare();
        // Taken after Prepare, so the slice compared below leaves out the earlier cases and this
        // case's own "consent_status Required".
        const auto before = static_cast<std::ptrdiff_t>(ConsentEvents().size());
        Answers a;
        EXPECT_FALSE(Gate(a.Callback()));
        EXPECT_EQ(Count(ads->calls, "SetWindowsHidden false"), 1) << "the banner hides under the form";
        Answer(c.choice);
        // The completion says that the form was answered, not what was allowed: "reject all" also
        // gives true.
        EXPECT_EQ(a.got, std::vector<bool>{true}) << "an answered form is a yes";
        EXPECT_FALSE(p.IsConsentNeed());
        EXPECT_FALSE(GoogleConsentPlatform::IsNeedCmpShow());
        EXPECT_EQ(p.GetConsentStatus(), Status::Obtained);
        EXPECT_EQ(GoogleConsentPlatform::CMPString(), engine::native::TcfInfoPlugin::GetTCF());
        EXPECT_EQ(GoogleConsentPlatform::ConsentAdsPermissionCount(), c.adsCount);
        EXPECT_EQ(GoogleConsentPlatform::AllAdsPermissionAccepted(), c.adsAll);
        EXPECT_EQ(GoogleConsentPlatform::ConsentPermissionCount(), c.count);
        // Exact equality holds because the wall clock is set by the test and does not run on by
        // itself.
        EXPECT_EQ(GoogleConsentPlatform::GetTimeLastChanges(), lm::DateTime::Now());
        EXPECT_EQ(Count(ads->calls, "Initialize"), 1) << "ads start whatever was chosen";
        const auto all = ConsentEvents();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
                  (std::vector<std::string>{"consent_show", "consent_status Obtained", c.action}));
    }
}

TEST_F(ConsentPlatformTest, APartialConsentIsAskedAgainAfterTheRemoteDays) {
    struct Case {
        const char* what;
        // The long list leaves out purpose 3, so it holds nine of the ten ads purposes plus
        // purpose 11 and counts as a partial consent.
        std::vector<int> purposes;  // empty: accept all
        int days;
        double daysLater;
        bool gatePasses;
    };
    const std::vector<Case> cases = {
        {"all ten ads purposes never time out", {}, 30, 31, true},
        {"nine within the days", {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}, 30, 29.9, true},
        {"nine on the day", {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}, 30, 30, false},
        {"nine after the days", {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}, 30, 31, false},
        {"no day count (-1) never times out", {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}, -1, 400, true},
        {"zero days always time out", {1}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        ump::ConsentSdk::Restart();
        // An earlier case has moved the clock on by as much as 400 days, so each case sets it back
        // before its platform is made.
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
        const int days = c.days;
        auto& p = Make([days] { return days; });
        Prepare();
        p.ShowConsent(nullptr);
        Answer([&c] { return c.purposes.empty() ? ump::ConsentSdk::AcceptAll() : ump::ConsentSdk::Save(c.purposes); });
        // Days become seconds: 29.9 days is 2,583,360 s, which is 8,640 s short of the 30-day
        // limit of 2,592,000 s.
        FrameDriver::AdvanceClock(c.daysLater * 86400.0);
        // Counted after the first form, so the difference below covers only what the gate opens.
        const int shownBefore = Count(SdkOps(), "show privacy_options");
        Answers a;
        EXPECT_EQ(Gate(a.Callback()), c.gatePasses);
        EXPECT_EQ(Count(SdkOps(), "show privacy_options") - shownBefore, c.gatePasses ? 0 : 1)
            << "a timed-out consent opens the privacy options";
        // The time check looks at the days alone. In the first case 31 days have passed of 30, so
        // it is true, yet the gate passes because all the ads purposes were accepted. With -1 it
        // stays false however long the wait.
        EXPECT_EQ(p.IsTimeOff(), c.days >= 0 && c.daysLater >= c.days);
        if (!c.gatePasses) {
            Answer([] { return ump::ConsentSdk::AcceptAll(); });
            EXPECT_EQ(a.got, std::vector<bool>{true});
            EXPECT_TRUE(GoogleConsentPlatform::AllAdsPermissionAccepted());
            // Full consent passes even in the case with zero days. A null completion is fine here,
            // as a gate that passes does not call it.
            EXPECT_TRUE(Gate(nullptr)) << "asked again, answered in full";
        }
    }
}

// Consents and legitimate interests are joined as sets. Consents {1, 2, 3} with interests {2, 3,
// 4} give a count of 4, not 6, and an adsCount of 3 because purpose 4 is allowed only by interest.
TEST_F(ConsentPlatformTest, EachPurposeCountsOnceAndUnknownIdsNotAtAll) {
    struct Case {
        engine::sdk::tcf::IdSet consents;
        engine::sdk::tcf::IdSet legitimateInterests;
        int adsCount;
        bool adsAll;
        int count;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3}, {2, 3, 4}, 3, false, 4},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 7}, 10, true, 10},
        {{11}, {}, 0, false, 1},
        {{1, 12, 24}, {13}, 1, false, 1},  // the configuration lists purposes 1 to 11
        {{}, {2, 7, 8}, 0, false, 3},
    };
    Make();
    for (const auto& c : cases) {
        engine::sdk::tcf::TcModel m;
        m.purposeConsents = c.consents;
        m.purposeLegitimateInterests = c.legitimateInterests;
        // The sets go through the encoder and the parser, so the counts are taken from a parsed
        // string, as they are for a consent found on a device.
        const auto parsed = lm::TcfClient::I().GetParser()->Parse(*engine::sdk::tcf::TcStringEncoder::Encode(m));
        ASSERT_TRUE(parsed) << parsed.error;
        const auto counts = GoogleConsentPlatform::CountConsent(*parsed.parsed);
        EXPECT_EQ(counts.adsCount, c.adsCount) << c.count;
        EXPECT_EQ(counts.adsAll, c.adsAll) << c.count;
        EXPECT_EQ(counts.count, c.count);
    }
}

TEST_F(ConsentPlatformTest, AConsentAlreadyOnTheDeviceIsSavedWithoutAForm) {
    // The IAB library's "accept all" string.
    const std::string device = "CP-BTUAP-BcGgEsACBENA9EsAP_gAEPgAAAAGMwB4AAgAMAAgABQADICWAJiAvMBjIGMwB4AAgAFAAQABQAFAAMAJYAvMBjIAAAA";
    InRegion(true, device);
    auto& p = Make();
    int closed = 0;
    // Set before Prepare, because finding the stored consent raises this callback although no form
    // was on screen.
    p.OnConsentFormClosed = [&closed] { ++closed; };
    Prepare();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(p.GetConsentStatus(), Status::Obtained);
    EXPECT_EQ(GoogleConsentPlatform::CMPString(), device);
    EXPECT_EQ(GoogleConsentPlatform::ConsentAdsPermissionCount(), 10);
    EXPECT_EQ(GoogleConsentPlatform::ConsentPermissionCount(), 11);
    EXPECT_FALSE(GoogleConsentPlatform::IsNeedCmpShow());
    EXPECT_EQ(Count(SdkOps(), "show consent"), 0);
    EXPECT_EQ(Count(SdkOps(), "load"), 0);
    EXPECT_EQ(Count(ads->calls, "Initialize"), 1);
    EXPECT_EQ(ConsentEvents(), std::vector<std::string>{"consent_status Obtained"}) << "no form action";

    // A returning player: ads start from the stored status before the SDK answers.
    ads->calls.clear();
    platform.reset();
    ump::ConsentSdk::Restart();
    auto& again = Make();
    again.PrepareConsent();
    // No frame has been stepped since PrepareConsent, so this start cannot have waited for the
    // update to arrive.
    EXPECT_EQ(Count(ads->calls, "Initialize"), 1);
}

TEST_F(ConsentPlatformTest, SdkErrorsRetryEveryThreeSecondsAndAFormErrorIsNoConsent) {
    struct Case {
        const char* what;
        std::function<void()> script;
        const char* op;
    };
    const std::vector<Case> cases = {
        {"update", [] { ump::ConsentSdk::ScriptUpdateErrors({ump::FormError{1, "offline"}}); }, "update"},
        {"load", [] { ump::ConsentSdk::ScriptLoadErrors({ump::FormError{2, "no fill"}}); }, "load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        ump::ConsentSdk::Restart();
        auto& p = Make();
        const int before = Count(SdkOps(), c.op);
        // One scripted error is used up by the first attempt, so the second succeeds. It has to be
        // in place before Prepare makes that attempt.
        c.script();
        Prepare();
        EXPECT_FALSE(p.IsLoadedConsent());
        EXPECT_EQ(Count(SdkOps(), c.op) - before, 1);
        // 2.8 s and then 3.2 s in total stand on either side of the 3 s wait. The three extra
        // frames let a repeated update go on to load the form.
        FrameDriver::RunFor(2.8);
        EXPECT_EQ(Count(SdkOps(), c.op) - before, 1) << "not before 3 s";
        FrameDriver::RunFor(0.4);
        FrameDriver::Steps(3);
        EXPECT_EQ(Count(SdkOps(), c.op) - before, 2);
        EXPECT_TRUE(p.IsLoadedConsent());
        // Longer than one retry interval, so a retry still pending would show up in the count.
        FrameDriver::RunFor(4);
        EXPECT_EQ(Count(SdkOps(), c.op) - before, 2) << "no more retries once it worked";
    }

    // The form itself fails: the gate's caller hears no, and nothing starts.
    ump::ConsentSdk::ScriptShowErrors({ump::FormError{3, "no activity"}});
    Answers a;
    // Uses the platform left by the last case, whose form has loaded after its retry, so the
    // failure comes from showing the form and not from loading it.
    EXPECT_FALSE(Gate(a.Callback()));
    FrameDriver::Steps(2);
    EXPECT_EQ(a.got, std::vector<bool>{false});
    EXPECT_TRUE(GoogleConsentPlatform::IsNeedCmpShow());
    EXPECT_EQ(platform->GetConsentStatus(), Status::Required);
    EXPECT_EQ(Count(ads->calls, "Initialize"), 0);
}

TEST_F(ConsentPlatformTest, OfflineThePrivacyOptionsAnswerNoAtOnce) {
    // With zero days a partial consent times out at once, so the gate asks again below without the
    // clock being moved.
    auto& p = Make([] { return 0; });
    Prepare();
    p.ShowConsent(nullptr);
    Answer([] { return ump::ConsentSdk::Save({1, 2}); });
    net->SetOnline(false);
    Answers settings;
    p.ShowConsentFromSettings(settings.Callback());
    // No frame has run since the call, so the refusal must come from within it.
    EXPECT_EQ(settings.got, std::vector<bool>{false});
    Answers gate;
    EXPECT_FALSE(Gate(gate.Callback())) << "a timed-out partial consent asks again";
    EXPECT_EQ(gate.got, std::vector<bool>{false}) << "offline the caller hears at once";
    // Gives a late form or a second answer time to appear. The checks below expect neither.
    FrameDriver::Steps(3);
    EXPECT_FALSE(ump::ConsentSdk::IsFormShown());
    EXPECT_EQ(gate.got.size(), 1u);
    EXPECT_EQ(settings.got.size(), 1u);
}

// An error view that shows its errors and closes when the test says.
class RecordingErrorView : public lm::IErrorView {
public:
    // Keeps the callback without calling it, so the platform stays in its waiting state until the
    // test closes the view.
    void Show(lm::GdprError error, std::function<void()> onCloseView) override {
        shown.push_back(error);
        close = std::move(onCloseView);
    }
    std::vector<lm::GdprError> shown;
    // Empty until the first Show, and calling an empty std::function throws. The test first
    // asserts that an error was shown.
    std::function<void()> close;
};

TEST_F(ConsentPlatformTest, TheBlockingFlowShowsItsErrorViewAndAsksAgainASecondAfterItCloses) {
    auto view = std::make_shared<RecordingErrorView>();
    int days = 0;
    // The day count is captured by reference, so the test can change it while the platform is
    // waiting.
    auto& p = Make([&days] { return days; }, view, true);
    Prepare();
    p.ShowConsent(nullptr);
    Answer([] { return ump::ConsentSdk::Save({1}); });

    ump::ConsentSdk::ScriptShowErrors({ump::FormError{3, "no activity"}});
    Answers a;
    EXPECT_FALSE(Gate(a.Callback()));
    FrameDriver::Steps(2);
    ASSERT_EQ(view->shown, std::vector<lm::GdprError>{lm::GdprError::Form}) << "a string is stored";
    EXPECT_TRUE(a.got.empty()) << "the caller waits while the view shows";
    // While the view shows, the remote day count is lifted: the next ask passes.
    days = -1;
    // This form is opened directly and not through the gate, so its answer must not reach the
    // first caller, whose list is still empty after the close.
    p.ShowConsent(nullptr);
    Answer([] { return ump::ConsentSdk::Save({1}); });
    view->close();
    // 0.9 s and then 1.1 s in total stand on either side of the one-second wait after the close.
    FrameDriver::RunFor(0.9);
    EXPECT_TRUE(a.got.empty());
    FrameDriver::RunFor(0.2);
    EXPECT_EQ(a.got, std::vector<bool>{true}) << "the retried gate passes and answers the caller";
    // Time for another round: a retry that kept going would answer the caller a second time.
    FrameDriver::RunFor(2);
    EXPECT_EQ(a.got.size(), 1u);
}

// The blocking flow waits for its error view to be closed. With no view there is nothing to close,
// so the caller must get its no directly instead of waiting for ever.
TEST_F(ConsentPlatformTest, TheBlockingFlowWithoutAnErrorViewAnswersNo) {
    auto& p = Make(nullptr, nullptr, true);
    Prepare();
    ump::ConsentSdk::ScriptShowErrors({ump::FormError{3, "no activity"}});
    Answers a;
    EXPECT_FALSE(Gate(a.Callback()));
    FrameDriver::Steps(2);
    EXPECT_EQ(a.got, std::vector<bool>{false});
    EXPECT_TRUE(p.IsConsentNeed());
}

TEST_F(ConsentPlatformTest, AStringTheCodecRefusesIsNoConsent) {
    const std::vector<std::string> refused = {
        "garbage!",
        "CP-BTUAP-BcGgEsACBENA9EsAP_gAEPgAAAAGMwB4AAgAMAA",  // cut inside the vendors
        "BP-BTUAP-BcGgEsACBENA9EgAAAAAAAAAAAAAAAAAAAA",       // version 1
        "CP-BTUAP-BcGgEsACBENA9EgAAAAAAAAAAAAAAAAAAAA.gAAA",  // an unknown segment
    };
    for (const auto& s : refused) {
        SCOPED_TRACE(s);
        engine::PlayerPrefs::DeleteAll();
        ump::ConsentSdk::Restart();
        ads->calls.clear();
        // Counts of an earlier consent do not outlive a refused string.
        engine::PlayerPrefs::SetInt(GoogleConsentPlatform::PREF_ADS_PERMISSION_COUNT_KEY, 10);
        // Together with the count of 10 above, this makes the zero and false checked below a real
        // change and not the defaults of empty preferences.
        lm::PlayerPrefsExtensions::SetBool(GoogleConsentPlatform::PREF_ADS_ALL_PERMISSION_ACCEPT_KEY, true);
        InRegion(true, s);
        // Created anew for each string and before the platform, so the single refusal counted
        // below belongs to this case.
        lmtest::LogCapture log;
        auto& p = Make();
        Prepare();
        // Counted before SaveCmp is called by hand below, since that call meets the same string
        // again.
        EXPECT_EQ(log.Count({"[GoogleConsentPlatform]", "refused"}), 1);
        EXPECT_FALSE(p.SaveCmp());
        // Checks for the key itself: a refused string must not be stored, not even as an empty
        // value.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GoogleConsentPlatform::PREF_CMP_KEY));
        EXPECT_EQ(GoogleConsentPlatform::ConsentAdsPermissionCount(), 0);
        EXPECT_FALSE(GoogleConsentPlatform::AllAdsPermissionAccepted());
        EXPECT_EQ(GoogleConsentPlatform::ConsentPermissionCount(), 0);
        EXPECT_TRUE(GoogleConsentPlatform::IsNeedCmpShow());
        EXPECT_EQ(p.GetConsentStatus(), Status::Required);
        EXPECT_FALSE(p.CanInitializeAds());
        EXPECT_EQ(Count(ads->calls, "Initialize"), 0);
        // The gate stays shut for a refused string, as it does when there is no consent at all.
        EXPECT_FALSE(Gate(nullptr));
    }
}

TEST_F(ConsentPlatformTest, EachStartOfAdsBeforeTheFacadeReportsAddsAHandlerThatLeavesAfterActivating) {
    auto& p = Make();
    // Each call made before the facade has started passes on its own Initialize and adds its own
    // handler; the calls are not merged.
    p.StartInitializeAd();
    p.StartInitializeAd();
    EXPECT_EQ(Count(ads->calls, "Initialize"), 2);
    Ready();
    // Both handlers run on this event and each activates ads once, which gives 2. They have gone
    // by the second event, so the count stays at 2.
    ads->inited_.Invoke();
    EXPECT_EQ(Count(ads->calls, "ActivateAds"), 2);
    ads->inited_.Invoke();
    EXPECT_EQ(Count(ads->calls, "ActivateAds"), 2) << "each handler left after its activation";
    p.StartInitializeAd();
    EXPECT_EQ(Count(ads->calls, "Initialize"), 2) << "nothing once the facade has started";
}

}  // namespace
