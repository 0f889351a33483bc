#include "ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Display.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/events/PointerInput.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

bool ParseFloat(const std::string& s, float& out) {
    std::string t = s;
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

bool ParseCount(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// Splits off one word; a word in double quotes may hold spaces.
bool NextWord(const std::string& line, std::size_t& pos, std::string& word) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size()) return false;
    word.clear();
    if (line[pos] == '"') {
        const std::size_t end = line.find('"', pos + 1);
        if (end == std::string::npos) {
            word = line.substr(pos);
            pos = line.size();
            return true;
        }
        word = line.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }
    const std::size_t end = line.find_first_of(" \t", pos);
    word = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? line.size() : end;
    return true;
}

std::string Rest(const std::string& line, std::size_t pos) {
    if (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    return pos < line.size() ? line.substr(pos) : std::string();
}

engine::Vec2 CanvasToScreen(float x, float y) {
    const float f = engine::CanvasScaler::ScaleFactorFor(engine::Display::Size());
    return {x * f, y * f};
}

}  // namespace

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

bool ScriptDriver::Parse(const std::string& text, std::string& error) {
    _actions.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        std::size_t pos = 0;
        ScriptAction a;
        a.line = number;
        if (!NextWord(line, pos, a.action) || a.action[0] == '#') continue;
        auto bad = [&](const std::string& msg) {
            error = _file + ":" + std::to_string(number) + ": " + msg;
            return false;
        };
        const std::string& act = a.action;
        std::string w;
        if (act == "expect-text") {
            if (!NextWord(line, pos, w)) return bad("expect-text needs PATH TEXT");
            a.args = {w, Rest(line, pos)};
        } else if (act == "screenshot") {
            const std::string file = Rest(line, pos);
            std::size_t b = file.find_first_not_of(" \t");
            const std::string f = b == std::string::npos ? std::string() : file.substr(b);
            if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0) return bad("screenshot needs a FILE.png");
            a.args = {f};
        } else {
            while (NextWord(line, pos, w)) a.args.push_back(w);
            const std::size_t n = a.args.size();
            float f = 0;
            long long count = 0;
            if (act == "down" || act == "move" || act == "up") {
                if (n != 2 || !ParseFloat(a.args[0], f) || !ParseFloat(a.args[1], f))
                    return bad(act + " needs X Y in canvas units");
            } else if (act == "tap") {
                if (n != 1) return bad("tap needs one PATH");
            } else if (act == "drag") {
                if (n != 2) return bad("drag needs two PATHs");
            } else if (act == "frames") {
                if (n != 1 || !ParseCount(a.args[0], count)) return bad("frames needs a whole number N >= 0");
            } else if (act == "seconds") {
                if (n != 1 || !ParseFloat(a.args[0], f) || f < 0) return bad("seconds needs a number S >= 0");
            } else if (act == "clock") {
                if (n != 1 || !ParseFloat(a.args[0], f)) return bad("clock needs +S (seconds)");
            } else if (act == "wait-until") {
                if (n != 3 || a.args[1] != "active" || !ParseCount(a.args[2], count))
                    return bad("wait-until needs PATH active N");
            } else if (act == "quit") {
                if (n != 0) return bad("quit takes nothing");
            } else {
                return bad("unknown action '" + act + "'");
            }
        }
        _actions.push_back(std::move(a));
    }
    return true;
}

int ScriptDriver::Fail(const ScriptAction& a, int code, const std::string& message) {
    std::fprintf(stderr, "lettermaze: %s:%d: %s\n", _file.c_str(), a.line, message.c_str());
    return code;
}

bool ScriptDriver::Frame() {
    engine::Clock::Advance(static_cast<double>(kFrameTime));
    engine::App::RunFrame(kFrameTime);
    return !engine::App::QuitRequested();
}

