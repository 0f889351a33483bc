// The request builder: the task each source and data form makes, the
// misuse errors raised before anything is queued, the request records of
// host loads, and a text or bytes load whose result type does not fit.
#include <gtest/gtest.h>

#include "data/DM.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using lm::OrderTaskProvider;
using lm::OrderTaskResultDataType;
using lm::TaskBytes;
using lm::TaskText;
using Form = lm::OrderTaskResultDataType;
using Source = lm::OrderTaskProvider;

namespace {
// Has both a JSON and a binary form, so when the builder refuses it the reason is the source or
// the data form and never the record type.
struct Rec {
    static constexpr std::uint32_t kTypeTag = 0x52454332;
    static constexpr std::uint16_t kVersion = 1;
    int v = 0;
    void Write(engine::BinaryWriter& w) const { w.I32(v); }
    bool Read(engine::BinaryReader& r) { return r.I32(v); }
};
void to_json(engine::Json& j, const Rec& r) { j = engine::Json{{"v", r.v}}; }
void from_json(const engine::Json& j, Rec& r) { j.at("v").get_to(r.v); }

// A record with a JSON form only.
struct JsonOnly {
    // With no tag, version, Write or Read beside it, the type has nothing a binary save could use.
    int v = 0;
};
void to_json(engine::Json& j, const JsonOnly& r) { j = engine::Json{{"v", r.v}}; }
void from_json(const engine::Json& j, JsonOnly& r) { j.at("v").get_to(r.v); }

struct OrderTaskBuilderTest : ::testing::Test {
    // The builder takes its providers from DM, as the test that removes the server shows, so DM
    // has to be set up before a task is built.
    void SetUp() override { lm::DM::Initialize(); }

    // The tasks in the order they were built, each with the source it was ordered for. None of
    // them is started, so the tests look only at what the builder made.
    std::vector<std::pair<Source, std::shared_ptr<lm::IOrderTaskInfo>>> built;

    // Makes a builder whose final step appends to built where a real queue would take the task.
    // The lambda holds this, so a builder must not outlive its test.
    template <typename T>
    lm::OrderTaskBuilder<T> Builder(Source source, Form form, std::string path = "p", std::int32_t priority = 4) {
        return lm::OrderTaskBuilder<T>(
            [this](Source s, std::shared_ptr<lm::IOrderTaskInfo> t) { built.emplace_back(s, std::move(t)); }, source,
            form, std::move(path), priority);
    }
    // The task of a load with a callback of the kind's own value type.
    std::shared_ptr<lm::IOrderTaskInfo> BuildLoad(Source source, Form form) {
        built.clear();
        // The callback's argument has to match the form: a TaskText callback on a Bytes load would
        // be dropped with a warning. Every other form goes by the record type.
        switch (form) {
            case Form::String: Builder<TaskText>(source, form).SetCallback([](TaskText) {}).BuildAndOrder(); break;
            case Form::Bytes: Builder<TaskBytes>(source, form).SetCallback([](TaskBytes) {}).BuildAndOrder(); break;
            default: Builder<Rec>(source, form).SetCallback([](Rec) {}).BuildAndOrder(); break;
        }
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one. The nullptr below reports the failure to the
        // caller.
        EXPECT_EQ(built.size(), 1u);
        if (built.empty()) return nullptr;
        EXPECT_EQ(built[0].first, source);
        return built[0].second;
    }
};

// True when the task is a K or derives from it; an empty pointer gives false and does not crash.
template <typename K>
bool Is(const std::shared_ptr<lm::IOrderTaskInfo>& t) {
    return dynamic_cast<K*>(t.get()) != nullptr;
}
}  // namespace

