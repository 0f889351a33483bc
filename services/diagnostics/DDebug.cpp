/*
 * Filters log lines by level, shortens the URLs in them and passes them to the engine's log. The
 * Log functions compare LogLevelType first and then go through Write, where the URLs are cut.
 * Splitting a long message is a separate path: SendLogWithSplitLongMessage gives the pieces to the
 * caller's sender and does not look at LogLevelType.
 */
#include "services/diagnostics/DDebug.h"

#include <cctype>

#include "engine/core/Utf8.h"
#include "engine/di/TypeName.h"

namespace lm {
namespace {

bool IsSchemeChar(char c) {
    // The cast matters for UTF-8 bytes: a negative char passed to isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}
bool EndsUrl(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '<' || c == '>' ||
           c == '`';
}

// The text with every "scheme://..." cut to its scheme and host; "/..." marks
// what was left out (user, port, path, query).
std::string ShowUrlsByHost(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Only the first character of a run of scheme characters can start a scheme, so a long
        // word is scanned at most once, not again from each letter.
        const bool starts = std::isalpha(static_cast<unsigned char>(text[i])) && (i == 0 || !IsSchemeChar(text[i - 1]));
        std::size_t s = i;
        if (starts)
            while (s < text.size() && IsSchemeChar(text[s])) ++s;
        // s is at most text.size(), so substr cannot throw; near the end it just returns fewer
        // than three characters.
        if (!starts || text.substr(s, 3) != "://") {
            out += text[i++];
            continue;
        }
        std::size_t end = s + 3;
        while (end < text.size() && !EndsUrl(text[end])) ++end;
        const std::string_view rest = text.substr(s + 3, end - s - 3);
        std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        // The last '@' ends the user part, so "u@host:80/p" leaves "host:80" here and "host" after
        // the port is cut.
        if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
        // A bracketed IPv6 host contains colons itself, so it is cut after the bracket: "[::1]:80"
        // becomes "[::1]".
        if (host.starts_with('[')) {
            if (auto close = host.find(']'); close != std::string_view::npos) host = host.substr(0, close + 1);
        } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
            host = host.substr(0, colon);
        }
        out.append(text.substr(i, s + 3 - i));
        out.append(host);
        // A host shorter than the rest means something was left out; a bare host gets no mark.
        if (host.size() < rest.size()) out += "/...";
        i = end;
    }
    return out;
}

}  // namespace

void DDebug::Write(engine::LogLevel level, std::string_view line) { engine::Log::Write(level, ShowUrlsByHost(line)); }

void DDebug::Log(const FormatArg& message) {
    if (LogLevelType == LogLevel::Debug) Write(engine::LogLevel::Debug, message.Text());
}

void DDebug::LogWarning(const FormatArg& message) {
    if (LogLevelType == LogLevel::Debug || LogLevelType == LogLevel::Warning)
        Write(engine::LogLevel::Warning, message.Text());
}

void DDebug::LogError(const FormatArg& message) {
    if (LogLevelType != LogLevel::None) Write(engine::LogLevel::Error, message.Text());
}

void DDebug::LogException(const std::exception& exception) {
    // typeid on a reference to a polymorphic type gives the thrown object's own type, not
    // std::exception.
    if (LogLevelType != LogLevel::None)
        Write(engine::LogLevel::Error, engine::di::DemangledName(typeid(exception)) + ": " + exception.what());
}

std::vector<std::string> DDebug::GetSplitLongLog(const FormatArg& message) {
    std::string text = message.Text();
    if (message.kind() != FormatArg::Kind::Text) return {std::move(text)};
    std::vector<std::string> pieces;
    // begin and at are byte offsets while count is in characters, so a cut falls between
    // characters and not inside a multi-byte one.
    std::size_t begin = 0, count = 0, at = 0;
    while (at < text.size()) {
        // Tested before the next character is read, so exactly 50000 characters stay one piece and
        // 50001 give pieces of 50000 and 1.
        if (count == LOG_SIZE) {
            pieces.push_back(text.substr(begin, at - begin));
            begin = at;
            count = 0;
        }
        at += engine::Utf8::DecodeAt(text, at).length;
        ++count;
    }
    // Outside the loop, so an empty text still gives one piece and callers can rely on pieces[0].
    pieces.push_back(text.substr(begin));
    return pieces;
}

void DDebug::SendLogWithSplitLongMessage(const LogSender& logSender, const FormatArg& message) {
    if (!logSender) return;
    const std::vector<std::string> pieces = GetSplitLongLog(message);
    if (pieces.size() == 1) {
        logSender(Tag + pieces[0]);
        return;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) logSender(FormatText("{0} {1}/{2} {3}", Tag, i + 1, pieces.size(), pieces[i]));
}

}  // namespace lm
