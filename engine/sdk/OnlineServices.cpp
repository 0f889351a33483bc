/*
 * Simulates the start of the online services through one shared Operation that callers poll.
 * InitializeAsync picks the outcome at once and lets NextFrame write it into the operation, and
 * State reads the progress back from there. Restart raises the generation, which makes completions
 * scheduled earlier do nothing.
 */
#include "engine/sdk/OnlineServices.h"

#include <cstdint>
#include <deque>
#include <utility>

#include "engine/sdk/NextFrame.h"
#include "engine/sdk/StandInLog.h"

namespace engine::sdk::services {
namespace {

struct State {
    std::uint64_t generation = 0;
    std::shared_ptr<Operation> operation;
    bool failNextStart = false;
    std::deque<OperationStatus> outcomes;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

std::shared_ptr<const Operation> OnlineServices::InitializeAsync(const std::string& environment) {
    auto& s = S();
    if (s.failNextStart) {
        s.failNextStart = false;
        StandInLog::Append(kLogFile, {{"op", "initialize"}, {"environment", environment}, {"started", false}});
        return nullptr;
    }
    // An operation that runs or has completed is shared, and the environment of the later call is
    // not used; after Cancelled or Faulted a new one starts.
    if (s.operation && s.operation->Status() != OperationStatus::Cancelled &&
        s.operation->Status() != OperationStatus::Faulted)
        return s.operation;
    StandInLog::Append(kLogFile, {{"op", "initialize"}, {"environment", environment}, {"started", true}});
    auto operation = std::shared_ptr<Operation>(new Operation());
    s.operation = operation;
    OperationStatus outcome = OperationStatus::Completed;
    if (!s.outcomes.empty()) {
        outcome = s.outcomes.front();
        s.outcomes.pop_front();
    }
    const auto generation = s.generation;
    NextFrame::Run([generation, operation, outcome] {
        if (S().generation != generation) return;
        // Running is no way to end, so a script that names it gives Completed.
        operation->_status = outcome == OperationStatus::Running ? OperationStatus::Completed : outcome;
        StandInLog::Append(kLogFile, {{"op", "initialized"}, {"status", EnumNameString(operation->_status)}});
    });
    return operation;
}

InitializationState OnlineServices::State() {
    const auto& op = S().operation;
    if (!op) return InitializationState::Uninitialized;
    switch (op->Status()) {
        case OperationStatus::Running: return InitializationState::Initializing;
        case OperationStatus::Completed: return InitializationState::Initialized;
        // A cancelled or faulted start reads as Uninitialized, and InitializeAsync may be tried
        // again.
        default: return InitializationState::Uninitialized;
    }
}

void OnlineServices::ScriptStartFailure() { S().failNextStart = true; }
void OnlineServices::ScriptOutcomes(std::vector<OperationStatus> outcomes) {
    S().outcomes.assign(outcomes.begin(), outcomes.end());
}

void Restart() {
    auto& s = S();
    // The generation outlives the reset; at zero again, an old completion could match it.
    const auto generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}

}  // namespace engine::sdk::services
