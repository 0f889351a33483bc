#pragma once
// The game's levelled debug logger. Code logs through the DDEBUG_* macros:
// in builds that define RT_DEV (the CMake option LM_RT_DEV, on in the test
// build) they call the operations below; in other builds they vanish with
// their arguments, which are then never evaluated.
//
//   DDEBUG_LOG("GiftMenuButton : OnClick");
//   DDEBUG_LOG_FORMAT("SettingsWindow : ShowButtonRestore : isShow == {0}", isShow);
//
// Lines go to the engine's log at the matching level when LogLevelType lets
// them through (it starts at None: nothing). A URL in a line shows only its
// scheme and host; pass phrases, keys and tokens are never handed to it.
// Main thread only.

#include <fmt/format.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/ProductName.h"
#include "runtime/extensions/TextFormat.h"

namespace lm {

class DDebug {
public:
    DDebug() = delete;

    enum class LogLevel { Debug = 0, Warning = 1, Error = 2, None = 3 };

    static inline LogLevel LogLevelType = LogLevel::None;
    // "[" + the product name + "] ".
    static inline const std::string Tag = fmt::format("[{}] ", engine::kProductName);
    // The longest piece of a split message.
    static constexpr std::size_t LOG_SIZE = 50000;

    // Written at Debug.
    static void Log(const FormatArg& message);
    template <typename... A>
    static void LogFormat(std::string_view format, const A&... args) {
        if (LogLevelType == LogLevel::Debug) Write(engine::LogLevel::Debug, FormatText(format, args...));
    }
    // Written at Debug and Warning.
    static void LogWarning(const FormatArg& message);
    // Written at every level but None.
    static void LogError(const FormatArg& message);
    static void LogException(const std::exception& exception);
    // The format is prefixed with Tag.
    template <typename... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        if (LogLevelType != LogLevel::None)
            Write(engine::LogLevel::Error, FormatText(Tag + std::string(format), args...));
    }

    // The pieces of a message: its text form in runs of at most LOG_SIZE
    // characters (code points), the last one shorter; one piece for a message
    // that is not text, and one empty piece for an empty one.
    static std::vector<std::string> GetSplitLongLog(const FormatArg& message);

    using LogSender = std::function<void(const std::string&)>;
    // One piece: Tag and the text. Several: "{0} {1}/{2} {3}" with Tag, the
    // piece's number from 1, the count and the piece. No sender: nothing.
    static void SendLogWithSplitLongMessage(const LogSender& logSender, const FormatArg& message);

private:
    static void Write(engine::LogLevel level, std::string_view line);
};

}  // namespace lm

LM_ENUM_NAMES(lm::DDebug::LogLevel, Debug, Warning, Error, None)

#ifdef RT_DEV
#define DDEBUG_LOG(...) ::lm::DDebug::Log(__VA_ARGS__)
#define DDEBUG_LOG_FORMAT(...) ::lm::DDebug::LogFormat(__VA_ARGS__)
#define DDEBUG_LOG_WARNING(...) ::lm::DDebug::LogWarning(__VA_ARGS__)
#define DDEBUG_LOG_ERROR(...) ::lm::DDebug::LogError(__VA_ARGS__)
#define DDEBUG_LOG_EXCEPTION(...) ::lm::DDebug::LogException(__VA_ARGS__)
#define DDEBUG_LOG_ERROR_FORMAT(...) ::lm::DDebug::LogErrorFormat(__VA_ARGS__)
#else
// Still compiled, never run: the arguments are checked but not evaluated.
#define DDEBUG_LOG(...) ((void)sizeof([&] { ::lm::DDebug::Log(__VA_ARGS__); }))
#define DDEBUG_LOG_FORMAT(...) ((void)sizeof([&] { ::lm::DDebug::LogFormat(__VA_ARGS__); }))
#define DDEBUG_LOG_WARNING(...) ((void)sizeof([&] { ::lm::DDebug::LogWarning(__VA_ARGS__); }))
#define DDEBUG_LOG_ERROR(...) ((void)sizeof([&] { ::lm::DDebug::LogError(__VA_ARGS__); }))
#define DDEBUG_LOG_EXCEPTION(...) ((void)sizeof([&] { ::lm::DDebug::LogException(__VA_ARGS__); }))
#define DDEBUG_LOG_ERROR_FORMAT(...) ((void)sizeof([&] { ::lm::DDebug::LogErrorFormat(__VA_ARGS__); }))
#endif
