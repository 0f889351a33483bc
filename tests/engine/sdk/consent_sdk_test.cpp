// The consent SDK stand-in (region from its asset, next-frame completions,
// the form window that writes a TC string, scripted errors), the AppLovin MAX
// stand-in's start, and the TCF information plugin.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/json/Json.h"
#include "engine/native/TcfInfoPlugin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AppLovinMax.h"
#include "engine/sdk/ConsentSdk.h"
#include "engine/sdk/StandInLog.h"
#include "engine/sdk/tcf/TcStringDecoder.h"
#include "engine/sdk/tcf/TcStringEncoder.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

namespace ump = engine::sdk::ump;
using engine::sdk::tcf::IdSet;
using engine::sdk::tcf::TcStringDecoder;
using lmtest::FrameDriver;
using ump::ConsentStatus;
using ump::FormError;

// Replaces the SDK's config asset with one holding just these two values. With the default empty
// device string, an update finds nothing on the device to store.
void InRegion(bool in, const std::string& deviceTcString = "") {
    engine::Resources::SetOverrides(
        engine::Json{{ump::kConfigAsset, {{"inConsentRegion", in}, {"deviceTcString", deviceTcString}}}});
}

// Runs an update to its end; its error, if any.
std::optional<FormError> Update() {
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // error. A plain optional could not tell success from no answer.
    std::optional<std::optional<FormError>> got;
    ump::ConsentInformation::Update({}, [&](std::optional<FormError> e) { got = e; });
    EXPECT_FALSE(got) << "never inside the call";
    FrameDriver::Step();
    EXPECT_TRUE(got) << "on the next frame";
    // A callback that never came turns into an error, so a caller expecting success fails as well
    // instead of reading silence as success.
    return got.value_or(FormError{-1, "no answer"});
}

// Null stands for a failed load and for a callback that did not come by the next frame; the error
// itself is dropped.
std::shared_ptr<ump::ConsentForm> Load() {
    std::shared_ptr<ump::ConsentForm> form;
    ump::ConsentForm::Load([&](std::shared_ptr<ump::ConsentForm> f, std::optional<FormError>) { form = f; });
    FrameDriver::Step();
    return form;
}

// Without an argument this finds the window's root, otherwise an object under its panel: "Save"
// becomes "ConsentForm/Panel/Save". Null when there is no such object, which the tests also use to
// see that the window is gone.
engine::Object* Form(const std::string& below = "") {
    return engine::SceneManager::FindObject(below.empty() ? "ConsentForm" : "ConsentForm/Panel/" + below);
}

// Raises the button's own click event, so the window's handlers run without any pointer input. The
// assertion leaves only this helper; the calling test goes on.
void Click(const std::string& below) {
    engine::Object* o = Form(below);
    ASSERT_NE(o, nullptr) << below;
    o->GetComponent<engine::Button>()->onClick().Invoke();
}

// Reads through the plugin, as the game would, and not from the form. A string that does not
// decode is reported here and gives an empty model, so later comparisons can still run.
engine::sdk::tcf::TcModel Stored() {
    auto d = TcStringDecoder::Decode(engine::native::TcfInfoPlugin::GetTCF());
    EXPECT_TRUE(d) << d.error;
    return d.model.value_or(engine::sdk::tcf::TcModel{});
}

// The operations in the order they were logged; a line without one shows as "?" and breaks the
// comparison.
std::vector<std::string> Ops() {
    std::vector<std::string> out;
    for (const auto& r : engine::sdk::StandInLog::Read(ump::kLogFile)) out.push_back(r.value("op", "?"));
    return out;
}

// Expected after accepting and after any save, whichever switches are on; only rejecting leaves
// this set empty.
const IdSet kLegitimateInterests{2, 7, 8, 9, 10, 11};

// Goes by the engine's clock, so it follows the time a test sets or advances.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock::UtcNow().time_since_epoch()).count();
}

