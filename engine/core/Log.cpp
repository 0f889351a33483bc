/*
 * Drops lines below the minimum level and hands the rest, under one mutex, to the installed sink
 * or else to stderr.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::atomic<LogLevel> g_min{LogLevel::Debug};
std::mutex g_mutex;
Log::Sink& SinkRef() {
    static Log::Sink sink;
    return sink;
}
const char* LevelTag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (level < g_min.load()) return;
    // Held while the sink runs, so SetSink cannot replace it mid-call. The mutex is not recursive:
    // a sink must not log or call SetSink.
    std::lock_guard lock(g_mutex);
    if (auto& sink = SinkRef()) {
        sink(level, message);
        return;
    }
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "%s %.*s\n", LevelTag(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinLevel(LogLevel level) { g_min.store(level); }
LogLevel Log::MinLevel() { return g_min.load(); }
void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    SinkRef() = std::move(sink);
}

}  // namespace engine