// Each Is<...> entry is a plain function pointer, so one column can hold checks for unrelated task
// classes and a null can stand for a refusal.
TEST_F(OrderTaskBuilderTest, EachSourceAndFormBuildsItsTaskWithThePathPriorityAndSource) {
    using Check = bool (*)(const std::shared_ptr<lm::IOrderTaskInfo>&);
    struct Case {
        Source source;
        Form form;
        Check kind;  // null: an out-of-range error
    };
    // Binary builds for Files, Resources and StreamingAssets and is refused for both server
    // sources; ProtoBuf is refused wherever it is listed. ServersAll has task classes of its own,
    // while Server shares those of the local sources.
    const Case cases[] = {
        {Source::Files, Form::Json, Is<lm::LoadJsonTaskInfo<Rec>>},
        {Source::Files, Form::Binary, Is<lm::LoadBinaryTaskInfo<Rec>>},
        {Source::Files, Form::Bytes, Is<lm::LoadBytesTaskInfo>},
        {Source::Files, Form::String, Is<lm::LoadStringTaskInfo>},
        {Source::Files, Form::ProtoBuf, nullptr},
        {Source::Server, Form::Json, Is<lm::LoadJsonTaskInfo<Rec>>},
        {Source::Server, Form::Binary, nullptr},
        {Source::Server, Form::Bytes, Is<lm::LoadBytesTaskInfo>},
        {Source::Server, Form::String, Is<lm::LoadStringTaskInfo>},
        {Source::Resources, Form::Json, Is<lm::LoadJsonTaskInfo<Rec>>},
        {Source::Resources, Form::Binary, Is<lm::LoadBinaryTaskInfo<Rec>>},
        {Source::Resources, Form::String, Is<lm::LoadStringTaskInfo>},
        {Source::StreamingAssets, Form::Binary, Is<lm::LoadBinaryTaskInfo<Rec>>},
        {Source::StreamingAssets, Form::Bytes, Is<lm::LoadBytesTaskInfo>},
        {Source::ServersAll, Form::Json, Is<lm::LoadJsonFromServerAllHostTaskInfo<Rec>>},
        {Source::ServersAll, Form::Binary, nullptr},
        {Source::ServersAll, Form::Bytes, Is<lm::LoadBytesFromServerAllHostTaskInfo>},
        {Source::ServersAll, Form::String, Is<lm::LoadStringFromServerAllHostTaskInfo>},
        {Source::ServersAll, Form::ProtoBuf, nullptr},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(engine::EnumName(c.source)) + " " + std::string(engine::EnumName(c.form));
        if (!c.kind) {
            // Drops the task of an earlier row, which would make the emptiness check below fail.
            built.clear();
            EXPECT_THROW(Builder<Rec>(c.source, c.form).SetCallback([](Rec) {}).BuildAndOrder(), std::out_of_range)
                << what;
            EXPECT_TRUE(built.empty()) << what;
            continue;
        }
        auto task = BuildLoad(c.source, c.form);
        // Ends the test here, since the checks after it go through the pointer.
        ASSERT_NE(task, nullptr) << what;
        EXPECT_TRUE(c.kind(task)) << what;
        EXPECT_TRUE(task->IsLoad()) << what;
        EXPECT_EQ(task->Path(), "p") << what;
        // Path "p" and priority 4 are the defaults of Builder above, so they must have travelled
        // through it into the task.
        EXPECT_EQ(task->Priority(), 4) << what;
        EXPECT_EQ(task->Provider(), c.source) << what;
    }
}

