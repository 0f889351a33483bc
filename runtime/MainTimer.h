#pragma once
// The process-wide clock of plain code: a component on the persistent object
// "MainTimer", created on first use. Each frame it raises the one-second and
// quarter-second events (scaled and real time), the per-frame tick, fires the
// keyed wall-clock alarms that fell due and counts down the keyed delays.
// Everything is static and main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "runtime/CreatingEvent.h"
#include "runtime/DateTime.h"

namespace lm {

// One alarm.
struct TimeCall {
    std::function<void()> Call;
    DateTime CallTime;  // on the device's local clock
    std::string Id;
};

// One delay, shared by reference.
struct WaitCall {
    std::function<void()> Call;
    float WaitLeft = 0.0f;  // seconds still to wait
    std::string Subject;
};

class MainTimer : public engine::Component {
    static void ReInitialize();

public:
    static inline const std::string WAITER_START_INTER = "inter_start";
    static inline const std::string WAITER_INTERNET_CHECKER = "internet_checker";
    static inline const std::string WAITER_PURCHASE = "purchase_waiter";

    // Adding a handler creates the timer; removing one does not.
    static inline CreatingEvent<> EverySecondTime{&MainTimer::ReInitialize};
    static inline CreatingEvent<> EveryRealtimeSecondTime{&MainTimer::ReInitialize};
    static inline CreatingEvent<> EveryQuoterSecondTime{&MainTimer::ReInitialize};
    static inline CreatingEvent<> EveryRealtimeQuoterSecondTime{&MainTimer::ReInitialize};
    static inline CreatingEvent<> OnTick{&MainTimer::ReInitialize};

    // Creates the timer when there is no live one.
    static bool Exists();

    // Alarms. Subscribe replaces every alarm of the key and appends the new
    // one; SubscribeNew adds only when the key is not pending.
    static void Subscribe(const std::string& key, std::function<void()> call, const DateTime& callTime);
    static bool SubscribeNew(const std::string& key, std::function<void()> call, const DateTime& callTime);
    static bool Unsubscribe(const std::string& key);
    static bool ExistSubscription(const std::string& key);

    // Delays in scaled and in real frame time; a new delay replaces a pending
    // one of the same key.
    static void WaitAndCall(const std::string& key, float seconds, std::function<void()> call);
    static void RemoveWaiter(const std::string& key);
    static void WaitRealtimeAndCall(const std::string& key, float seconds, std::function<void()> call);
    static void RemoveRealtimeWaiter(const std::string& key);

    void Update() override;
    void OnDestroy() override;

private:
    static bool IsLive();
    static bool HasAlarm(const std::string& key);
    void Step();

    static inline MainTimer* _instance = nullptr;
    // The alarm list, made together with the component.
    static inline std::optional<std::vector<TimeCall>> _subscribes;

    float _timerOneSecond = 0.0f;
    float _timerRealOneSecond = 0.0f;
    float _timerQuoterSecond = 0.0f;
    float _timerRealQuoterSecond = 0.0f;
};

}  // namespace lm
