// The task records: which requests count as the same one, cancellation, the
// order of the end and the callbacks, and the request records of host loads.
#include <gtest/gtest.h>

#include "data/order/tasks/LoadBinaryTaskInfo.h"
#include "data/order/tasks/LoadJsonTaskInfo.h"
#include "data/order/tasks/LoadStringFromServerAllHostTaskInfo.h"
#include "data/order/tasks/LoadStringTaskInfo.h"
#include "data/order/tasks/SaveJsonTaskInfo.h"
#include "data/provider/FileProvider.h"
#include "data/provider/ServerProvider.h"
#include "support/TestEnv.h"

using lm::OrderTaskProvider;
using lm::TaskText;

namespace {
// Loadable both as JSON and as binary, so two loads can share a value type while their forms
// differ.
struct Rec {
    static constexpr std::uint32_t kTypeTag = 0x52454331;
    static constexpr std::uint16_t kVersion = 1;
    int v = 0;
    void Write(engine::BinaryWriter& w) const { w.I32(v); }
    bool Read(engine::BinaryReader& r) { return r.I32(v); }
};
void to_json(engine::Json& j, const Rec& r) { j = engine::Json{{"v", r.v}}; }
void from_json(const engine::Json& j, Rec& r) { j.at("v").get_to(r.v); }

// One provider for all the helpers below, so no difference between two tasks in the table can come
// from it.
auto files = std::make_shared<lm::FileProvider>();

std::shared_ptr<lm::IOrderTaskInfo> Text(const std::string& path, OrderTaskProvider p = OrderTaskProvider::Files) {
    return std::make_shared<lm::LoadStringTaskInfo>(files, p, path, nullptr, 0);
}
std::shared_ptr<lm::IOrderTaskInfo> Json(const std::string& path, int priority = 0) {
    return std::make_shared<lm::LoadJsonTaskInfo<Rec>>(files, OrderTaskProvider::Files, path, nullptr, priority);
}
std::shared_ptr<lm::IOrderTaskInfo> Binary(const std::string& path) {
    return std::make_shared<lm::LoadBinaryTaskInfo<Rec>>(files, OrderTaskProvider::Files, path, nullptr, 0);
}
// Each call makes a separate task, even for the same path and value. The table needs this to show
// that two saves with the same content are not equal.
std::shared_ptr<lm::IOrderTaskInfo> Save(const std::string& path, const Rec& r) {
    return std::make_shared<lm::SaveJsonTaskInfo<Rec>>(files, OrderTaskProvider::Files, path, r, nullptr, 0);
}

// A load whose provider answers only when told to.
class HeldText : public lm::ILoadStringSerializeProvider {
public:
    // Keeps one callback only; a second load would replace the first before it was answered.
    void LoadStringAsync(const std::string&, lm::OnStringLoaded cb) override { held = std::move(cb); }
    lm::OnStringLoaded held;
};
}  // namespace

TEST(OrderTaskRecords, LoadsOfOneValueTypePathAndSourceAreEqualWhateverTheirFormOrPriority) {
    const Rec rec{1};
    struct Case {
        const char* what;
        std::shared_ptr<lm::IOrderTaskInfo> a, b;
        bool equal;
    };
    // Held in a variable because the last row needs the same object on both sides: a save is equal
    // to itself and to no other.
    auto save = Save("p", rec);
    const Case cases[] = {
        {"two text loads", Text("p"), Text("p"), true},
        {"JSON and binary of one type", Json("p"), Binary("p"), true},
        {"priority is not compared", Json("p", 0), Json("p", 7), true},
        {"text and JSON", Text("p"), Json("p"), false},
        {"other source", Text("p"), Text("p", OrderTaskProvider::Server), false},
        {"path case", Text("p"), Text("P"), false},
        {"two saves of one object", Save("p", rec), Save("p", rec), false},
        {"a save and a load", save, Json("p"), false},
        {"a save itself", save, save, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a->Equals(*c.b), c.equal) << c.what;
        // Asked in both directions, since the two sides may be different classes, such as the JSON
        // and the binary load, each with its own comparison.
        EXPECT_EQ(c.b->Equals(*c.a), c.equal) << c.what;
        // Equal tasks must have equal hash codes. Unequal ones may collide, so nothing is asked of
        // their hashes.
        if (c.equal) {
            EXPECT_EQ(c.a->GetHashCode(), c.b->GetHashCode()) << c.what;
        }
    }
}

