// The load/save queue against a scripted provider that answers when the test
// says so (or at once, inside the call): slots per source, priorities,
// merging of equal loads, same-path order, cancellation, callbacks that
// throw or queue again, tasks that end or throw inside Start().
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/order/OrderTask.h"
#include "data/order/tasks/FakeOrderTaskInfo.h"
#include "data/order/tasks/LoadBytesTaskInfo.h"
#include "data/order/tasks/LoadJsonTaskInfo.h"
#include "data/order/tasks/LoadStringTaskInfo.h"
#include "data/order/tasks/SaveJsonTaskInfo.h"
#include "data/order/tasks/SaveStringTaskInfo.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using lm::OrderTaskProvider;
using lm::TaskText;

namespace {
struct Rec {
    int v = 0;
    bool operator==(const Rec&) const = default;
};
void to_json(engine::Json& j, const Rec& r) { j = engine::Json{{"v", r.v}}; }
void from_json(const engine::Json& j, Rec& r) { j.at("v").get_to(r.v); }

// Records every call and keeps its completion until the test answers it.
// Paths in `sync` are answered inside the call with their text.
class ScriptedProvider : public lm::ILoadStringSerializeProvider,
                         public lm::ILoadBytesSerializeProvider,
                         public lm::ILoadJsonSerializeProvider,
                         public lm::ISaveStringSerializeProvider,
                         public lm::ISaveJsonSerializeProvider {
public:
    // A started request waiting for its answer. Only the completion that fits kind is set, and
    // Answer uses that to tell which one to call.
    struct Call {
        std::string kind, path;
        lm::OnStringLoaded text;
        lm::OnBytesLoaded bytes;
        lm::OnSaved saved;
    };
    // In the order the queue started them. Answered entries stay in the list, so an index names
    // the same call until the list is cleared.
    std::vector<Call> calls;
    std::map<std::string, std::string> sync;

    // A path listed in sync is answered before this returns, so its task ends inside its own
    // Start(). Such calls are not added to calls and do not show up in Started().
    void LoadStringAsync(const std::string& path, lm::OnStringLoaded cb) override {
        if (auto it = sync.find(path); it != sync.end()) {
            ++syncAnswered;
            cb(it->second);
            return;
        }
        calls.push_back({"text", path, std::move(cb), {}, {}});
    }
    void LoadBytesAsync(const std::string& path, lm::OnBytesLoaded cb) override {
        calls.push_back({"bytes", path, {}, std::move(cb), {}});
    }
    void SaveStringAsync(const std::string& path, std::string, lm::OnSaved cb) override {
        calls.push_back({"save", path, {}, {}, std::move(cb)});
    }

    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.path);
        return out;
    }
    // Answers the call at index i (text loads and saves).
    void Answer(std::size_t i, const std::string& text = "ok") {
        // Answering can start the next task, which appends to calls and may move its elements,
        // leaving c dangling. So exchange takes the completion out first, and c is not touched
        // once it runs.
        auto& c = calls.at(i);
        // After its answer a call has no completion left, so answering it again does nothing. The
        // loops below rely on that when they pass over calls already answered.
        if (c.text)
            std::exchange(c.text, {})(text);
        else if (c.bytes)
            std::exchange(c.bytes, {})(lm::detail::ToBytes(text));
        else if (c.saved)
            std::exchange(c.saved, {})(true);
    }
    int syncAnswered = 0;

protected:
    // Delivers raw text, so a test answers a JSON load with a JSON string such as {"v":1}.
    void LoadJsonTextAsync(const std::string& path, lm::OnStringLoaded cb) override {
        calls.push_back({"json", path, std::move(cb), {}, {}});
    }
    // The text to be saved is dropped: these tests look at when a save runs and not at what it
    // writes.
    void SaveJsonTextAsync(const std::string& path, std::optional<std::string>, lm::OnSaved cb) override {
        calls.push_back({"savejson", path, {}, {}, std::move(cb)});
    }
};

struct OrderTaskTest : ::testing::Test {
    std::shared_ptr<ScriptedProvider> fake = std::make_shared<ScriptedProvider>();
    // The loads and saves bring fake with them, so the queue does its work here with four null
    // arguments.
    lm::OrderTask queue{nullptr, nullptr, nullptr, nullptr};
    std::vector<std::string> heard;  // "<name>=<value>" in the order callbacks ran
    // Unanswered completions keep their tasks, which keep the provider.
    void TearDown() override { fake->calls.clear(); }

