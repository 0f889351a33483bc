// The economy's state kept in the SQLite preference file: coins, lives,
// bones, the brush and its colour, and the pet's hunger read back after the
// file is opened again, with nothing but the setters' own flushes.
#include <gtest/gtest.h>

#include <chrono>

#include "EconomyTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/BonesManager.h"
#include "game/economy/BrushesManager.h"
#include "game/economy/PetManager.h"
#include "support/FrameDriver.h"
#include "support/TestEnv.h"

namespace {

using Client::CurrencyType;
using lmtest::FrameDriver;

TEST(EconomyRestart, EverySettingSurvivesReopeningTheStore) {
    lmtest::TempDir dir;
    const std::string path = dir / "prefs.db";
    FrameDriver::SetClock(engine::Clock::TimePoint(std::chrono::seconds(1710061200)));
    engine::PlayerPrefs::Open(path);
    lm::DateTime fedUntil;
    {
        lmtest::TestWallet w;
        w.wallet->AddCurrencyCount(CurrencyType::Coin, 25, false);
        ASSERT_TRUE(w.wallet->UseCurrencyCount(CurrencyType::Coin, 10));
        w.wallet->AddCurrencyCount(CurrencyType::Life, 2, true);
        Client::BonesManager::AddBone();
        Client::BonesManager::AddBone();
        Client::BonesManager::SetNextLevelWithBone(17);
        Client::BrushesManager::SetCurrentBrush(Client::Brushes::brush_5);
        Client::BrushesManager::IncreaseBrushColorIndex();
        Client::BrushesManager::IncreaseBrushColorIndex();
        Client::PetManager::UpdateNextHungryTime();
        fedUntil = Client::PetManager::NextHungryTime();
    }
    // The process "restarts": a new store over the same file, nothing saved by hand.
    engine::PlayerPrefs::Open(path);
    ASSERT_TRUE(engine::PlayerPrefs::Store().IsPersistent());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ccc", -1), 65);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lcc", -1), 2);
    EXPECT_EQ(Client::BonesManager::BonesCount(), 2);
    EXPECT_EQ(Client::BonesManager::NextLevelWithBone(), 17);
    EXPECT_EQ(Client::BrushesManager::CurrentBrush(), Client::Brushes::brush_5);
    EXPECT_EQ(Client::BrushesManager::CurrentBrushColorIndex(), 2);
    EXPECT_EQ(Client::PetManager::NextHungryTime(), fedUntil);
    EXPECT_FALSE(Client::PetManager::IsHungry());
    // And the wallet of the next run reads the balances back.
    lmtest::TestWallet next;
    EXPECT_EQ(next.wallet->GetCurrencyCount(CurrencyType::Coin, true), 65);
    EXPECT_EQ(next.wallet->GetCurrencyCount(CurrencyType::Life, false), 2);
}

}  // namespace
