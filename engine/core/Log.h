#pragma once
// The logger. Lines follow the system's habit: "[Class] message".
// Debug and info lines are compiled out of release builds (NDEBUG);
// warnings and errors always stay.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // Replaces where lines go (stderr by default); an empty sink restores it.
    static void SetSink(Sink sink);

    template <typename... A>
    static void Debug([[maybe_unused]] fmt::format_string<A...> f, [[maybe_unused]] A&&... a) {
#ifndef NDEBUG
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
#endif
    }
    template <typename... A>
    static void Info([[maybe_unused]] fmt::format_string<A...> f, [[maybe_unused]] A&&... a) {
#ifndef NDEBUG
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
#endif
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
};

}  // namespace engine
