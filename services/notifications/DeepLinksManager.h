#pragma once
// Turns the app's links into calls of the game: the link that started the
// app and every link the engine reports later are read as
//   scheme "://" type "?" key "=" value ("&" key "=" value ...)
// and handed to OnReceiveDynamicLinkHandle as (type, query). Links are
// outside input: one longer than 2,048 bytes, not UTF-8, with a control
// character or not starting with "lettermaze://" is dropped with a log line
// before it is read. Then an empty link, one without "?" and one whose query
// names a key twice are dropped silently. Nothing is percent-decoded.
// A lazily made singleton. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace lm {

class DeepLinksManager {
public:
    using Query = std::map<std::string, std::string>;
    // The handler's form: (type, query).
    using OnReceiveDynamicLinkDelegate = engine::Event<const std::string&, const Query&>;

    // The only scheme whose links enter the game.
    static constexpr std::string_view AcceptedScheme = "lettermaze";

    struct Link {
        std::string type;
        Query query;
        bool operator==(const Link&) const = default;
    };

    // Made on first use: listens to the engine's link event from then on.
    static DeepLinksManager& Instance();

    // The link the app was started with, when there is one.
    void CheckStartApplication();
    void OnReceiveDynamicLink(const std::string& link);
    // The same as OnReceiveDynamicLink.
    void SimulateLink(const std::string& link);

    // What the handler would get for a link, or nothing when it is dropped.
    static std::optional<Link> ReadLink(std::string_view link);

    OnReceiveDynamicLinkDelegate OnReceiveDynamicLinkHandle;

    // Drops the singleton, as a new process starts (tests).
    static void ResetInstance();

private:
    DeepLinksManager();
    engine::Connection _engineLinks;
};

}  // namespace lm