// Giving a save object turns the order into a save, and the callback then takes the success flag
// in place of the record.
TEST_F(OrderTaskBuilderTest, FileSavesAreJsonOrBinaryWithTheValueAndTheFlagCallback) {
    Builder<Rec>(Source::Files, Form::Json).SetSaveObj(Rec{5}).SetCallback([](bool) {}).BuildAndOrder();
    Builder<Rec>(Source::Files, Form::Binary).SetSaveObj(Rec{6}).SetCallback([](bool) {}).BuildAndOrder();
    ASSERT_EQ(built.size(), 2u);
    // The cast pointers belong to the tasks in built. They stay valid when the vector grows, but
    // not after the clear further down.
    auto* json = dynamic_cast<lm::SaveJsonTaskInfo<Rec>*>(built[0].second.get());
    auto* binary = dynamic_cast<lm::SaveBinaryTaskInfo<Rec>*>(built[1].second.get());
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(json->Data().v, 5);
    EXPECT_EQ(binary->Data().v, 6);
    EXPECT_TRUE(json->HasCallbacks());
    EXPECT_FALSE(json->IsLoad());

    // The value went to the first task: ordering the same save again is refused, not saved empty.
    auto twice = Builder<Rec>(Source::Files, Form::Json);
    // A named builder can be ordered twice, while the others in these tests are temporaries used
    // once.
    twice.SetSaveObj(Rec{7}).BuildAndOrder();
    EXPECT_THROW(twice.BuildAndOrder(), std::invalid_argument);
    // The two saves from the start and the first order of twice; the refused one added nothing.
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(dynamic_cast<lm::SaveJsonTaskInfo<Rec>*>(built[2].second.get())->Data().v, 7);

    built.clear();
    // The record has the forms it needs, so the refusal is about the form: a file save takes Json
    // or Binary and throws out_of_range for these.
    for (Form form : {Form::Bytes, Form::String, Form::ProtoBuf})
        EXPECT_THROW(Builder<Rec>(Source::Files, form).SetSaveObj(Rec{}).BuildAndOrder(), std::out_of_range);
    // A type without a binary form cannot be saved as one; its JSON save builds.
    EXPECT_THROW(Builder<JsonOnly>(Source::Files, Form::Binary).SetSaveObj(JsonOnly{}).BuildAndOrder(),
                 std::out_of_range);
    EXPECT_TRUE(built.empty());
    // The Binary save above has to compile for JsonOnly although the type has no Write, which is
    // why its refusal is an exception at run time.
    Builder<JsonOnly>(Source::Files, Form::Json).SetSaveObj(JsonOnly{}).BuildAndOrder();
    EXPECT_EQ(built.size(), 1u);
}

