#pragma once
// Links into the app ("lettermaze://..."): the one the app was started with,
// and those that reach it while it runs (a second start, a click on a shown
// notification). Links are outside input: Refusal tells why one may not enter
// the game. Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine::native {

class DeepLinks {
public:
    DeepLinks() = delete;

    // The longest link the app takes, in bytes.
    static constexpr std::size_t kMaxLinkBytes = 2048;

    // The link given at start ("" without one).
    static const std::string& LaunchLink();
    static void SetLaunchLink(std::string link);

    // A link that reached the running app.
    static Event<const std::string&>& OnDeepLinkActivated();
    // Something asked to bring the app's window to the front.
    static Event<>& OnRaiseRequested();
    // What a transport hands over: raises the window, then reports the link
    // (an empty one only raises).
    static void Deliver(const std::string& link);

    // Why a link is refused, or nothing when it may enter: longer than
    // kMaxLinkBytes, not UTF-8, holding a control character (C0, DEL, C1),
    // or not starting with scheme + "://".
    static std::optional<std::string> Refusal(std::string_view link, std::string_view scheme);

    // As a new process starts: no launch link, no handlers (tests).
    static void Reset();
};

}  // namespace engine::native