    std::function<void(TaskText)> Hear(const std::string& name) {
        return [this, name](TaskText t) { heard.push_back(name + "=" + t.value_or("<none>")); };
    }
    std::shared_ptr<lm::LoadStringTaskInfo> Load(const std::string& path, std::int32_t priority = 0,
                                                 std::function<void(TaskText)> cb = {},
                                                 OrderTaskProvider source = OrderTaskProvider::Files) {
        return std::make_shared<lm::LoadStringTaskInfo>(fake, source, path, std::move(cb), priority);
    }
    void Order(std::shared_ptr<lm::IOrderTaskInfo> task) {
        // Read before the move. In a single call the order in which arguments are evaluated is not
        // fixed, and Provider() could be asked of a pointer already moved from.
        const auto source = task->Provider();
        queue.OrderTaskInfo(source, std::move(task));
    }
    // TasksLeft counts free slots and not waiting tasks, so together with the running ones it must
    // always give the full number of slots.
    void CheckSlots(OrderTaskProvider p) {
        EXPECT_EQ(queue.TasksLeft(p) + queue.RunningCount(p), lm::OrderTask::SlotCount(p));
    }
};
}  // namespace

TEST_F(OrderTaskTest, EachSourceRunsAtMostItsSlotsAndStartsTheNextWhenOneEnds) {
    const std::pair<OrderTaskProvider, std::size_t> sources[] = {
        {OrderTaskProvider::Files, 2},           {OrderTaskProvider::Server, 3},     {OrderTaskProvider::Resources, 2},
        {OrderTaskProvider::StreamingAssets, 2}, {OrderTaskProvider::ServersAll, 3},
    };
    for (auto [source, slots] : sources) {
        // The previous source's calls have all been answered; clearing them lets the indexes below
        // start from 0 again.
        fake->calls.clear();
        const std::string name(engine::EnumName(source));
        // One load more than there are slots. For Files that is three loads for two slots: two
        // start, none is left free and one waits.
        for (std::size_t i = 0; i <= slots; ++i) Order(Load(name + std::to_string(i), 0, {}, source));
        EXPECT_EQ(fake->calls.size(), slots) << name;
        EXPECT_EQ(queue.TasksLeft(source), 0) << name;
        EXPECT_EQ(queue.PendingCount(source), 1u) << name;
        CheckSlots(source);

        fake->Answer(1);  // not the first: any end frees a slot
        ASSERT_EQ(fake->calls.size(), slots + 1) << name;
        EXPECT_EQ(fake->calls.back().path, name + std::to_string(slots)) << name;
        // Call 1 has already been answered and is passed over; the rest end here, the one that was
        // waiting among them.
        for (std::size_t i = 0; i < fake->calls.size(); ++i) fake->Answer(i);
        EXPECT_EQ(queue.TasksLeft(source), slots) << name;
        EXPECT_EQ(queue.PendingCount(source), 0u) << name;
        CheckSlots(source);
    }
}

TEST_F(OrderTaskTest, HigherPriorityStartsFirstAndEqualPrioritiesKeepQueueingOrder) {
    // These two fill both Files slots, so the five loads after them have to wait and can be
    // sorted.
    Order(Load("busy0"));
    Order(Load("busy1"));
    Order(Load("a", 0));
    Order(Load("b", 5));
    Order(Load("c", 5));
    Order(Load("d", 1));
    Order(Load("e", -3));
    // calls grows while the loop runs: answering 0 appends the third call, and so on, so index i
    // exists by the time it is reached. The waiting loads come out by priority as 5, 5, 1, 0, -3.
    for (std::size_t i = 0; i < 7; ++i) fake->Answer(i);  // each end starts the next
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"busy0", "busy1", "b", "c", "d", "a", "e"}));
}

TEST_F(OrderTaskTest, EqualLoadsRunOnceAndEveryCallerGetsTheResultInRequestOrder) {
    Order(Load("busy"));
    Order(Load("level", 0, Hear("first")));
    Order(Load("level", 0, Hear("second")));  // merged into the running load
    Order(Load("busy2"));
    Order(Load("late", 0, Hear("late1")));
    Order(Load("other", 5, Hear("other")));
    Order(Load("late", 9, Hear("late2")));  // merged into the pending one, which keeps priority 0
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"busy", "level"}));

    // If the waiting load had taken over the 9 of the request merged into it, "late" would start
    // here in place of "other".
    fake->Answer(1, "L");  // "other" (priority 5) starts before the loads queued earlier
    EXPECT_EQ(heard, (std::vector<std::string>{"first=L", "second=L"}));
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"busy", "level", "other"}));
    fake->Answer(0);       // busy2, queued before "late"
    fake->Answer(2, "O");  // then "late"
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"busy", "level", "other", "busy2", "late"}));
    // Index 4 is "late", the fifth call started. One answer serves both of its callers.
    fake->Answer(4, "T");
    EXPECT_EQ(heard, (std::vector<std::string>{"first=L", "second=L", "other=O", "late1=T", "late2=T"}));
    CheckSlots(OrderTaskProvider::Files);
}

