/*
 * Checks three small engine facilities through their public calls: enum values turned into names
 * and back, events whose handlers come and go while they run, and JSON reading that answers with a
 * fallback or an empty result. The two demo enums serve the enum tests alone. In the event tests
 * the handlers capture locals by reference and write to them, so those locals must outlive every
 * raise that reaches them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/NamedEnum.h"
#include "engine/json/Json.h"

namespace demo {
enum class Fruit { Apple, Pear, Plum };
// Mid is declared last yet its value lies between the other two, so declaration order and value
// order differ.
enum class Code { Low = 3, High = 10, Mid = 5 };
}  // namespace demo
LM_ENUM_NAMES(demo::Fruit, Apple, Pear, Plum)
LM_ENUM_NAMES(demo::Code, Low, High, Mid)

TEST(NamedEnum, NamesRoundTrip) {
    using demo::Fruit;
    EXPECT_EQ(engine::EnumName(Fruit::Pear), "Pear");
    EXPECT_EQ(engine::EnumParse<Fruit>("Plum"), Fruit::Plum);
    EXPECT_FALSE(engine::EnumParse<Fruit>("plum"));
    EXPECT_EQ(engine::EnumParseIgnoreCase<Fruit>("plum"), Fruit::Plum);
    EXPECT_FALSE(engine::EnumParse<Fruit>(""));
    EXPECT_EQ(engine::EnumCount<Fruit>(), 3u);
    // The enum's underlying type is int, so 9 is a legal value without an enumerator; its name is
    // empty.
    EXPECT_EQ(engine::EnumName(static_cast<Fruit>(9)), "");
}

TEST(NamedEnum, ExplicitValuesInAnyOrder) {
    using demo::Code;
    EXPECT_EQ(engine::EnumName(Code::High), "High");
    EXPECT_EQ(engine::EnumName(static_cast<Code>(5)), "Mid");
    EXPECT_EQ(engine::EnumParse<Code>("Low"), Code::Low);
    auto all = engine::EnumValues<Code>();
    ASSERT_EQ(all.size(), 3u);
    // The values come in listing order Low, High, Mid; sorted by value, index 1 would be Mid (5).
    EXPECT_EQ(all[1], Code::High);
}

TEST(Event, RemovalDuringRaiseSkipsTheRemovedHandler) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    engine::Connection second;
    auto first = ev.Connect([&](int v) {
        calls.push_back("first" + std::to_string(v));
        // The first raise removes the second handler before its turn; the second raise disconnects
        // an already ended connection, which must do no harm.
        second.Disconnect();
    });
    second = ev.Connect([&](int) { calls.push_back("second"); });
    ev(1);
    ev(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "first2"}));
}

TEST(Event, HandlerAddedDuringRaiseRunsNextTime) {
    engine::Event<> ev;
    int late = 0;
    std::vector<engine::Connection> keep;
    keep.push_back(ev.Connect([&] {
        // The size check makes only the first raise connect. The new connection has to be stored,
        // because its handler would go as soon as the Connection is destroyed.
        if (keep.size() == 1) keep.push_back(ev.Connect([&] { ++late; }));
    }));
    ev();
    EXPECT_EQ(late, 0);
    ev();
    EXPECT_EQ(late, 1);
}

TEST(Event, ConnectionEndsWithItsOwnerAndMayOutliveTheEvent) {
    int calls = 0;
    engine::Connection outlive;
    {
        engine::Event<> ev;
        {
            // The handler lives only as long as this inner block, so the raise after it leaves
            // calls at 1.
            auto scoped = ev.Connect([&] { ++calls; });
            ev();
        }
        ev();
        EXPECT_EQ(calls, 1);
        outlive = ev.Connect([&] { ++calls; });
        EXPECT_TRUE(outlive.Connected());
    }
    EXPECT_FALSE(outlive.Connected());
    outlive.Disconnect();  // the event is gone: nothing happens
}

TEST(Event, SelfRemovalById) {
    engine::Event<> ev;
    int n = 0;
    // Declared before the handler that captures it by reference; Add fills it in before the first
    // raise reads it.
    engine::Event<>::HandlerId id = 0;
    id = ev.Add([&] {
        ++n;
        ev.Remove(id);
    });
    ev();
    ev();
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, HandlersIsASnapshotOfTheLiveHandlers) {
    engine::Event<int> ev;
    std::vector<int> calls;
    auto a = ev.Connect([&](int v) { calls.push_back(v); });
    auto gone = ev.Connect([&](int v) { calls.push_back(-v); });
    gone.Disconnect();
    auto snapshot = ev.Handlers();
    ASSERT_EQ(snapshot.size(), 1u);
    auto late = ev.Connect([&](int v) { calls.push_back(v * 10); });
    a.Disconnect();
    // The handler of a still runs from the snapshot and pushes 2, though it was disconnected; late
    // would have pushed 20.
    for (auto& h : snapshot) h(2);
    EXPECT_EQ(calls, std::vector<int>{2}) << "the snapshot keeps its handlers and takes no later ones";
    ev(3);
    EXPECT_EQ(calls, (std::vector<int>{2, 30}));
}

TEST(Json, NonThrowingAccess) {
    EXPECT_FALSE(engine::ParseJson("{oops"));
    auto j = engine::ParseJson(R"({"n": 5, "big": 99999999999, "s": "t", "neg": -1})");
    ASSERT_TRUE(j);
    EXPECT_EQ(engine::JsonGet<int>(*j, "n", 0), 5);
    // 99999999999 exceeds a 32-bit int, so the fallback comes back instead of a truncated number;
    // likewise -1 below does not wrap into an unsigned.
    EXPECT_EQ(engine::JsonGet<int>(*j, "big", -1), -1);
    EXPECT_EQ(engine::JsonGet<unsigned>(*j, "neg", 7u), 7u);
    EXPECT_EQ(engine::JsonGet<std::string>(*j, "n", "x"), "x");
    EXPECT_EQ(engine::JsonGet<std::string>(*j, "missing", "d"), "d");
    const engine::Json arr = engine::Json::array();
    EXPECT_EQ(engine::JsonGet<int>(arr, "n", 3), 3);
}

TEST(Json, NumbersBeyondAFloatDoNotFitOne) {
    const auto j = engine::ParseJson(R"({"big": 1e300, "small": -4e38, "ok": 2.5, "n": 7})");
    ASSERT_TRUE(j);
    // The largest float is about 3.4e38, so 1e300 and -4e38 both give the fallback, while the
    // integer 7 converts.
    EXPECT_EQ(engine::JsonGet<float>(*j, "big", -1.0f), -1.0f);
    EXPECT_EQ(engine::JsonGet<float>(*j, "small", -1.0f), -1.0f);
    EXPECT_EQ(engine::JsonGet<float>(*j, "ok", -1.0f), 2.5f);
    EXPECT_EQ(engine::JsonGet<float>(*j, "n", -1.0f), 7.0f);
    EXPECT_EQ(engine::JsonGet<double>(*j, "big", -1.0), 1e300);
    EXPECT_FALSE(engine::JsonFloat((*j)["big"]));
    EXPECT_EQ(engine::JsonFloat((*j)["ok"]), 2.5f);
    EXPECT_FALSE(engine::JsonFloat(engine::Json("2.5")));
}

TEST(Json, TextsNestedDeeperThanTheLimitAreNotJson) {
    auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    const auto deepest = engine::ParseJson(nested(engine::kMaxJsonDepth, '[', ']'));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(engine::Json(*deepest), *deepest);  // copied and compared
    EXPECT_FALSE(engine::ParseJson(nested(engine::kMaxJsonDepth + 1, '[', ']')));
    // The object counts as a level too, and the depth of 100000 must be refused without exhausting
    // the stack.
    EXPECT_FALSE(engine::ParseJson("{\"a\":" + nested(100000, '[', ']') + "}"));
    // Brackets inside texts, escaped quotes included, are no nesting.
    const std::string text = "[\"" + nested(1000, '{', '}') + "\\\"[[[\"]";
    EXPECT_EQ(engine::JsonNestingDepth(text), 1u);
    const auto parsed = engine::ParseJson(text);
    ASSERT_TRUE(parsed);
    // 1000 opening and 1000 closing braces, one unescaped quote and three brackets make 2004
    // characters.
    EXPECT_EQ((*parsed)[0].get<std::string>().size(), 2004u);
}
