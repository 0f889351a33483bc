// Reading links: the safety checks before the grammar, the grammar itself,
// and the ways links reach the game (start, engine event, simulation).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NotificationsTestSupport.h"
#include "services/notifications/DeepLinksManager.h"
#include "services/notifications/Notification.h"
#include "support/LogCapture.h"

using lm::DeepLinksManager;
using Query = lm::DeepLinksManager::Query;

namespace {

// Feeds link strings to the link manager and compares what its handler is given with the expected
// type and query. The fixture starts the bridge with a scheme, connects a handler and collects
// each delivery in arrival order. A link first passes checks on length, scheme and bytes, which
// log one warning when they drop it; the grammar after them drops without a log line. The tests
// tell the two apart by the warning count.
struct Received {
    std::string type;
    Query query;
    bool operator==(const Received&) const = default;
};

class DeepLinks : public lmtest::NotificationsTest {
protected:
    // The base set-up must come first: it resets the link manager's instance, and the handler has
    // to be connected to the one the tests will use.
    void SetUp() override {
        NotificationsTest::SetUp();
        ReadyBridge();
        _handler = DeepLinksManager::Instance().OnReceiveDynamicLinkHandle.Connect(
            [this](const std::string& type, const Query& query) { received.push_back({type, query}); });
    }
    std::vector<Received> received;

private:
    // Declared after the list it fills, so it is destroyed before that list.
    engine::Connection _handler;
};

struct LinkCase {
    const char* name;
    std::string link;
    std::optional<Received> expected;  // nothing: dropped
    int warnings;                      // log lines of the safety checks
};

TEST_F(DeepLinks, LinksAreCheckedThenReadByTheGrammar) {
    // The part before the x's is 30 bytes: 13 for the scheme with ://, 12 for the host and 5 for
    // ?key=. With 2018 x's the link is exactly 2048 bytes, the longest accepted; the "too long"
    // case adds one more.
    const std::string longQuery = "lettermaze://notification?key=" + std::string(2048 - 30, 'x');
    ASSERT_EQ(longQuery.size(), 2048u);
    // A value ends at a second = or ?, so key=a=b gives a. A piece without = is skipped, but a
    // repeated key drops the whole link. The NUL case passes its length, 22, because a plain
    // literal would stop at the NUL. C2 85 is well-formed UTF-8 for a control character and is
    // still refused, while C3 A4, a letter, passes.
    const LinkCase cases[] = {
        {"type and query", "lettermaze://notification?key=notification_1&notification_time=2025-03-04 20:31:00Z",
         Received{"notification", {{"key", "notification_1"}, {"notification_time", "2025-03-04 20:31:00Z"}}}, 0},
        {"no ?", "lettermaze://notification", std::nullopt, 0},
        {"a piece without =", "lettermaze://notification?key=a&flag&b=2",
         Received{"notification", {{"key", "a"}, {"b", "2"}}}, 0},
        {"two =", "lettermaze://notification?key=a=b", Received{"notification", {{"key", "a"}}}, 0},
        {"a repeated key", "lettermaze://notification?key=a&key=b", std::nullopt, 0},
        {"empty query", "lettermaze://notification?", Received{"notification", {}}, 0},
        {"a second ?", "lettermaze://notification?a=1?b=2", Received{"notification", {{"a", "1"}}}, 0},
        {"nothing decoded", "lettermaze://gift?k=a%20b+c", Received{"gift", {{"k", "a%20b+c"}}}, 0},
        {"scheme twice", "lettermaze://lettermaze://x?a=1", Received{"x", {{"a", "1"}}}, 0},
        {"not ASCII", "lettermaze://notification?k=\xC3\xA4", Received{"notification", {{"k", "\xC3\xA4"}}}, 0},
        {"2048 bytes", longQuery, Received{"notification", {{"key", std::string(2048 - 30, 'x')}}}, 0},
        {"empty", "", std::nullopt, 0},
        {"another scheme", "mintora://notification?key=a", std::nullopt, 1},
        {"no scheme", "notification?key=a", std::nullopt, 1},
        {"scheme without //", "lettermaze:notification?key=a", std::nullopt, 1},
        {"too long", longQuery + "y", std::nullopt, 1},
        {"a tab", "lettermaze://notification?key=a\tb", std::nullopt, 1},
        {"a line break", "lettermaze://notification?key=a\nlettermaze://x?b=1", std::nullopt, 1},
        {"a NUL", std::string("lettermaze://n?key=a\0b", 22), std::nullopt, 1},
        {"DEL", "lettermaze://notification?key=a\x7F", std::nullopt, 1},
        {"a C1 control", "lettermaze://notification?key=a\xC2\x85", std::nullopt, 1},
        {"not UTF-8", "lettermaze://notification?key=\xFF", std::nullopt, 1},
        {"cut UTF-8", "lettermaze://notification?key=\xC3", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        received.clear();
        // A new capture for each case keeps the warnings of earlier links out of its count.
        lmtest::LogCapture log;
        DeepLinksManager::Instance().OnReceiveDynamicLink(c.link);
        if (c.expected) {
            // Ends the test on a wrong count, since the next line reads the first element.
            ASSERT_EQ(received.size(), 1u) << c.name;
            EXPECT_EQ(received[0], *c.expected) << c.name;
        } else {
            EXPECT_TRUE(received.empty()) << c.name;
        }
        EXPECT_EQ(log.Count({"[DeepLinksManager] dropped a link"}), c.warnings) << c.name;
    }
}

// A round trip: the space and colons of the time survive because neither writing nor reading a
// link encodes anything.
TEST_F(DeepLinks, APlannedNotificationsLinkComesBackAsItsTypeAndQuery) {
    lm::Notification n;
    n.Data = lm::Notification::DataMap{{"key", "notification_3"}, {"notification_time", "2025-03-05 09:52:00Z"}};
    DeepLinksManager::Instance().OnReceiveDynamicLink(n.Uri());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0],
              (Received{"notification", {{"key", "notification_3"}, {"notification_time", "2025-03-05 09:52:00Z"}}}));
}

