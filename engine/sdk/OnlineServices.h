#pragma once
// Desktop stand-in for the engine's online-services start, which the store's
// purchasing service expects to have run: one initialisation per process with
// an environment name. What it would do is written to logs/services.jsonl.
// The operation ends on the next frame, never inside the call. Tests script a
// start that fails and the outcomes of the operation. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/NamedEnum.h"

namespace engine::sdk::services {

inline constexpr std::string_view kLogFile = "services.jsonl";

enum class InitializationState { Uninitialized, Initializing, Initialized };
enum class OperationStatus { Running, Completed, Cancelled, Faulted };

// One initialisation under way or ended.
class Operation {
public:
    OperationStatus Status() const { return _status; }
    bool IsDone() const { return _status != OperationStatus::Running; }

private:
    friend class OnlineServices;
    OperationStatus _status = OperationStatus::Running;
};

class OnlineServices {
public:
    OnlineServices() = delete;

    // Starts the initialisation; null (with a log record) when the start
    // itself fails. A start while one is under way or done returns that one.
    static std::shared_ptr<const Operation> InitializeAsync(const std::string& environment);
    static InitializationState State();

    // The next start fails at once.
    static void ScriptStartFailure();
    // How the next operations end (Completed when none is scripted).
    static void ScriptOutcomes(std::vector<OperationStatus> outcomes);
};

// Drops every in-memory state and pending completion, as a new process would start.
void Restart();

}  // namespace engine::sdk::services

LM_ENUM_NAMES(engine::sdk::services::OperationStatus, Running, Completed, Cancelled, Faulted)