// Merging needs the same value type, path and source. The second request differs in type and the
// third in source, so three loads run.
TEST_F(OrderTaskTest, LoadsOfAnotherValueTypeOrAnotherSourceAreNotMerged) {
    std::vector<std::string> got;
    Order(Load("p", 0, Hear("text")));
    Order(std::make_shared<lm::LoadBytesTaskInfo>(
        fake, OrderTaskProvider::Files, "p", [&](lm::TaskBytes b) { got.push_back(b ? "bytes" : "none"); }, 0));
    Order(Load("p", 0, Hear("server"), OrderTaskProvider::Server));
    // The bytes load waits for the text load of its path although a slot is
    // free; the same path on another source runs at once.
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"p", "p"}));
    EXPECT_EQ(fake->calls[1].kind, "text");
    // One of the two Files slots is free while a load waits: it is held back by its path and not
    // by a lack of slots.
    EXPECT_EQ(queue.TasksLeft(OrderTaskProvider::Files), 1);
    // Calls 0 and 1 are the text loads on Files and Server. The bytes load becomes call 2 only
    // once call 0 has ended.
    fake->Answer(0, "A");
    ASSERT_EQ(fake->calls.size(), 3u);
    EXPECT_EQ(fake->calls[2].kind, "bytes");
    fake->Answer(2, "B");
    fake->Answer(1, "S");
    EXPECT_EQ(heard, (std::vector<std::string>{"text=A", "server=S"}));
    EXPECT_EQ(got, (std::vector<std::string>{"bytes"}));
}

TEST_F(OrderTaskTest, ABusyPathHoldsTheWholeLineUntilTheNextEvent) {
    auto save = [&](const std::string& path, std::int32_t priority) {
        return std::make_shared<lm::SaveStringTaskInfo>(fake, OrderTaskProvider::Files, path, "x", nullptr, priority);
    };
    Order(save("A", 0));
    Order(save("A", 5));  // saves are never merged: it waits for the first
    // B's own path is idle, but with priority 0 it stands behind the blocked save of A with
    // priority 5, and a blocked head holds back all that follow.
    Order(save("B", 0));
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(queue.TasksLeft(OrderTaskProvider::Files), 1);

    fake->Answer(0);  // that pass starts the second save of A, nothing more
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(queue.TasksLeft(OrderTaskProvider::Files), 1);
    Order(save("C", 0));  // the next event on Files starts B, queued before C
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"A", "A", "B"}));
    // The second save of A and the save of B now fill both slots, which leaves C waiting.
    EXPECT_EQ(queue.PendingCount(OrderTaskProvider::Files), 1u);
}

TEST_F(OrderTaskTest, ASaveIsNeverFoldedIntoALoadOfTheSamePathAndType) {
    std::vector<std::string> got;
    Order(Load("busy0"));
    Order(Load("busy1"));
    Order(std::make_shared<lm::LoadJsonTaskInfo<Rec>>(
        fake, OrderTaskProvider::Files, "rec", [&](Rec) { got.push_back("loaded"); }, 0));
    Order(std::make_shared<lm::SaveJsonTaskInfo<Rec>>(
        fake, OrderTaskProvider::Files, "rec", Rec{7}, [&](bool ok) { got.push_back(ok ? "saved" : "failed"); }, 0));
    // Load and save share path, source and value type, yet both are waiting; had they been merged,
    // the value 7 would never have been written.
    EXPECT_EQ(queue.PendingCount(OrderTaskProvider::Files), 2u);
    // Answering 0 starts the load. Answering 1 frees the other slot, but the save has to wait for
    // its path and starts only after answer 2, as call 3.
    for (std::size_t i = 0; i < 4; ++i) fake->Answer(i, R"({"v":1})");
    EXPECT_EQ(fake->calls[2].kind, "json");
    EXPECT_EQ(fake->calls[3].kind, "savejson");
    EXPECT_EQ(got, (std::vector<std::string>{"loaded", "saved"}));
}

