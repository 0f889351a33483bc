/*
 * Reads links into a type and a query and passes them to the game's handler. The engine's event,
 * the launch link and SimulateLink all meet in OnReceiveDynamicLink, which lets ReadLink decide
 * whether a link counts. Links are not queued, so the handler has to be connected before
 * CheckStartApplication is called.
 */
#include "services/notifications/DeepLinksManager.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/native/DeepLinks.h"
#include "services/notifications/NotificationsManager.h"

namespace lm {
namespace {
std::unique_ptr<DeepLinksManager>& Slot() {
    static std::unique_ptr<DeepLinksManager> instance;
    return instance;
}

// Empty pieces are kept: "a&&b" gives "a", "" and "b", and an empty text gives one empty piece.
// The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto i = text.find(at);
        parts.push_back(text.substr(0, i));
        if (i == std::string_view::npos) return parts;
        text.remove_prefix(i + 1);
    }
}

std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string out;
    for (;;) {
        // An empty `what` would be found at position 0 forever without moving on, so it counts as
        // not found and the text comes back whole.
        const auto i = what.empty() ? std::string_view::npos : text.find(what);
        out += text.substr(0, i);
        if (i == std::string_view::npos) return out;
        text.remove_prefix(i + what.size());
    }
}
}  // namespace

DeepLinksManager& DeepLinksManager::Instance() {
    if (!Slot()) Slot().reset(new DeepLinksManager());
    return *Slot();
}

void DeepLinksManager::ResetInstance() { Slot().reset(); }

DeepLinksManager::DeepLinksManager() {
    _engineLinks = engine::native::DeepLinks::OnDeepLinkActivated().Connect(
        [this](const std::string& link) { OnReceiveDynamicLink(link); });
}

void DeepLinksManager::CheckStartApplication() {
    const std::string link = engine::native::DeepLinks::LaunchLink();
    if (!link.empty()) OnReceiveDynamicLink(link);
}

void DeepLinksManager::SimulateLink(const std::string& link) { OnReceiveDynamicLink(link); }

std::optional<DeepLinksManager::Link> DeepLinksManager::ReadLink(std::string_view link) {
    if (link.empty()) return std::nullopt;
    // Checked before any parsing, so the code below sees only links of the accepted scheme.
    if (auto refusal = engine::native::DeepLinks::Refusal(link, AcceptedScheme)) {
        engine::Log::Warning("[DeepLinksManager] dropped a link: {}", *refusal);
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = Split(link, '?');
    if (parts.size() < 2) return std::nullopt;
    Link out;
    out.type = RemoveAll(parts[0], NotificationsManager::Scheme() + "://");
    for (std::string_view piece : Split(parts[1], '&')) {
        const std::vector<std::string_view> pair = Split(piece, '=');
        // A piece without "=" is skipped and the rest of the query still counts: "a=1&b" gives
        // only a.
        if (pair.size() < 2) continue;
        // A key named twice makes the whole link invalid.
        if (!out.query.emplace(std::string(pair[0]), std::string(pair[1])).second) return std::nullopt;
    }
    return out;
}

void DeepLinksManager::OnReceiveDynamicLink(const std::string& link) {
    std::optional<Link> read = ReadLink(link);
    if (!read) return;
    // With no listener the link is dropped here.
    if (!OnReceiveDynamicLinkHandle.Empty()) OnReceiveDynamicLinkHandle.Invoke(read->type, read->query);
}

}  // namespace lm