int ScriptDriver::Run() {
    engine::Time::SetDriven(true);
    // The wall clock starts now and moves with the frames and `clock` only.
    engine::Clock::SetFixed(engine::Clock::UtcNow());
    using engine::PointerInput;
    // The scene is up (started, laid out) before the first action.
    if (!Frame()) return engine::App::ExitCode();
    for (const ScriptAction& a : _actions) {
        const std::string& act = a.action;
        // The object at a path, active, with a rectangle: its centre on the screen.
        auto centre = [&](const std::string& path, engine::Vec2& out, std::string& why) {
            engine::Object* o = engine::SceneManager::FindObject(path);
            if (!o) {
                why = "no object at '" + path + "'";
                return false;
            }
            if (!o->ActiveInHierarchy()) {
                why = "'" + path + "' is not active";
                return false;
            }
            auto* rt = o->GetComponent<engine::RectTransform>();
            if (!rt) {
                why = "'" + path + "' has no rectangle to tap";
                return false;
            }
            engine::Canvas::ForceUpdateCanvases();
            out = rt->ScreenCenter();
            return true;
        };
        bool running = true;
        if (act == "down" || act == "move" || act == "up") {
            float x = 0, y = 0;
            ParseFloat(a.args[0], x);
            ParseFloat(a.args[1], y);
            const engine::Vec2 p = CanvasToScreen(x, y);
            if (act == "down") PointerInput::Down(p);
            if (act == "move") PointerInput::Move(p);
            if (act == "up") PointerInput::Up(p);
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
            if (!centre(a.args[0], from, why) || !centre(a.args[1], to, why)) return Fail(a, kScriptError, "drag: " + why);
            constexpr int kSteps = 8;
            PointerInput::Down(from);
            running = Frame();
            for (int i = 1; running && i <= kSteps; ++i) {
                PointerInput::Move(engine::Vec2::Lerp(from, to, static_cast<float>(i) / kSteps));
                running = Frame();
            }
            if (running) {
                PointerInput::Up(to);
                running = Frame();
            }
        } else if (act == "frames" || act == "seconds") {
            long long n = 0;
            if (act == "frames") {
                ParseCount(a.args[0], n);
            } else {
                float s = 0;
                ParseFloat(a.args[0], s);
                n = static_cast<long long>(std::ceil(static_cast<double>(s) / kFrameTime - 1e-6));
            }
            for (long long i = 0; running && i < n; ++i) running = Frame();
        } else if (act == "clock") {
            float s = 0;
            ParseFloat(a.args[0], s);
            engine::Clock::Advance(static_cast<double>(s));
        } else if (act == "wait-until") {
            long long n = 0;
            ParseCount(a.args[2], n);
            auto active = [&] {
                engine::Object* o = engine::SceneManager::FindObject(a.args[0]);
                return o && o->ActiveInHierarchy();
            };
            long long waited = 0;
            while (running && !active() && waited < n) {
                running = Frame();
                ++waited;
            }
            if (running && !active())
                return Fail(a, kWaitTimedOut,
                            "wait-until: '" + a.args[0] + "' is not active after " + std::to_string(n) + " frames");
        } else if (act == "expect-text") {
            engine::Object* o = engine::SceneManager::FindObject(a.args[0]);
            if (!o) return Fail(a, kScriptError, "expect-text: no object at '" + a.args[0] + "'");
            auto* t = o->GetComponent<engine::Text>();
            if (!t) t = o->GetComponentInChildren<engine::Text>();
            if (!t) return Fail(a, kScriptError, "expect-text: '" + a.args[0] + "' has no text");
            if (t->text() != a.args[1])
                return Fail(a, kExpectFailed,
                            "expect-text: '" + a.args[0] + "' shows \"" + t->text() + "\", not \"" + a.args[1] + "\"");
        } else if (act == "screenshot") {
            if (!_renderer || !_renderer->Screenshot(a.args[0]))
                return Fail(a, kScreenshotFailed, "screenshot: cannot write '" + a.args[0] + "'");
        } else if (act == "quit") {
            return 0;
        }
        if (!running) return engine::App::ExitCode();
    }
    return 0;
}

}  // namespace app