// Only the bridge is replaced by one without a scheme; the link manager keeps its handler. With no
// scheme to compare or cut off, the link passes and everything before the ? becomes the type.
TEST_F(DeepLinks, BeforeTheSchemeIsSetTheTypeKeepsItsPrefix) {
    lm::NotificationsManager::ResetInstance();
    DeepLinksManager::Instance().OnReceiveDynamicLink("lettermaze://notification?a=1");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, "lettermaze://notification");
}

TEST_F(DeepLinks, TheStartLinkTheEngineEventAndSimulationAllReachTheHandler) {
    auto& links = DeepLinksManager::Instance();
    // Without a launch link the start check delivers nothing.
    links.CheckStartApplication();
    EXPECT_TRUE(received.empty());

    engine::native::DeepLinks::SetLaunchLink("lettermaze://notification?key=start");
    links.CheckStartApplication();
    int raised = 0;
    auto raise = engine::native::DeepLinks::OnRaiseRequested().Connect([&] { ++raised; });
    engine::native::DeepLinks::Deliver("lettermaze://notification?key=second");
    engine::native::DeepLinks::Deliver("");
    links.SimulateLink("lettermaze://notification?key=simulated");

    const std::vector<Received> expected = {{"notification", {{"key", "start"}}},
                                            {"notification", {{"key", "second"}}},
                                            {"notification", {{"key", "simulated"}}}};
    EXPECT_EQ(received, expected);
    // Two raises for the two deliveries, the empty one included, though that one never reaches the
    // handler. The simulated link adds none.
    EXPECT_EQ(raised, 2);
}

TEST_F(DeepLinks, ReadLinkAnswersWhatTheHandlerWouldGet) {
    EXPECT_EQ(DeepLinksManager::ReadLink("lettermaze://notification?key=a"),
              (DeepLinksManager::Link{"notification", {{"key", "a"}}}));
    EXPECT_EQ(DeepLinksManager::ReadLink("lettermaze://notification"), std::nullopt);
    // Reading is separate from delivering: ReadLink returns the parsed link and leaves the handler
    // uncalled.
    EXPECT_TRUE(received.empty());
}

}  // namespace