TEST_F(OrderTaskTest, CancellingGivesTheCallersNoneAndFreesARunningSlotAtOnce) {
    Order(Load("run", 0, Hear("run")));
    Order(Load("busy"));
    Order(Load("wait", 0, Hear("wait")));
    Order(Load("next", 0, Hear("next")));

    // A waiting load holds no slot, so cancelling it only removes it and tells its caller; nothing
    // new starts.
    queue.CancelTask(OrderTaskProvider::Files, "wait");
    EXPECT_EQ(heard, (std::vector<std::string>{"wait=<none>"}));
    EXPECT_EQ(queue.PendingCount(OrderTaskProvider::Files), 1u);

    // The provider still owes an answer for "run", but its slot is given back at once, and "next"
    // starts in it.
    queue.CancelTask(OrderTaskProvider::Files, "run");
    EXPECT_EQ(heard, (std::vector<std::string>{"wait=<none>", "run=<none>"}));
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"run", "busy", "next"}));
    CheckSlots(OrderTaskProvider::Files);

    fake->Answer(0, "late");  // the cancelled load's own end changes nothing
    EXPECT_EQ(heard.size(), 2u);
    // Freeing the slot again on the late answer would make this 1 and let a third load run beside
    // the two.
    EXPECT_EQ(queue.TasksLeft(OrderTaskProvider::Files), 0);
    CheckSlots(OrderTaskProvider::Files);

    queue.CancelTask(OrderTaskProvider::Files, "nothing");  // no such load: nothing happens
    // "next" is running, but on Files, so asking for it on Server finds nothing.
    queue.CancelTask(OrderTaskProvider::Server, "next");
    EXPECT_EQ(queue.RunningCount(OrderTaskProvider::Files), 2u);
}

TEST_F(OrderTaskTest, AThrowingCallbackIsLoggedAndTheOthersAndTheQueueGoOn) {
    lmtest::LogCapture log;
    // This load and the next are equal and become one, so the throwing callback runs ahead of
    // another in the same task.
    Order(Load("p", 0, [](TaskText) { throw std::runtime_error("boom"); }));
    Order(Load("p", 0, Hear("after")));
    Order(Load("q"));
    Order(Load("r"));
    fake->Answer(0, "v");
    EXPECT_EQ(heard, (std::vector<std::string>{"after=v"}));
    EXPECT_EQ(log.Count({"'p'", "boom"}), 1);
    // "r" had to wait for a slot, so its start shows that the exception did not keep the slot of
    // "p" occupied.
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"p", "q", "r"}));
    CheckSlots(OrderTaskProvider::Files);
}

TEST_F(OrderTaskTest, ARequestFromInsideACallbackIsQueuedAnewAndAnswered) {
    Order(Load("p", 0, [&](TaskText t) {
        heard.push_back("first=" + t.value_or(""));
        // Equal to the load that is just reporting. That one has already ended, so this must
        // become a new load and not join a task that will give no further answer.
        Order(Load("p", 0, Hear("again")));
    }));
    fake->Answer(0, "one");
    ASSERT_EQ(fake->Started(), (std::vector<std::string>{"p", "p"}));
    fake->Answer(1, "two");
    EXPECT_EQ(heard, (std::vector<std::string>{"first=one", "again=two"}));
    CheckSlots(OrderTaskProvider::Files);
}

TEST_F(OrderTaskTest, TasksThatEndInsideStartFreeTheirSlotsWithoutNesting) {
    Order(Load("busy0"));
    Order(Load("busy1"));
    // Many loads answered inside the call, waiting behind two busy slots: a
    // single end runs them all, one pass after another, without deep nesting.
    constexpr int kCount = 20000;
    int answered = 0;
    for (int i = 0; i < kCount; ++i) {
        const std::string path = std::to_string(i) + "s";
        // Registered before the order, so the provider already knows the answer whenever the queue
        // starts the load.
        fake->sync.emplace(path, std::string("x"));
        Order(Load(path, 0, [&answered](TaskText t) { answered += t == "x" ? 1 : 0; }));
    }
    // Both slots are taken, so not one of the loads has been started yet.
    EXPECT_EQ(answered, 0);
    fake->Answer(0);
    // All were answered during the one Answer call. Starting each load from inside the end of the
    // one before would have nested 20000 deep.
    EXPECT_EQ(answered, kCount);
    EXPECT_EQ(queue.PendingCount(OrderTaskProvider::Files), 0u);
    // busy1 was never answered and keeps its slot, so one of the two is free.
    EXPECT_EQ(queue.TasksLeft(OrderTaskProvider::Files), 1);
}

TEST_F(OrderTaskTest, ATaskWhoseStartThrowsIsLoggedAndEnded) {
    lmtest::LogCapture log;
    // This task throws when it is started and again when it is cancelled, so the queue cannot
    // count on the task to report its own end.
    Order(std::make_shared<lm::FakeOrderTaskInfo>(OrderTaskProvider::Files, "lookup"));
    EXPECT_EQ(log.Count({"starting 'lookup' failed"}), 1);
    // The queue cancels a task that failed to start. That throws too and is logged on its own.
    EXPECT_EQ(log.Count({"cancelling 'lookup' failed"}), 1);
    // Both slots are free again, so the failed task gave its slot back although neither call into
    // it succeeded.
    EXPECT_EQ(queue.TasksLeft(OrderTaskProvider::Files), 2);
    Order(Load("after"));
    EXPECT_EQ(fake->Started(), (std::vector<std::string>{"after"}));
}
