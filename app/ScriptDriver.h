#pragma once
// The headless script driver: one action a line, run at a fixed frame time
// of 1/60 s. The wall clock starts at the real time and then moves only with
// the frames and the `clock` action. The README's developer notes give the
// grammar and exit codes.

#include <chrono>
#include <string>
#include <vector>

namespace engine::render {
class Renderer;
}

namespace app {

struct ScriptAction {
    int line = 0;
    std::string action;
    std::vector<std::string> args;
    // frames, seconds: the frames to run; wait-until: the most frames to wait.
    long long frames = 0;
    // clock: the seconds the wall clock moves.
    double clockSeconds = 0;
};

class ScriptDriver {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // Exit codes besides the program's own (0 done, 2 bad command line).
    static constexpr int kWaitTimedOut = 3;
    static constexpr int kExpectFailed = 4;
    static constexpr int kScriptError = 5;
    static constexpr int kWriteFailed = 6;  // a screenshot or dump could not be written
    // The longest `seconds` wait, and how far all `clock` moves of a script
    // may take the wall clock either way (100 years): the clock's time points
    // hold about 292 years either side of 1970.
    static constexpr double kMaxWaitSeconds = 1e9;
    static constexpr double kMaxClockShiftSeconds = 100.0 * 365.25 * 24 * 3600;
    // The longest real wait before a frame for the file jobs in flight.
    static constexpr std::chrono::milliseconds kSettleTimeout{2000};

    explicit ScriptDriver(engine::render::Renderer* renderer) : _renderer(renderer) {}

    // Reads and checks every line; false with a message for the first bad one.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);
    // The actions the last Load or Parse accepted, in order.
    const std::vector<ScriptAction>& Actions() const { return _actions; }
    // Runs the actions; the exit code. Failures are printed to stderr.
    int Run();

private:
    int Fail(const ScriptAction& a, int code, const std::string& message);
    // An object answers the path and is active in the hierarchy.
    static bool ActiveAt(const std::string& path);
    // One frame, once the file jobs in flight have posted their results;
    // false once the program asked to quit.
    bool Frame();

    engine::render::Renderer* _renderer;
    std::string _file = "script";
    std::vector<ScriptAction> _actions;
    // File jobs that outlasted a frame's wait: later frames wait only for
    // the others.
    int _hanging = 0;
};

}  // namespace app
