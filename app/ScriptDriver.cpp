/*
 * Turns a script into a list of checked actions and plays them against the running engine. Parse
 * does all the checking it can without a scene, so a misspelt action or a malformed path is
 * reported before any frame runs. Run then takes the actions in order and sends pointer input,
 * steps frames through Frame, or inspects objects found by path. The first failure ends the run
 * through Fail, whose code tells a timeout, a failed expectation, a script error and a failed
 * write apart. Positions in scripts and dumps are in canvas units, converted to and from the
 * screen with one scale factor.
 */
#include "ScriptDriver.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/events/TapReach.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/render/Renderer.h"
#include "engine/task/JobsInFlight.h"

namespace app {
namespace {

// Keys in the order they are written.
using OrderedJson = nlohmann::ordered_json;

// One leading plus is removed because from_chars does not take it, so "+3600" reads as 3600. The
// whole word must be used up, which refuses "1.5x", and the finite test refuses "inf" and "nan",
// which from_chars would accept. After a false result out may still have been changed.
bool ParseFloat(const std::string& s, float& out) {
    std::string t = s;
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

// "10" passes; "1.5" fails because reading stops at the point, "+3" because from_chars takes no
// plus, and "-1" by the sign test. A number too large for long long fails through ec.
bool ParseCount(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// Splits off one word; a word in double quotes may hold spaces.
bool NextWord(const std::string& line, std::size_t& pos, std::string& word) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    // Nothing but blanks was left; word keeps its old value.
    if (pos >= line.size()) return false;
    word.clear();
    if (line[pos] == '"') {
        const std::size_t end = line.find('"', pos + 1);
        // Without a closing quote the rest of the line is the word, opening quote included.
        if (end == std::string::npos) {
            word = line.substr(pos);
            pos = line.size();
            return true;
        }
        // The quotes are dropped, and "" counts as a word that is empty. The next word may follow
        // the closing quote without a blank.
        word = line.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }
    const std::size_t end = line.find_first_of(" \t", pos);
    word = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? line.size() : end;
    return true;
}

// Skips just the one blank that ends the word before, so further blanks belong to the text: after
// the path in "Title  Hi" with two spaces, the result is " Hi" with one.
std::string Rest(const std::string& line, std::size_t pos) {
    if (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    return pos < line.size() ? line.substr(pos) : std::string();
}

// Screen pixels to one canvas unit at the current display size. Pointer positions are multiplied
// by it and dumped rectangles divided by it, so a script can use numbers read from a dump.
float CanvasScale() { return engine::CanvasScaler::ScaleFactorFor(engine::Display::Size()); }

engine::Vec2 CanvasToScreen(float x, float y) {
    const float f = CanvasScale();
    return {x * f, y * f};
}

// The rest of the line as one argument, without leading blanks.
std::string RestWord(const std::string& line, std::size_t pos) {
    // Quotes get no special treatment here: a file name with spaces needs none, and any that are
    // written become part of the name.
    const std::string rest = Rest(line, pos);
    const std::size_t b = rest.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : rest.substr(b);
}

// A file can be made at path: its folder exists and may be written, and the
// path is no folder.
bool CanWriteFile(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error_code the checks answer false for a missing path instead of throwing.
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return false;
    // A bare name such as "out.json" has no parent path and goes to the working folder.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    // Making an entry in a folder takes both write and search permission. An existing file's own
    // permissions do not matter, because WriteWhole renames over it.
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Written beside the file and renamed over it, so a reader never sees half of it.
bool WriteWhole(const std::string& path, const std::string& content) {
    // In the same folder, so the rename stays on one file system and can replace the target in one
    // step.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << content;
        // Closed before the test, since buffered data may fail to reach the disk only at this
        // point.
        out.close();
        if (!out) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    // A failed rename leaves the old file as it was and only the temporary one is removed.
    if (ec) std::remove(tmp.c_str());
    return !ec;
}

// Thousandths of a canvas unit, as doubles, so the file shows 380.469.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Writes the object and, by recursion, everything below it. Inactive objects are included with
// "active" false; "rect" and "text" appear only when the object itself has the component, so a
// button's label shows up under its child.
OrderedJson DumpObject(engine::Object& o, float scale) {
    OrderedJson j;
    j["name"] = o.Name();
    j["path"] = o.Path();
    j["active"] = o.ActiveInHierarchy();
    if (auto* rt = o.GetComponent<engine::RectTransform>()) {
        const engine::Rect r = engine::Rect::Bounds(rt->GetScreenCorners());
        j["rect"] = {Rounded(r.x / scale), Rounded(r.y / scale), Rounded(r.width / scale), Rounded(r.height / scale)};
    }
    j["clickable"] = engine::TapReach::Clickable(o);
    if (auto* t = o.GetComponent<engine::Text>()) j["text"] = t->text();
    OrderedJson children = OrderedJson::array();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        engine::Object* c = o.Child(i);
        // A destroyed object can still be in its parent's list; it is left out along with all
        // below it.
        if (!c->IsDestroyed()) children.push_back(DumpObject(*c, scale));
    }
    j["children"] = std::move(children);
    return j;
}

// Every loaded scene in load order with its object tree.
std::string DumpScenes() {
    // Brings pending layout up to date, or the rectangles could be those from before the latest
    // change.
    engine::Canvas::ForceUpdateCanvases();
    const float scale = CanvasScale();
    OrderedJson scenes = OrderedJson::array();
    for (engine::Scene* s : engine::SceneManager::All()) {
        OrderedJson objects = OrderedJson::array();
        for (engine::Object* root : s->Roots()) objects.push_back(DumpObject(*root, scale));
        scenes.push_back(OrderedJson{{"name", s->Name()}, {"objects", std::move(objects)}});
    }
    return OrderedJson{{"scenes", std::move(scenes)}}.dump(2) + "\n";
}

}  // namespace

// The path is kept first because the messages of both Parse and Fail begin with it. Binary mode
// may leave carriage returns in the text, which Parse trims.
bool ScriptDriver::Load(const std::string& path, std::string& error) {
    _file = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script '" + path + "'";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

// Replaces the earlier actions. After a bad line the result is false and _actions holds the lines
// before it, so Run should follow only a true result.
bool ScriptDriver::Parse(const std::string& text, std::string& error) {
    _actions.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    double clockShift = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        std::size_t pos = 0;
        ScriptAction a;
        a.line = number;
        // Blank and comment lines add no action but are counted, so reported numbers match the
        // file.
        if (!NextWord(line, pos, a.action) || a.action[0] == '#') continue;
        auto bad = [&](const std::string& msg) {
            error = _file + ":" + std::to_string(number) + ": " + msg;
            return false;
        };
        const std::string& act = a.action;
        std::string w;
        // Which of the arguments are paths.
        std::vector<std::size_t> paths;
        if (act == "expect-text") {
            if (!NextWord(line, pos, w)) return bad("expect-text needs PATH TEXT");
            // The text is taken as it stands, so quotes around it would be compared too. With
            // nothing after the path, the object is expected to show empty text.
            a.args = {w, Rest(line, pos)};
            paths = {0};
        } else if (act == "screenshot") {
            const std::string f = RestWord(line, pos);
            // At least one character must come before the ending, which has to be in lower case.
            if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0) return bad("screenshot needs a FILE.png");
            a.args = {f};
        } else if (act == "dump") {
            const std::string f = RestWord(line, pos);
            if (f.empty()) return bad("dump needs a FILE");
            a.args = {f};
        } else {
            while (NextWord(line, pos, w)) a.args.push_back(w);
            const std::size_t n = a.args.size();
            float f = 0;
            long long count = 0;
            if (act == "down" || act == "move" || act == "up") {
                // The count is tested first because the later conditions index args. The parsed
                // value is dropped here; Run reads the same strings again.
                if (n != 2 || !ParseFloat(a.args[0], f) || !ParseFloat(a.args[1], f))
                    return bad(act + " needs X Y in canvas units");
            } else if (act == "tap") {
                if (n != 1) return bad("tap needs one PATH");
                paths = {0};
            } else if (act == "drag") {
                if (n != 2) return bad("drag needs two PATHs");
                paths = {0, 1};
            } else if (act == "expect-active" || act == "expect-inactive") {
                if (n != 1) return bad(act + " needs one PATH");
                paths = {0};
            } else if (act == "frames") {
                if (n != 1 || !ParseCount(a.args[0], count)) return bad("frames needs a whole number N >= 0");
                a.frames = count;
            } else if (act == "seconds") {
                if (n != 1 || !ParseFloat(a.args[0], f) || f < 0 || f > kMaxWaitSeconds)
                    return bad(fmt::format("seconds needs a number S from 0 to {:.0f}", kMaxWaitSeconds));
                // Rounds up to whole frames: 0.01 gives 1 and 0.5 gives 30. The small amount taken
                // off stops a rounding error in the division from adding a frame, and 0 still
                // gives 0.
                a.frames = static_cast<long long>(std::ceil(static_cast<double>(f) / kFrameTime - 1e-6));
            } else if (act == "clock") {
                if (n != 1 || !ParseFloat(a.args[0], f)) return bad("clock needs +S (seconds)");
                // The running sum is checked after each line, so order matters. With a limit of
                // 3155760000, +2e9 twice fails at the second line, while +2e9, -2e9, +2e9 passes.
                clockShift += f;
                if (std::fabs(clockShift) > kMaxClockShiftSeconds)
                    return bad(fmt::format("clock: the clock moves add up to more than {:.0f} seconds (100 years)",
                                           kMaxClockShiftSeconds));
                a.clockSeconds = f;
            } else if (act == "wait-until") {
                if (n != 3 || (a.args[1] != "active" && a.args[1] != "inactive" && a.args[1] != "clickable") ||
                    !ParseCount(a.args[2], count))
                    return bad("wait-until needs PATH active N, PATH inactive N or PATH clickable N (N a whole "
                               "number >= 0)");
                a.frames = count;
                paths = {0};
            } else if (act == "quit") {
                if (n != 0) return bad("quit takes nothing");
            } else {
                // Refused here, as Run has no branch for an unknown action and would pass over it
                // silently. A new action needs a branch in both.
                return bad("unknown action '" + act + "'");
            }
        }
        // Checks only how the path is written; whether an object answers it is known only when the
        // action runs.
        for (std::size_t i : paths)
            if (std::string why = engine::ScenePath::Problem(a.args[i]); !why.empty()) return bad(act + ": " + why);
        _actions.push_back(std::move(a));
    }
    return true;
}

// False for a missing object as well as an inactive one, so expect-inactive and "wait-until PATH
// inactive" also succeed when nothing is at the path.
bool ScriptDriver::ActiveAt(const std::string& path) {
    engine::Object* o = engine::ScenePath::Find(path);
    return o && o->ActiveInHierarchy();
}

int ScriptDriver::Fail(const ScriptAction& a, int code, const std::string& message) {
    std::fprintf(stderr, "lettermaze: %s:%d: %s\n", _file.c_str(), a.line, message.c_str());
    return code;
}

// Waits for file jobs first so that their results are there for this frame, which keeps runs
// repeatable however fast the disk is. The wall clock then moves by the same step the frame is
// given.
bool ScriptDriver::Frame() {
    if (!engine::JobsInFlight::WaitAtMost(_hanging, kSettleTimeout)) {
        // After a timeout every job still in flight is written off, so one stuck job costs the
        // full wait once and not on each frame.
        _hanging = engine::JobsInFlight::Count();
        engine::Log::Debug("[ScriptDriver] {} file jobs still running after {} ms; frames go on without them",
                           _hanging, kSettleTimeout.count());
    }
    // Lowers the allowance as written-off jobs finish. With 2 written off and 1 left in flight it
    // drops to 1, so a job started later is waited for and does not take the free place.
    _hanging = std::min(_hanging, engine::JobsInFlight::Count());
    engine::Clock::Advance(static_cast<double>(kFrameTime));
    engine::App::RunFrame(kFrameTime);
    return !engine::App::QuitRequested();
}

// Stops at the first failing action with its code, or with the program's own exit code once a
// frame reports that quitting was asked for. The clock, dump, screenshot and expect actions run no
// frame, so they work on the state the last frame left.
int ScriptDriver::Run() {
    engine::Time::SetDriven(true);
    // The wall clock starts now and moves with the frames and `clock` only.
    engine::Clock::SetFixed(engine::Clock::UtcNow());
    using engine::PointerInput;
    // Every dump's folder can be written before anything runs.
    for (const ScriptAction& a : _actions)
        if (a.action == "dump" && !CanWriteFile(a.args[0]))
            return Fail(a, kWriteFailed, "dump: cannot write '" + a.args[0] + "'");
    // The scene is up (started, laid out) before the first action.
    if (!Frame()) return engine::App::ExitCode();
    for (const ScriptAction& a : _actions) {
        const std::string& act = a.action;
        // The object at a path, active, with a rectangle: its centre on the screen.
        auto centre = [&](const std::string& path, engine::Vec2& out, std::string& why) {
            // Looked up anew for each action, since frames in between may have destroyed or
            // replaced the object.
            engine::Object* o = engine::ScenePath::Find(path);
            if (!o) {
                why = "no object at '" + path + "'";
                return false;
            }
            if (!o->ActiveInHierarchy()) {
                why = "'" + path + "' is not active";
                return false;
            }
            // Layout may have changed since the last frame, and the centre must be where the
            // object is now.
            engine::Canvas::ForceUpdateCanvases();
            const auto c = engine::TapReach::Centre(*o);
            if (!c) {
                why = "'" + path + "' has no rectangle to tap";
                return false;
            }
            out = *c;
            return true;
        };
        bool running = true;
        if (act == "down" || act == "move" || act == "up") {
            float x = 0, y = 0;
            // The results can be ignored: Parse accepted these same strings.
            ParseFloat(a.args[0], x);
            ParseFloat(a.args[1], y);
            const engine::Vec2 p = CanvasToScreen(x, y);
            if (act == "down") PointerInput::Down(p);
            if (act == "move") PointerInput::Move(p);
            if (act == "up") PointerInput::Up(p);
            // Each pointer action gets a frame of its own, so a press and its release are not
            // handled in the same one.
            running = Frame();
        } else if (act == "tap") {
            engine::Vec2 p;
            std::string why;
            if (!centre(a.args[0], p, why)) return Fail(a, kScriptError, "tap: " + why);
            PointerInput::Tap(p);
            running = Frame();
        } else if (act == "drag") {
            engine::Vec2 from, to;
            std::string why;
            // Both ends are fixed before the press. If the target moves during the drag, the
            // pointer still goes to where it was.
            if (!centre(a.args[0], from, why) || !centre(a.args[1], to, why)) return Fail(a, kScriptError, "drag: " + why);
            constexpr int kSteps = 8;
            PointerInput::Down(from);
            running = Frame();
            // A drag takes 10 frames: the press, 8 moves and the release. From x 100 to 180 the
            // moves go to 110, 120 and so on up to 180, so the pointer is already at the target
            // when it is released.
            for (int i = 1; running && i <= kSteps; ++i) {
                PointerInput::Move(engine::Vec2::Lerp(from, to, static_cast<float>(i) / kSteps));
                running = Frame();
            }
            if (running) {
                PointerInput::Up(to);
                running = Frame();
            }
        } else if (act == "frames" || act == "seconds") {
            for (long long i = 0; running && i < a.frames; ++i) running = Frame();
        } else if (act == "clock") {
            engine::Clock::Advance(a.clockSeconds);
        } else if (act == "wait-until") {
            const long long n = a.frames;
            // "clickable" counts as wanted too, but reached does not use the value in that case.
            const bool wanted = a.args[1] != "inactive";
            const bool clickable = a.args[1] == "clickable";
            auto reached = [&] {
                if (!clickable) return ActiveAt(a.args[0]) == wanted;
                engine::Canvas::ForceUpdateCanvases();
                engine::Object* o = engine::ScenePath::Find(a.args[0]);
                return o && engine::TapReach::Clickable(*o);
            };
            long long waited = 0;
            // Tested before the first frame, so a condition that already holds costs none, and N =
            // 0 is a plain check of the present state.
            while (running && !reached() && waited < n) {
                running = Frame();
                ++waited;
            }
            // Tests once more, for what the last allowed frame brought about. If the program quit
            // while waiting, this is no timeout and the exit code below applies.
            if (running && !reached())
                return Fail(a, kWaitTimedOut,
                            "wait-until: '" + a.args[0] +
                                (clickable ? "' cannot be tapped" : wanted ? "' is not active" : "' is still active") +
                                " after " + std::to_string(n) + " frames");
        } else if (act == "expect-active" || act == "expect-inactive") {
            const bool wanted = act == "expect-active";
            if (ActiveAt(a.args[0]) != wanted) {
                // Tells an inactive object from a missing one, which ActiveAt does not.
                const char* state = !wanted ? "is active"
                                    : engine::ScenePath::Find(a.args[0]) ? "is not active"
                                                                         : "answers no object";
                return Fail(a, kExpectFailed, act + ": '" + a.args[0] + "' " + state);
            }
        } else if (act == "dump") {
            // The check before the first frame does not cover a full disk or a folder changed
            // since, so the write can still fail.
            if (!WriteWhole(a.args[0], DumpScenes()))
                return Fail(a, kWriteFailed, "dump: cannot write '" + a.args[0] + "'");
        } else if (act == "expect-text") {
            // The object need not be active. A missing object or missing text is a script error,
            // while a different text is a failed expectation.
            engine::Object* o = engine::ScenePath::Find(a.args[0]);
            if (!o) return Fail(a, kScriptError, "expect-text: no object at '" + a.args[0] + "'");
            auto* t = o->GetComponent<engine::Text>();
            // The object's own text goes first, then one below it, so a path to a button can stand
            // for its label.
            if (!t) t = o->GetComponentInChildren<engine::Text>();
            if (!t) return Fail(a, kScriptError, "expect-text: '" + a.args[0] + "' has no text");
            if (t->text() != a.args[1])
                return Fail(a, kExpectFailed,
                            "expect-text: '" + a.args[0] + "' shows \"" + t->text() + "\", not \"" + a.args[1] + "\"");
        } else if (act == "screenshot") {
            // A driver without a renderer reports this as a failed write.
            if (!_renderer || !_renderer->Screenshot(a.args[0]))
                return Fail(a, kWriteFailed, "screenshot: cannot write '" + a.args[0] + "'");
        } else if (act == "quit") {
            // Ends with 0 whatever exit code the program holds, and the remaining lines are not
            // run.
            return 0;
        }
        // The branches that run frames only clear the flag; the run ends here for all of them.
        if (!running) return engine::App::ExitCode();
    }
    return 0;
}

}  // namespace app