TEST(ConsentSdk, TheStatusFollowsTheRegionAndTheStoredString) {
    struct Case {
        bool inRegion;
        const char* stored;
        ConsentStatus status;
        bool formAvailable;
    };
    // Both regions, each with and without a stored string. Outside the region the string makes no
    // difference: the status is NotRequired and there is no form. Inside, a form stays available
    // even once consent is obtained.
    const std::vector<Case> cases = {
        {true, "", ConsentStatus::Required, true},
        {true, "CP-BTUAP-BcGgEsACBENA9EgAAAAAAAAAAAAAAAAAAAA", ConsentStatus::Obtained, true},
        {false, "", ConsentStatus::NotRequired, false},
        {false, "CP-BTUAP-BcGgEsACBENA9EgAAAAAAAAAAAAAAAAAAAA", ConsentStatus::NotRequired, false},
    };
    for (const auto& c : cases) {
        // Drops the status the previous case reached; without this the Unknown check below would
        // fail from the second case on.
        ump::ConsentSdk::Restart();
        engine::PlayerPrefs::SetString(ump::kTcStringKey, c.stored);
        InRegion(c.inRegion);
        // Holds for the cases with a stored string too: the string alone settles nothing until an
        // update has ended.
        EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown) << "before an update";
        EXPECT_FALSE(ump::ConsentInformation::IsConsentFormAvailable());
        EXPECT_FALSE(Update());
        EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), c.status) << c.inRegion << " '" << c.stored << "'";
        EXPECT_EQ(ump::ConsentInformation::IsConsentFormAvailable(), c.formAvailable);
        EXPECT_EQ(Load() != nullptr, c.formAvailable) << "a form loads only where one is available";
    }
}

TEST(ConsentSdk, AStringAlreadyOnTheDeviceIsStoredByTheUpdateUnlessOneIsThere) {
    const std::string device = "CP-BTUAP-BcGgEsACBENA9EgAAAAAAAAAAAAAAAAAAAA";
    InRegion(true, device);
    EXPECT_FALSE(Update());
    EXPECT_EQ(engine::native::TcfInfoPlugin::GetTCF(), device);
    EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);

    // Deliberately not a TC string: the second update must leave whatever is stored under the key
    // alone, though the device still offers its own.
    engine::PlayerPrefs::SetString(ump::kTcStringKey, "answered here");
    EXPECT_FALSE(Update());
    EXPECT_EQ(engine::native::TcfInfoPlugin::GetTCF(), "answered here");
}

TEST(ConsentSdk, EachAnswerStoresATcStringOfItsChoice) {
    // A fixed clock off a decisecond, so the answer's time rounds down the same on every run.
    FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000) + std::chrono::milliseconds(1234));
    // One way of answering the form and the four sets that the stored string must then decode to.
    struct Case {
        const char* what;
        std::function<void()> answer;
        IdSet consents;
        IdSet legitimateInterests;
        IdSet vendors;
        IdSet vendorLegitimateInterests;
    };
    const IdSet all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<Case> cases = {
        {"accept all", [] { Click("AcceptAll"); }, all, kLegitimateInterests, {755}, {755}},
        {"reject all", [] { Click("RejectAll"); }, {}, {}, {}, {}},
        {"saved switches",
         [] {
             // Every switch starts off and each entry flips one. Purpose_2 comes twice, so it ends
             // off again, leaving 4 and 7 as the expected consents.
             for (const char* id : {"Purpose_2", "Purpose_4", "Purpose_2", "Purpose_7"}) {
                 engine::Object* row = Form(std::string("Purposes/") + id);
                 ASSERT_NE(row, nullptr) << id;
                 auto* toggle = row->GetComponent<engine::Toggle>();
                 toggle->SetIsOn(!toggle->isOn());
             }
             Click("Save");
         },
         {4, 7}, kLegitimateInterests, {755}, {755}},
        {"saved through the controls", [] { ASSERT_TRUE(ump::ConsentSdk::Save({3})); }, {3}, kLegitimateInterests,
         {755}, {755}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ump::ConsentSdk::Restart();
        // Restart keeps the stored string, so the one from the previous case has to be removed by
        // hand. The checks for a first form, with all switches off and equal creation and update
        // times, need a device without an answer.
        engine::PlayerPrefs::DeleteKey(ump::kTcStringKey);
        InRegion(true);
        ASSERT_FALSE(Update());
        auto form = Load();
        ASSERT_NE(form, nullptr);
        // Nested as in Update: the outer level says that the form was dismissed, the inner one
        // holds an error.
        std::optional<std::optional<FormError>> dismissed;
        form->Show([&](std::optional<FormError> e) { dismissed = e; });
        ASSERT_TRUE(ump::ConsentSdk::IsFormShown());
        for (int id = 1; id <= 11; ++id) {
            engine::Object* row = Form("Purposes/Purpose_" + std::to_string(id));
            ASSERT_NE(row, nullptr) << id;
            EXPECT_FALSE(row->GetComponent<engine::Toggle>()->isOn()) << "a first form starts with every switch off";
        }
        // Read just before the answer, so that it is the time the string should carry.
        const std::int64_t now = NowMs();
        c.answer();
        EXPECT_FALSE(dismissed) << "the dismissal comes on the next frame";
        // The form counts as closed at once, while its callback still waits for the next frame.
        EXPECT_FALSE(ump::ConsentSdk::IsFormShown());
        FrameDriver::Step();
        ASSERT_TRUE(dismissed);
        // Looks at the inner optional: the callback ran and brought no error.
        EXPECT_FALSE(*dismissed);
        EXPECT_EQ(Form(), nullptr) << "the window is gone";
        const auto m = Stored();
        EXPECT_EQ(m.purposeConsents, c.consents);
        EXPECT_EQ(m.purposeLegitimateInterests, c.legitimateInterests);
        EXPECT_EQ(m.vendorConsents, c.vendors);
        EXPECT_EQ(m.vendorLegitimateInterests, c.vendorLegitimateInterests);
        EXPECT_EQ(m.cmpId, 300);
        EXPECT_TRUE(m.isServiceSpecific);
        // The string keeps tenths of a second: a time ending in 1234 ms is stored as 1200 ms.
        EXPECT_EQ(m.lastUpdatedMs, now / 100 * 100) << "deciseconds of the answer's time";
        // With no earlier string to carry a creation time over from, both times are that of this
        // answer.
        EXPECT_EQ(m.createdMs, m.lastUpdatedMs);
        EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    }
}

