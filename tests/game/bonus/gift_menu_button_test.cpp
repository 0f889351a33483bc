// The main menu's bonus-gift button: its countdown text and clock arrow (in
// the last hour at -90 degrees, else a quarter step a second), the idle look
// while a gift can be taken, hidden while the remote switch is off, its tap,
// and a countdown that lives on the button's own object.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/templates/TemplateRegistry.h"
#include "game/GameTemplates.h"
#include "game/bonus/GiftMenuButton.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "runtime/CoroutineManager.h"
#include "support/FrameDriver.h"

namespace {

using Client::GiftMenuButton;
using Client::Scripts::RewardsAfterShopLogic;
using lm::DateTime;
using lmtest::FrameDriver;

// 2025-06-15 19:00:00 UTC: midnight is 5 hours away.
constexpr std::time_t kSevenPm = 1'750'014'000;

class GiftButton : public ::testing::Test {
protected:
    void Start(lmtest::FakeRemoteConfigService::Values remote = {}) {
        wallet = std::make_unique<lmtest::TestWallet>(std::move(remote));
        FrameDriver::SetClock(std::chrono::system_clock::from_time_t(kSevenPm));
        Client::GameTemplates::Register();
        button = engine::templates::TemplateRegistry::Instantiate<GiftMenuButton>(GiftMenuButton::kTemplateName);
        ASSERT_NE(button, nullptr);
    }
    // The day's gifts left and when the last was taken, minutes ago.
    static void Watched(int left, double minutesAgo) {
        RewardsAfterShopLogic::SetLastWatchedTime(DateTime::Now().AddMinutes(-minutesAgo));
        RewardsAfterShopLogic::SetCountRewardsForToday(left);
    }
    std::string Timer() const { return button->Timer()->text(); }
    float Arrow() const { return button->Arrow()->localEulerAngles().z; }

    std::unique_ptr<lmtest::TestWallet> wallet;
    GiftMenuButton* button = nullptr;
};

TEST_F(GiftButton, InTheLastHourMinutesAndSecondsWithTheArrowDown) {
    Start();
    Watched(2, 15);
    button->UpdateView();
    EXPECT_EQ(Timer(), "45m 00s");
    EXPECT_FLOAT_EQ(Arrow(), -90.0f);
    EXPECT_TRUE(button->TimerObject()->ActiveInHierarchy());
    FrameDriver::AdvanceClock(1);
    FrameDriver::RunFor(1.0);
    EXPECT_EQ(Timer(), "44m 59s");
    EXPECT_FLOAT_EQ(Arrow(), -90.0f);
}

TEST_F(GiftButton, HoursAndMinutesWithTheArrowTurningAQuarterASecond) {
    Start();
    Watched(0, 10);  // the day's last: the next at midnight
    button->UpdateView();
    EXPECT_EQ(Timer(), "05h 00m");
    std::vector<float> angles{Arrow()};
    for (int second = 0; second < 4; ++second) {
        FrameDriver::RunFor(1.0);
        angles.push_back(Arrow());
    }
    EXPECT_EQ(angles, (std::vector<float>{-90.0f, -180.0f, 90.0f, 0.0f, -90.0f}));
    button->UpdateView();
    EXPECT_FLOAT_EQ(Arrow(), -90.0f) << "a refresh starts the turn again";
}

TEST_F(GiftButton, AGiftToTakeShowsTheIdleLookAndACountdownEndsIntoIt) {
    Start();
    Watched(2, 59.99);
    button->UpdateView();
    EXPECT_TRUE(button->IsTimerWorked());
    FrameDriver::AdvanceClock(2);
    FrameDriver::RunFor(1.0);
    EXPECT_FALSE(button->IsTimerWorked()) << "less than a second left";
    EXPECT_FALSE(button->TimerObject()->ActiveInHierarchy());
    button->UpdateView();
    EXPECT_FALSE(button->TimerObject()->ActiveInHierarchy());
    FrameDriver::RunFor(4.45);  // the idle loop's wait, then the gift grows
    EXPECT_GT(button->Gift()->localScale().x, 1.02f);
}

TEST_F(GiftButton, HiddenWhileTheBonusGiftIsSwitchedOff) {
    Start({{"bonus_gift_enabled", "0"}});
    Watched(2, 15);
    button->UpdateView();
    EXPECT_FALSE(button->GetObject().ActiveSelf());
}

TEST_F(GiftButton, ATapRaisesItsEventAndTheCountdownEndsWithTheButton) {
    Start();
    int taps = 0;
    engine::Connection c = button->OnClickEvent.Connect([&] { ++taps; });
    button->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(taps, 1);

    Watched(2, 15);
    const std::size_t shared = lm::CoroutineManager::Instance()->RunningCount();
    button->UpdateView();
    EXPECT_EQ(lm::CoroutineManager::Instance()->RunningCount(), shared) << "not on the shared host";
    ASSERT_NE(button->GetComponent<engine::RoutineHost>(), nullptr);
    EXPECT_EQ(button->GetComponent<engine::RoutineHost>()->RunningCount(), 1u);
    engine::Object::Destroy(&button->GetObject());
    FrameDriver::RunFor(2.0);  // nothing runs on the destroyed button
}

TEST(GiftTime, TheTextsOfTheSpanToTheNextGift) {
    struct Row {
        double seconds;
        const char* text;
    };
    const Row rows[] = {{45 * 60, "45m 00s"}, {59 * 60 + 59, "59m 59s"}, {3600, "01h 00m"},
                        {5 * 3600 + 7 * 60 + 30, "05h 07m"}, {23 * 3600 + 59 * 60, "23h 59m"}, {5, "00m 05s"}};
    for (const Row& r : rows)
        EXPECT_EQ(GiftMenuButton::TimeText(lm::TimeSpan::FromSeconds(r.seconds)), r.text) << r.seconds;
}

}  // namespace
