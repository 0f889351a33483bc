// A --script file as the headless script driver reads it before anything runs.
// Then the actions that only move the wall clock are carried out on the
// engine's clock, as the run would, from a start in 2025.
//   - the whole file is taken or refused with a message naming the line;
//   - every action taken is a known one with the arguments it needs: numbers
//     that read as such, paths that can be looked up;
//   - the clock moves the script asks for leave the wall clock readable.

#include <charconv>
#include <cmath>

#include "app/ScriptDriver.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Time.h"
#include "runtime/DateTime.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool Number(const std::string& s, bool wholeOnly) {
    std::string t = s;
    if (!wholeOnly && !t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    if (wholeOnly) {
        long long v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return ec == std::errc() && p == t.data() + t.size() && v >= 0;
    }
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(v);
}

void CheckAction(const app::ScriptAction& a) {
    const std::string where = "line " + std::to_string(a.line) + " '" + a.action + "'";
    const auto n = a.args.size();
    const auto& act = a.action;
    auto path = [&](std::size_t i) {
        FUZZ_CHECK(i < n && engine::ScenePath::Problem(a.args[i]).empty(), where + ": a path that cannot be looked up");
    };
    if (act == "down" || act == "move" || act == "up") {
        FUZZ_CHECK(n == 2 && Number(a.args[0], false) && Number(a.args[1], false), where + ": not X Y");
    } else if (act == "tap" || act == "expect-active" || act == "expect-inactive") {
        FUZZ_CHECK(n == 1, where + ": not one PATH");
        path(0);
    } else if (act == "drag") {
        FUZZ_CHECK(n == 2, where + ": not two PATHs");
        path(0);
        path(1);
    } else if (act == "frames") {
        FUZZ_CHECK(n == 1 && Number(a.args[0], true) && a.frames >= 0, where + ": not a count");
    } else if (act == "seconds") {
        FUZZ_CHECK(n == 1 && Number(a.args[0], false) && a.frames >= 0, where + ": not a wait");
    } else if (act == "clock") {
        FUZZ_CHECK(n == 1 && Number(a.args[0], false) && std::isfinite(a.clockSeconds), where + ": not a number");
    } else if (act == "wait-until") {
        FUZZ_CHECK(n == 3 && (a.args[1] == "active" || a.args[1] == "inactive") && Number(a.args[2], true) &&
                       a.frames >= 0,
                   where + ": not PATH active|inactive N");
        path(0);
    } else if (act == "expect-text") {
        FUZZ_CHECK(n == 2, where + ": not PATH TEXT");
        path(0);
    } else if (act == "screenshot") {
        FUZZ_CHECK(n == 1 && a.args[0].size() >= 5 && a.args[0].ends_with(".png"), where + ": not a FILE.png");
    } else if (act == "dump") {
        FUZZ_CHECK(n == 1 && !a.args[0].empty(), where + ": no FILE");
    } else {
        FUZZ_CHECK(act == "quit" && n == 0, where + ": not an action");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lmfuzz::Setup();
    const std::string text(lmfuzz::AsText(data, size));
    app::ScriptDriver driver(nullptr);
    std::string error;
    if (!driver.Parse(text, error)) {
        FUZZ_CHECK(error.starts_with("script:") && error.find(": ", 7) != std::string::npos,
                   "a refusal that names no line: " + error);
        return 0;
    }
    int line = 0;
    for (const auto& a : driver.Actions()) {
        FUZZ_CHECK(a.line > line, "actions out of line order");
        line = a.line;
        CheckAction(a);
    }

    // The run's own clock: fixed at a start, moved by each clock action.
    engine::Clock::SetFixed(engine::Clock::TimePoint{} + std::chrono::hours(24 * 365 * 55));
    for (const auto& a : driver.Actions()) {
        if (a.action != "clock") continue;
        engine::Clock::Advance(a.clockSeconds);
        (void)lm::DateTime::UtcNow().ToString();
        (void)lm::DateTime::Now().ToString();
    }
    engine::Clock::UseSystem();
    return 0;
}