TEST(ConsentSdk, PrivacyOptionsShowTheStoredChoiceAndKeepTheFirstCreation) {
    FrameDriver::SetClock(std::chrono::system_clock::from_time_t(1'750'000'000));
    InRegion(true);
    std::optional<FormError> early;
    bool called = false;
    // Asked before any update, the call still answers through its callback on the next frame, with
    // an error and without opening a window.
    ump::ConsentForm::ShowPrivacyOptionsForm([&](std::optional<FormError> e) {
        called = true;
        early = e;
    });
    FrameDriver::Step();
    ASSERT_TRUE(called);
    EXPECT_TRUE(early) << "no privacy options before an update";
    EXPECT_EQ(Form(), nullptr);

    ASSERT_FALSE(Update());
    auto form = Load();
    // A null callback is accepted; closing the form then simply has nobody to tell.
    form->Show(nullptr);
    // Answers the open form with purposes 1 and 9, which the privacy options must show again
    // later.
    ASSERT_TRUE(ump::ConsentSdk::Save({1, 9}));
    FrameDriver::Step();
    const std::int64_t created = Stored().createdMs;

    // One hour in seconds, which is the 3,600,000 ms added in the last check.
    FrameDriver::AdvanceClock(3600);
    const std::int64_t later = NowMs();
    // Needs no Load beforehand, and the window is up as soon as the call returns.
    ump::ConsentForm::ShowPrivacyOptionsForm(nullptr);
    ASSERT_TRUE(ump::ConsentSdk::IsFormShown());
    for (int id = 1; id <= 11; ++id)
        EXPECT_EQ(Form("Purposes/Purpose_" + std::to_string(id))->GetComponent<engine::Toggle>()->isOn(),
                  id == 1 || id == 9)
            << id;
    // A different answer replaces the stored one, so the update time moves on while the creation
    // time must stay.
    ASSERT_TRUE(ump::ConsentSdk::AcceptAll());
    FrameDriver::Step();
    EXPECT_EQ(Stored().createdMs, created);
    EXPECT_EQ(Stored().lastUpdatedMs, later / 100 * 100);
    EXPECT_GE(Stored().lastUpdatedMs, created + 3'600'000);
}

TEST(ConsentSdk, ScriptedErrorsComeInOrderAndASecondFormWaitsForTheFirst) {
    InRegion(true);
    // Each update takes one entry: the first fails with this error, and the empty second entry
    // lets the next one succeed.
    ump::ConsentSdk::ScriptUpdateErrors({FormError{7, "offline"}, std::nullopt});
    const auto first = Update();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message, "offline");
    EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(Update());
    // Two updates were asked for, but only the successful one is counted.
    EXPECT_EQ(ump::ConsentSdk::UpdateCount(), 1);

    // One scripted failure spoils only the next load; the one after it gets a form.
    ump::ConsentSdk::ScriptLoadErrors({FormError{8, "no fill"}});
    EXPECT_EQ(Load(), nullptr);
    auto form = Load();
    ASSERT_NE(form, nullptr);

    ump::ConsentSdk::ScriptShowErrors({FormError{9, "no activity"}});
    std::vector<std::string> answers;
    // Turns each outcome into text, so that a single list shows which calls answered and in what
    // order.
    auto record = [&answers](std::optional<FormError> e) { answers.push_back(e ? e->message : "answered"); };
    // Three shows of one form. The first uses up the scripted error and opens nothing, the second
    // opens the window, and the third is refused because that window is up.
    form->Show(record);
    EXPECT_FALSE(ump::ConsentSdk::IsFormShown());
    form->Show(record);
    form->Show(record);
    EXPECT_TRUE(ump::ConsentSdk::IsFormShown());
    FrameDriver::Step();
    // The second show is missing here: its callback waits for the user's answer, while the two
    // refusals are reported on the next frame.
    EXPECT_EQ(answers, (std::vector<std::string>{"no activity", "a form is already on screen"}));
    ump::ConsentSdk::RejectAll();
    FrameDriver::Step();
    EXPECT_EQ(answers, (std::vector<std::string>{"no activity", "a form is already on screen", "answered"}));
    // A load that succeeds writes only "load", and a refused show writes "show_failed" with no
    // "show" before it. The refused third show therefore stands between the "show" and the
    // "answer" of the second.
    EXPECT_EQ(Ops(), (std::vector<std::string>{"update", "update_failed", "update", "updated", "load", "load_failed",
                                               "load", "show_failed", "show", "show_failed", "answer"}));
}

TEST(ConsentSdk, RestartDropsTheStatusAndTheOpenFormButKeepsTheString) {
    InRegion(true);
    ASSERT_FALSE(Update());
    Load()->Show(nullptr);
    ump::ConsentSdk::AcceptAll();
    FrameDriver::Step();
    const std::string saved = engine::native::TcfInfoPlugin::GetTCF();
    ASSERT_FALSE(saved.empty());
    // Opens a second form and leaves it unanswered, so that Restart has a window to take down.
    Load()->Show(nullptr);
    ump::ConsentSdk::Restart();
    FrameDriver::Step();
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(engine::native::TcfInfoPlugin::GetTCF(), saved);
}

TEST(TcfInfoPlugin, GivesTheStoredStringOrNothing) {
    EXPECT_EQ(engine::native::TcfInfoPlugin::GetTCF(), "");
    // Too short to be a real TC string: the plugin hands the text over without decoding it.
    engine::PlayerPrefs::SetString(ump::kTcStringKey, "CPxyz");
    EXPECT_EQ(engine::native::TcfInfoPlugin::GetTCF(), "CPxyz");
}

TEST(AppLovinMax, StartsOnTheNextFrameWithTheRegionsGeography) {
    namespace al = engine::sdk::applovin;
    for (bool inRegion : {true, false}) {
        // Both passes run in one process, so the start made by the first has to be undone before
        // the second can start anew.
        al::MaxSdk::Restart();
        InRegion(inRegion);
        std::vector<al::ConsentFlowUserGeography> heard;
        auto c = al::MaxSdk::OnSdkInitializedEvent.Connect(
            [&](const al::SdkConfiguration& config) { heard.push_back(config.consentFlowUserGeography); });
        // Asked twice before the first start has finished; the listeners must still hear of it
        // only once.
        al::MaxSdk::InitializeSdk("sdk-key");
        al::MaxSdk::InitializeSdk("sdk-key");
        EXPECT_FALSE(al::MaxSdk::IsInitialized());
        // The first frame completes the start. The second gives a repeated event, if there were
        // one, the time to show up in the list.
        FrameDriver::Step();
        FrameDriver::Step();
        EXPECT_TRUE(al::MaxSdk::IsInitialized());
        const auto expected = inRegion ? al::ConsentFlowUserGeography::Gdpr : al::ConsentFlowUserGeography::Other;
        EXPECT_EQ(heard, std::vector<al::ConsentFlowUserGeography>{expected}) << "raised once";
        EXPECT_EQ(al::MaxSdk::GetSdkConfiguration().consentFlowUserGeography, expected);
        // A refusal and no answer both read as no consent; this flag is what tells them apart.
        EXPECT_FALSE(al::MaxSdk::IsUserConsentSet());
        al::MaxSdk::SetHasUserConsent(false);
        EXPECT_TRUE(al::MaxSdk::IsUserConsentSet());
        EXPECT_FALSE(al::MaxSdk::HasUserConsent());
    }
    // Read after both passes, so the search for the raw key covers every start the test made.
    const std::string log = lmtest::ReadFile(engine::sdk::StandInLog::PathOf(al::kLogFile));
    EXPECT_EQ(log.find("sdk-key"), std::string::npos) << "the key is kept as a hash";
    EXPECT_NE(log.find("sha256:"), std::string::npos);
}

}  // namespace