TEST(OrderTaskRecords, TheTaskEndsBeforeItsCallersHearTheResult) {
    auto provider = std::make_shared<HeldText>();
    std::vector<std::string> order;
    auto task = std::make_shared<lm::LoadStringTaskInfo>(
        provider, OrderTaskProvider::Files, "p", [&](TaskText t) { order.push_back("first " + t.value_or("")); }, 0);
    // The second task is a temporary that is gone after this statement, so its callback has to
    // move into the first one. It is placed behind the callback already there.
    task->Merge(*std::make_shared<lm::LoadStringTaskInfo>(
        provider, OrderTaskProvider::Files, "p", [&](TaskText t) { order.push_back("second " + t.value_or("")); }, 0));
    auto ended = task->OnEnded().Connect([&](lm::IOrderTaskInfo& t) {
        EXPECT_EQ(&t, task.get());
        order.push_back("ended");
    });
    task->Start();
    ASSERT_TRUE(provider->held);
    // exchange empties held before the callback runs, so the provider no longer holds the
    // completion while the task finishes.
    std::exchange(provider->held, {})("v");
    // The end is raised ahead of both callbacks, so a caller that orders something new from inside
    // its callback does so after this task is over.
    EXPECT_EQ(order, (std::vector<std::string>{"ended", "first v", "second v"}));
}

TEST(OrderTaskRecords, ACancelledLoadAnswersNowAndItsLaterResultReachesNobody) {
    auto provider = std::make_shared<HeldText>();
    std::vector<TaskText> got;
    int ends = 0;
    auto task = std::make_shared<lm::LoadStringTaskInfo>(
        provider, OrderTaskProvider::Files, "p", [&](TaskText t) { got.push_back(t); }, 0);
    auto ended = task->OnEnded().Connect([&](lm::IOrderTaskInfo&) { ++ends; });
    task->Start();
    // The provider has not answered yet, so the nullopt in got can only come from the cancellation
    // itself.
    task->CallCancel();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::nullopt);
    // The callbacks are let go together with the cancellation; that is why the late answer finds
    // nobody to tell.
    EXPECT_FALSE(task->HasCallbacks());
    std::exchange(provider->held, {})("late");
    EXPECT_EQ(got.size(), 1u);
    // One end for the cancellation and the late answer together. A second one would make a queue
    // free the same slot twice.
    EXPECT_EQ(ends, 1);
}

TEST(OrderTaskRecords, HostLoadsUseTheCallersControlOrMakeTheirOwnAndCancelThroughIt) {
    lm::ServerProvider::SetDatabaseHosts({});  // no host: the request fails inside the call
    auto server = std::make_shared<lm::ServerProvider>();
    auto own = std::make_shared<lm::ServerRequestControl>();
    std::vector<TaskText> got;
    auto withControl = std::make_shared<lm::LoadStringFromServerAllHostTaskInfo>(
        server, "themegroup/s/0/1", [&](TaskText t) { got.push_back(t); }, 0);
    withControl->SetServerControl(own);
    withControl->SetServerControl(nullptr);  // none keeps the one set
    // With no hosts set the answer is already there when Start() returns, so got can be checked
    // without pumping frames.
    withControl->Start();
    EXPECT_EQ(withControl->RequestControl(), own);
    ASSERT_TRUE(withControl->RequestParams());
    // No parameters were given, so Start() has made them from the task's own path, for all hosts.
    EXPECT_EQ(withControl->RequestParams()->Url(), "themegroup/s/0/1");
    EXPECT_EQ(withControl->RequestParams()->UrlType(), lm::ServerPathType::AllHosts);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::optional<std::string>(""));  // the empty text, not none

    auto bare = std::make_shared<lm::LoadStringFromServerAllHostTaskInfo>(server, "x", nullptr, 0);
    // Nothing is made in advance: the control appears when the load starts, and only because none
    // was set.
    EXPECT_EQ(bare->RequestControl(), nullptr);
    bare->Start();
    ASSERT_NE(bare->RequestControl(), nullptr);
    EXPECT_FALSE(bare->RequestControl()->ShouldCancel);
    // Cancelling reaches the request through the flag in the control, which is set even though
    // this load has already failed inside Start().
    bare->CallCancel();
    EXPECT_TRUE(bare->RequestControl()->ShouldCancel);
}
