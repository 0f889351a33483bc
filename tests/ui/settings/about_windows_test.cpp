// The about window and the two erase confirmations in the game's window
// scope: the consent row shows exactly in a consent region (checked at each
// show), the privacy and terms rows open the configured pages, the consent
// row reopens the form, and the chain about -> erase -> confirm with each
// cancel going back where it should.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/fake/FakeApplication.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/EconomyTestSupport.h"
#include "monetisation/consent/GoogleConsentPlatform.h"
#include "support/ConsentState.h"
#include "support/GameWindowsHarness.h"
#include "ui/settings/AboutWindow.h"
#include "ui/settings/ConfirmEraseWindow.h"
#include "ui/settings/EraseDataWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using H = lmtest::GameWindowsHarness;
using Strings = std::vector<std::string>;
using Status = lm::GoogleConsentPlatform::ConsentStatus;

class About : public ::testing::Test {
protected:
    void SetUp() override {
        lmtest::UseEnglishTable();
        // The fakes go in once the harness exists and before any window opens, so each press in
        // the tests reaches them.
        engine::native::SetApplication(app);
        engine::native::SetConnectivity(net);
    }
    void TearDown() override {
        // The global slots are emptied while the fixture's members still exist, so no later test
        // meets these fakes.
        engine::native::SetConnectivity(nullptr);
        engine::native::SetApplication(nullptr);
    }
    // Writes the status straight into the preferences, with no consent request run. It must come
    // before Open, as the window looks at the region when it is shown.
    static void StoreStatus(Status status) {
        engine::PlayerPrefs::SetInt(lm::GoogleConsentPlatform::PREF_CMP_STATUS_KEY, static_cast<int>(status));
    }
    template <typename T>
    T* Top() const {
        // The cast gives null both when no window is open and when the top one is of another type,
        // so a null here does not tell the two apart.
        return dynamic_cast<T*>(h.Windows().TopWindow());
    }
    lm::AboutWindow* Open() {
        auto* w = h.Windows().OpenWindow<lm::AboutWindow>();
        // Settling lets the opening finish, so the callers can read rows and press buttons at
        // once.
        H::Settle();
        return w;
    }
    bool ConsentRowShown(lm::AboutWindow* w) const { return w->GetObject().Find("Panel/Consent")->ActiveSelf(); }

    H h;
    std::shared_ptr<engine::native::FakeApplication> app = std::make_shared<engine::native::FakeApplication>();
    std::shared_ptr<engine::native::FakeConnectivity> net = std::make_shared<engine::native::FakeConnectivity>();
};

TEST_F(About, TheConsentRowShowsExactlyInAConsentRegionAtEachShow) {
    struct Case {
        Status status;
        bool shown;
    };
    // The first status comes back as the third case: a row that stayed visible from the show
    // before would pass the first two and fail there.
    const Case cases[] = {{Status::NotRequired, false}, {Status::Required, true}, {Status::NotRequired, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        StoreStatus(c.status);
        lm::AboutWindow* w = Open();
        EXPECT_EQ(ConsentRowShown(w), c.shown);
        // Closing everything makes the next round a new show; without it the region would not be
        // looked at again for a freshly opened window.
        h.Windows().CloseAllFast();
        H::Settle();
    }
}

TEST_F(About, ThePrivacyAndTermsRowsOpenTheConfiguredPages) {
    lmtest::StoreOutsideConsentRegion();
    lm::AboutWindow* w = Open();
    H::Press(w, "Panel/Privacy");
    H::Press(w, "Panel/Terms");
    // The whole list is compared, so the order of the presses counts and an extra page opened by
    // either row would fail.
    EXPECT_EQ(app->opened, (Strings{"https://lettermaze.example/privacy/", "https://lettermaze.example/terms/"}));
    EXPECT_TRUE(h.Windows().IsOpened<lm::AboutWindow>());
}

TEST_F(About, TheConsentRowReopensTheConsentForm) {
    StoreStatus(Status::Required);
    lm::AboutWindow* w = Open();
    H::Press(w, "Panel/Consent");
    EXPECT_EQ(h.EventsFrom("consent_show"), Strings{"consent_show"});
}

TEST_F(About, TheCloseButtonGoesBackToTheSettings) {
    lmtest::StoreOutsideConsentRegion();
    lm::AboutWindow* w = Open();
    // The test itself opens just the about window, so the settings expected on top are not ones it
    // left underneath.
    H::Press(w, "Panel/Close");
    H::Settle();
    EXPECT_FALSE(h.Windows().IsOpened<lm::AboutWindow>());
    EXPECT_NE(Top<lm::SettingsWindow>(), nullptr);
}

TEST_F(About, EraseTakesTwoConfirmationsAndEachCancelGoesBack) {
    lmtest::StoreOutsideConsentRegion();
    struct Step {
        const char* press;
        // A function and not a value, since it has to look at the windows after the press has
        // settled.
        std::function<bool()> nowOnTop;
    };
    auto erase = [this] { return Top<lm::EraseDataWindow>() != nullptr; };
    // Each press goes to the window the step before put on top, so the steps cannot be reordered.
    // The first cancel returns from the erase window to the about window; the second leaves the
    // confirmation for the settings, not for the erase window.
    const Step steps[] = {
        {"Panel/RemoveData", erase},
        {"Panel/Cancel", [this] { return Top<lm::AboutWindow>() != nullptr; }},
        {"Panel/RemoveData", erase},
        {"Panel/Delete", [this] { return Top<lm::ConfirmEraseWindow>() != nullptr; }},
        {"Panel/Cancel", [this] { return Top<lm::SettingsWindow>() != nullptr; }},
    };
    Open();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        lm::BaseWindow* top = h.Windows().TopWindow();
        ASSERT_NE(top, nullptr);
        // The dimming stays while the next window opens.
        H::Press(top, s.press);
        // Read before settling, while the pressed window is still the one at hand.
        EXPECT_TRUE(top->IsShadowWaitNewWindow);
        H::Settle();
        EXPECT_TRUE(s.nowOnTop());
    }
    // The confirmation's own delete button is never pressed, so walking the chain must log no
    // erase and quit nothing.
    EXPECT_EQ(h.EventsFrom("user_data_erase"), Strings{});
    EXPECT_TRUE(app->quits.empty());
}

}  // namespace
