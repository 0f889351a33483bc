#pragma once
// Collects the engine's log lines while it lives (and still prints them).

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace lmtest {

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(_m);
            _lines.push_back({level, std::string(line)});
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const { return Lines(engine::LogLevel::Error); }
    // The lines written at exactly this level, in order.
    std::vector<std::string> Lines(engine::LogLevel level) const {
        std::lock_guard lock(_m);
        std::vector<std::string> out;
        for (auto& l : _lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    // Lines of at least warning level that contain every given part.
    int Count(std::initializer_list<std::string_view> parts) const {
        std::lock_guard lock(_m);
        int n = 0;
        for (auto& l : _lines) {
            if (l.level < engine::LogLevel::Warning) continue;
            bool all = true;
            for (auto p : parts) all = all && l.text.find(p) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }

private:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    mutable std::mutex _m;
    std::vector<Line> _lines;
};

}  // namespace lmtest
