/*
 * Keeps a queue of actions stamped with the frame that scheduled them and runs those from earlier
 * frames in the Input phase. The first Run adds the hook, and Clear leaves it in place.
 */
#include "engine/sdk/NextFrame.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::sdk {
namespace {
struct Item {
    std::int64_t frame;
    std::function<void()> action;
};
struct State {
    std::deque<Item> items;
    bool hooked = false;
};
State& S() {
    static State s;
    return s;
}

void RunDue() {
    auto& s = S();
    // An action stamped 10 waits through frame 10 and is due in 11.
    const std::int64_t now = Time::frameCount();
    // Actions scheduled while these run have a later frame and wait.
    while (!s.items.empty() && s.items.front().frame < now) {
        // The action leaves the queue before it runs, since it may itself call Run or Clear.
        auto action = std::move(s.items.front().action);
        s.items.pop_front();
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("[Sdk] completion failed: {}", e.what());
        } catch (...) {
            Log::Error("[Sdk] completion failed with an unknown exception");
        }
    }
}
}  // namespace

void NextFrame::Run(std::function<void()> action) {
    if (!action) return;
    auto& s = S();
    if (!s.hooked) {
        s.hooked = true;
        App::AddHook(FramePhase::Input, [] { RunDue(); }, [] { return S().items.empty() ? App::kNever : -App::kNever; });
    }
    s.items.push_back({Time::frameCount(), std::move(action)});
}

std::size_t NextFrame::PendingCount() { return S().items.size(); }
void NextFrame::Clear() { S().items.clear(); }

}  // namespace engine::sdk