TEST_F(OrderTaskBuilderTest, MisuseRaisesBeforeAnythingIsQueued) {
    // Gives the text of whatever was thrown. The marker at the end makes a build that did not
    // throw show up as a readable mismatch.
    auto message = [](auto&& build) -> std::string {
        try {
            build();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "<no error>";
    };
    // std::invalid_argument and std::out_of_range derive from std::logic_error, so this
    // expectation accepts them as well.
    EXPECT_THROW(Builder<Rec>(Source::Files, Form::Json, "").BuildAndOrder(), std::logic_error);
    EXPECT_THROW(Builder<Rec>(Source::Files, Form::Json, "").SetSaveObj(std::nullopt).BuildAndOrder(),
                 std::logic_error);
    // An empty save object still makes the order a save. It is refused and not quietly turned into
    // a load of the same path.
    EXPECT_THROW(Builder<Rec>(Source::Files, Form::Json).SetSaveObj(std::nullopt).BuildAndOrder(),
                 std::invalid_argument);
    EXPECT_EQ(message([&] { Builder<Rec>(Source::Files, Form::Json).SetSaveObj(std::nullopt).BuildAndOrder(); }),
              "_saveObj");
    // The record and the form are fine here. What is refused is saving to Resources, so the
    // message names the provider and not the object.
    EXPECT_EQ(message([&] { Builder<Rec>(Source::Resources, Form::Json).SetSaveObj(Rec{}).BuildAndOrder(); }),
              "_provider");
    // A number that is no known source ends in the same message as a source that cannot be saved
    // to.
    EXPECT_EQ(message([&] { Builder<Rec>(static_cast<Source>(9), Form::Json).BuildAndOrder(); }), "_provider");
    EXPECT_TRUE(built.empty());

    // DM's server is shared by the whole process, so it is kept here and put back at the end. Only
    // EXPECTs stand in between, so a failed check does not skip the restore.
    auto server = lm::DM::Server();
    lm::DM::SetServer(nullptr);
    EXPECT_THROW(Builder<TaskText>(Source::ServersAll, Form::String).BuildAndOrder(), std::logic_error);
    EXPECT_TRUE(built.empty());
    lm::DM::SetServer(server);
}

TEST_F(OrderTaskBuilderTest, OnlyHostLoadsTakeTheRequestParametersAndControl) {
    // Compared by pointer below: the task must hold this very object, or setting its flag from
    // outside would not reach the request.
    auto control = std::make_shared<lm::ServerRequestControl>();
    // The timeout of 3 serves as a mark by which the task's parameters can be recognised as these.
    const auto params = lm::ServerRequestParams("themegroup/s/1/2", lm::ServerPathType::AllHosts).SetTimeout(3);
    Builder<TaskText>(Source::ServersAll, Form::String)
        .SetServerRequestParams(params)
        .SetServerRequestControl(control)
        .BuildAndOrder();
    Builder<TaskText>(Source::ServersAll, Form::String).BuildAndOrder();
    // The same settings on a Server load raise no error; they are left out of the task that is
    // built.
    Builder<TaskText>(Source::Server, Form::String)
        .SetServerRequestParams(params)
        .SetServerRequestControl(control)
        .BuildAndOrder();
    ASSERT_EQ(built.size(), 3u);
    auto* host = dynamic_cast<lm::LoadStringFromServerAllHostTaskInfo*>(built[0].second.get());
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->RequestParams());
    EXPECT_EQ(host->RequestParams()->Timeout, 3);
    EXPECT_EQ(host->RequestControl(), control);
    auto* bare = dynamic_cast<lm::LoadStringFromServerAllHostTaskInfo*>(built[1].second.get());
    // Settings that were not given stay unset in the built task; Start() fills them in, as the
    // record tests show.
    EXPECT_FALSE(bare->RequestParams());
    EXPECT_EQ(bare->RequestControl(), nullptr);
    auto* plain = dynamic_cast<lm::LoadStringTaskInfo*>(built[2].second.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->RequestParams());
    EXPECT_EQ(plain->RequestControl(), nullptr);
}

// The mismatch does not stop the order: the task is built and would run, only without a callback.
// The third load, whose type fits, shows that the warning is not raised for every load.
TEST_F(OrderTaskBuilderTest, ATextOrBytesLoadWithACallbackOfAnotherTypeWarnsAndCallsNobody) {
    // Opened before the builders run, because the warnings come while building and no task here is
    // ever started.
    lmtest::LogCapture log;
    Builder<TaskText>(Source::Files, Form::Bytes, "levels/l_3.dat").SetCallback([](TaskText) {}).BuildAndOrder();
    Builder<Rec>(Source::ServersAll, Form::String, "themegroup/s/0/3").SetCallback([](Rec) {}).BuildAndOrder();
    Builder<TaskBytes>(Source::Files, Form::Bytes, "fits").SetCallback([](TaskBytes) {}).BuildAndOrder();
    ASSERT_EQ(built.size(), 3u);
    // Casting a reference throws std::bad_cast for a task of another class, so this line checks
    // the kind of task too.
    EXPECT_FALSE(dynamic_cast<lm::LoadBytesTaskInfo&>(*built[0].second).HasCallbacks());
    EXPECT_FALSE(dynamic_cast<lm::LoadStringFromServerAllHostTaskInfo&>(*built[1].second).HasCallbacks());
    EXPECT_TRUE(dynamic_cast<lm::LoadBytesTaskInfo&>(*built[2].second).HasCallbacks());
    EXPECT_EQ(log.Count({"Bytes", "'levels/l_3.dat'", "reaches nobody"}), 1);
    EXPECT_EQ(log.Count({"String", "'themegroup/s/0/3'", "reaches nobody"}), 1);
    EXPECT_EQ(log.Count({"'fits'"}), 0);
}
