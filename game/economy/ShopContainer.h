#pragma once
// The wallet: the stored coin balance (and the dormant lives balance), each
// with the visible copy the counters show, and the observers (currency
// panels) told when a visible value changes. Every coin that enters or
// leaves the game goes through it.
//
//   if (wallet.CanUseCurrencyCount(CurrencyType::Coin, cost)) ...   // before a hint or skip
//   wallet.UseCurrencyCount(CurrencyType::Coin, cost);                // the counter follows at once
//   wallet.AddCurrencyCount(CurrencyType::Coin, 20, false);           // coins fly...
//   wallet.UpdateVisible(CurrencyType::Coin);                         // ...and land
//
// The balances are AppData::Coins ("ccc") and AppData::Lives ("lcc"); every
// change is saved and the store flushed at once. Only Coin and Life are
// kept: every other type reads 0 and changes nothing. Sums beyond the 32-bit
// range stop at its nearest end.
//
// A singleton of the game's scope, started by the container right after
// AppData: Initialize makes it the Instance, registers the stored coin count
// for analytics, and on the next frame tells the observers of every
// currency once remote configuration has its values, then follows the
// visible-changed events of both balances. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/di/Injection.h"
#include "engine/routine/Routine.h"
#include "game/economy/AObservable.h"
#include "game/economy/CurrencyType.h"

namespace Client {

class AppData;

class ShopContainer : public AObservable<CurrencyType>,
                      public engine::di::IInjectable,
                      public engine::di::IInitializable {
public:
    ShopContainer();
    ~ShopContainer() override;
    ShopContainer(const ShopContainer&) = delete;
    ShopContainer& operator=(const ShopContainer&) = delete;

    // The started wallet; nullptr before Initialize and after it is gone.
    static ShopContainer* Instance();
    // Raised when a wallet has started and become the Instance.
    static inline engine::Event<> OnStarted;

    // (type, new total) after a spend or an addition; nothing subscribes in this game.
    engine::Event<CurrencyType, std::int32_t> OnCurrencyUsed;
    engine::Event<CurrencyType, std::int32_t> OnCurrencyAdded;

    void Inject(const engine::di::Scope& scope) override;
    void Initialize() override;

    // The visible or the stored balance; 0 for a type the wallet does not keep.
    std::int32_t GetCurrencyCount(CurrencyType type, bool isVisible) const;
    // Stored balance >= count.
    bool CanUseCurrencyCount(CurrencyType type, std::int32_t count) const;
    // Spends when enough is stored (the visible copy follows at once); false
    // and nothing changed otherwise.
    bool UseCurrencyCount(CurrencyType type, std::int32_t count);
    // Adds to the stored balance; the visible copy follows only with updateVisible.
    void AddCurrencyCount(CurrencyType type, std::int32_t count, bool updateVisible);
    // Brings the visible balance up to the stored one (the observers are told).
    void UpdateVisible(CurrencyType type);

    // Expires when the wallet goes, for observers that may outlive it.
    std::weak_ptr<bool> Lifetime() const { return _alive; }

private:
    void SetPrefs(CurrencyType type, std::int32_t value, bool updateVisible);
    void OnSaveDefaultConfig();
    static engine::Routine StartRoutine(std::weak_ptr<bool> alive, ShopContainer* self);

    AppData* _appData = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    engine::Connection _defaultsConnection;
    engine::Connection _coinsConnection;
    engine::Connection _livesConnection;
};

}  // namespace Client
