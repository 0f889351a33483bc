// Links into the app: the one given at start, one a second start hands over,
// and a shown notification's link when it is clicked, read by the engine's
// check and DeepLinksManager. The first byte chooses what the rest is:
//   even: a link as it arrived;
//   odd:  a notification's host and its data pairs (pieces split at NUL
//         bytes), made into the notification's link as the planner makes it.
//   - only a link that passes the check (at most 2048 bytes, UTF-8, no
//     control character, "lettermaze://") is read, and its type and query
//     hold none of the link's separators;
//   - a notification's link opens the game with its own host and data, when
//     they hold no separator and fit in a link.

#include <map>

#include "engine/native/DeepLinks.h"
#include "services/notifications/DeepLinksManager.h"
#include "services/notifications/Notification.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using lm::DeepLinksManager;

bool Plain(std::string_view s, std::string_view separators) { return s.find_first_of(separators) == s.npos; }

void CheckRead(std::string_view link) {
    const auto read = DeepLinksManager::ReadLink(link);
    if (!read) return;
    FUZZ_CHECK(!engine::native::DeepLinks::Refusal(link, DeepLinksManager::AcceptedScheme),
               "a link the check refuses is read");
    FUZZ_CHECK(Plain(read->type, "?"), "a link type that holds '?': " + read->type);
    for (const auto& [key, value] : read->query)
        FUZZ_CHECK(Plain(key, "?&=") && Plain(value, "?&="), "a query pair that holds a separator: " + key + "=" + value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = lmfuzz::SetupAndChoose(data, size);
    if (!in) return 0;
    if ((in->kind & 1) == 0) {
        CheckRead(in->rest);
        return 0;
    }

    const auto pieces = lmfuzz::Split(in->rest, '\0');
    lm::Notification n;
    n.Host = std::string(pieces[0]);
    lm::Notification::DataMap pairs;
    for (std::size_t i = 1; i + 1 < pieces.size(); i += 2) pairs.emplace_back(pieces[i], pieces[i + 1]);
    if (!pairs.empty()) n.Data = pairs;
    const std::string link = n.Uri();
    CheckRead(link);

    bool plain = Plain(n.Host, "?") && n.Host.find("lettermaze://") == std::string::npos;
    std::map<std::string, std::string> expected;
    for (const auto& [key, value] : pairs) {
        plain = plain && Plain(key, "?&=") && Plain(value, "?&=");
        plain = plain && expected.emplace(key, value).second;
    }
    if (!plain || pairs.empty() || engine::native::DeepLinks::Refusal(link, DeepLinksManager::AcceptedScheme)) return 0;
    const auto read = DeepLinksManager::ReadLink(link);
    FUZZ_CHECK(read && read->type == n.Host && read->query == expected,
               "a notification's link does not open the game with its host and data: " + link);
    return 0;
}
