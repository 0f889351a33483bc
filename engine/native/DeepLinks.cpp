/*
 * Keeps the launch link and the two events in one static state, built on first use, and judges
 * links by their text. Deliver passes a link on as it came; it does not call Refusal, so that
 * check belongs to whoever takes the link.
 */
#include "engine/native/DeepLinks.h"

#include <fmt/format.h>

#include "engine/core/Utf8.h"

namespace engine::native {
namespace {
struct State {
    std::string launchLink;
    Event<const std::string&> activated;
    Event<> raise;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

const std::string& DeepLinks::LaunchLink() { return S().launchLink; }
void DeepLinks::SetLaunchLink(std::string link) { S().launchLink = std::move(link); }

Event<const std::string&>& DeepLinks::OnDeepLinkActivated() { return S().activated; }
Event<>& DeepLinks::OnRaiseRequested() { return S().raise; }

void DeepLinks::Deliver(const std::string& link) {
    S().raise.Invoke();
    if (!link.empty()) S().activated.Invoke(link);
}

std::optional<std::string> DeepLinks::Refusal(std::string_view link, std::string_view scheme) {
    // Length is tested first, so the decoding below works on at most kMaxLinkBytes.
    if (link.size() > kMaxLinkBytes) return fmt::format("longer than {} bytes ({})", kMaxLinkBytes, link.size());
    const auto points = Utf8::CodePoints(link);
    if (!points) return std::string("not UTF-8");
    for (std::size_t i = 0; i < points->size(); ++i) {
        const char32_t c = (*points)[i];
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return fmt::format("a control character U+{:04X} at character {}", static_cast<std::uint32_t>(c), i);
    }
    // The size test must come first: substr throws when its start lies past the end. For the
    // scheme "app" a link needs at least 3 + 3 = 6 bytes.
    if (link.size() < scheme.size() + 3 || link.substr(0, scheme.size()) != scheme ||
        link.substr(scheme.size(), 3) != "://")
        return fmt::format("not a {}:// link", scheme);
    return std::nullopt;
}

void DeepLinks::Reset() {
    S().launchLink.clear();
    S().activated.Clear();
    S().raise.Clear();
}

}  // namespace engine::native
