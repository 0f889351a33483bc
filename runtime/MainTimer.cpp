#include "runtime/MainTimer.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "runtime/extensions/IEnumerableExtensions.h"

namespace lm {
namespace {
// Delays by key, in the order they were added; keys compare by text.
using WaitMap = std::vector<std::shared_ptr<WaitCall>>;

WaitMap& WaitCalls() {
    static WaitMap calls;
    return calls;
}
WaitMap& WaitRealtimeCalls() {
    static WaitMap calls;
    return calls;
}

WaitMap::iterator FindWait(WaitMap& map, const std::string& key) {
    return std::find_if(map.begin(), map.end(), [&](const auto& w) { return w->Subject == key; });
}

bool RemoveWait(WaitMap& map, const std::string& key) {
    auto it = FindWait(map, key);
    if (it == map.end()) return false;
    map.erase(it);
    return true;
}

void AddWait(WaitMap& map, const std::string& key, float seconds, std::function<void()> call) {
    RemoveWait(map, key);
    map.push_back(std::make_shared<WaitCall>(WaitCall{std::move(call), seconds, key}));
}

// Counts the delays down. Keys are copied first: an entry removed by a
// callback is skipped, one added by a callback waits for the next frame.
void RunWaits(WaitMap& map, float delta) {
    if (map.empty()) return;
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& w : map) keys.push_back(w->Subject);
    for (const auto& key : keys) {
        auto it = FindWait(map, key);
        if (it == map.end()) continue;
        std::shared_ptr<WaitCall> entry = *it;
        entry->WaitLeft -= delta;
        if (entry->WaitLeft <= 0.0f) {
            RemoveWait(map, entry->Subject);
            if (entry->Call) entry->Call();
        }
    }
}
}  // namespace

bool MainTimer::IsLive() { return _instance && !_instance->IsDestroyed(); }

bool MainTimer::HasAlarm(const std::string& key) {
    return _subscribes && IEnumerableExtensions::AnyFor(&*_subscribes, [&](const TimeCall& t) { return t.Id == key; });
}

void MainTimer::ReInitialize() {
    if (IsLive()) return;
    auto* obj = engine::Object::Create("MainTimer");
    _instance = obj->AddComponent<MainTimer>();
    obj->DontDestroyOnLoad();
    _instance->_timerOneSecond = 1.0f;
    _subscribes.emplace();
}

bool MainTimer::Exists() {
    ReInitialize();
    return true;
}

void MainTimer::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MainTimer::Subscribe(const std::string& key, std::function<void()> call, const DateTime& callTime) {
    ReInitialize();
    if (HasAlarm(key)) Unsubscribe(key);
    _subscribes->push_back(TimeCall{std::move(call), callTime, key});
}

bool MainTimer::SubscribeNew(const std::string& key, std::function<void()> call, const DateTime& callTime) {
    ReInitialize();
    if (HasAlarm(key)) return false;
    Subscribe(key, std::move(call), callTime);
    return true;
}

bool MainTimer::Unsubscribe(const std::string& key) {
    if (!_subscribes) return false;
    return std::erase_if(*_subscribes, [&](const TimeCall& t) { return t.Id == key; }) > 0;
}

bool MainTimer::ExistSubscription(const std::string& key) { return HasAlarm(key); }

void MainTimer::WaitAndCall(const std::string& key, float seconds, std::function<void()> call) {
    ReInitialize();
    AddWait(WaitCalls(), key, seconds, std::move(call));
}

void MainTimer::RemoveWaiter(const std::string& key) { RemoveWait(WaitCalls(), key); }

void MainTimer::WaitRealtimeAndCall(const std::string& key, float seconds, std::function<void()> call) {
    ReInitialize();
    AddWait(WaitRealtimeCalls(), key, seconds, std::move(call));
}

void MainTimer::RemoveRealtimeWaiter(const std::string& key) { RemoveWait(WaitRealtimeCalls(), key); }

void MainTimer::Update() {
    // Entries leave their lists and accumulators advance before a callback
    // runs, so a failing callback ends this frame's step without being
    // repeated; the rest of the step's work happens on the next frame.
    try {
        Step();
    } catch (const std::exception& e) {
        engine::Log::Error("[Timer] a timer callback failed: {}", e.what());
    } catch (...) {
        engine::Log::Error("[Timer] a timer callback failed with an unknown exception");
    }
}

void MainTimer::Step() {
    const float ds = engine::Time::deltaTime();
    const float dr = engine::Time::unscaledDeltaTime();
    const DateTime now = DateTime::Now();

    _timerOneSecond -= ds;
    while (_timerOneSecond < 0.0f) {
        _timerOneSecond += 1.0f;
        EverySecondTime.Invoke();
    }
    _timerRealOneSecond -= dr;
    while (_timerRealOneSecond < 0.0f) {
        _timerRealOneSecond += 1.0f;
        EveryRealtimeSecondTime.Invoke();
    }
    _timerQuoterSecond -= ds;
    while (_timerQuoterSecond < 0.0f) {
        _timerQuoterSecond += 0.25f;
        EveryQuoterSecondTime.Invoke();
    }
    _timerRealQuoterSecond -= dr;
    while (_timerRealQuoterSecond < 0.0f) {
        _timerRealQuoterSecond += 0.25f;
        EveryRealtimeQuoterSecondTime.Invoke();
    }
    OnTick.Invoke();

    // The alarm that moves into slot i after a removal waits for the next
    // frame; one appended during the walk is looked at in this walk.
    for (std::size_t i = 0; _subscribes && i < _subscribes->size(); ++i) {
        const TimeCall& alarm = (*_subscribes)[i];
        if (alarm.CallTime < now) {
            std::function<void()> call = alarm.Call;
            const std::string id = alarm.Id;
            Unsubscribe(id);
            if (call) call();
        }
    }

    RunWaits(WaitCalls(), ds);
    RunWaits(WaitRealtimeCalls(), dr);
}

}  // namespace lm
