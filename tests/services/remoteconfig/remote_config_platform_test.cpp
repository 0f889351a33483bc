/*
 * Tests the platform base class through a small subclass that answers from a map of texts, so no
 * service or frame is involved. One test drives the static state setters and checks the events;
 * the others initialise a table of defaults, set the fetch and cache flags directly, and check how
 * the getters choose between remote value, default and local override. The flags belong to the
 * shared base and not to a platform object, so a test sets the ones it relies on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeRemoteConfigService.h"
#include "TestKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/remoteconfig/ARemoteConfigPlatform.h"

namespace {
using lm::RemoteRead;
using lmtest::Payload;
using lmtest::TestKey;
using Shared = lm::ARemoteConfigPlatform<>;

// A platform whose remote values are a map of texts, with the state setters open.
class TablePlatform : public lm::ARemoteConfigPlatform<TestKey> {
public:
    using Shared::SetFetchedAndActivated;
    using Shared::SetIsInitialized;
    using Shared::SetSettedCacheValues;
    using Shared::SetSettedDefaultValues;
    using Shared::CallCacheActivate;
    using Shared::CallFetchCompleted;

    // Looked up when a getter runs, not copied by Initialize, so a test may fill or change it
    // after the platform is initialised.
    std::map<std::string, std::string> remote;

    // Gives each declared value an integer, a floating-point and a text reader. Absent means the
    // map has no entry, Unreadable that the entry does not parse; the text reader has no
    // Unreadable case because an entry is already text. The lambdas hold this, so the platform
    // must stay at its address once connected.
    void ConnectNativeRemoteGetters() override {
        for (auto& [key, value] : _defaults) {
            // The readers keep their own copy of the name, so the key must have its final spelling
            // by now; a later change would not reach them.
            const std::string name = value.Key();
            value.InitializeNative(
                [this, name] {
                    auto it = remote.find(name);
                    if (it == remote.end()) return RemoteRead<std::int64_t>::Absent();
                    auto v = lmtest::ParseLong(it->second);
                    return v ? RemoteRead<std::int64_t>::Of(*v) : RemoteRead<std::int64_t>::Unreadable();
                },
                [this, name] {
                    auto it = remote.find(name);
                    if (it == remote.end()) return RemoteRead<double>::Absent();
                    auto v = lmtest::ParseDouble(it->second);
                    return v ? RemoteRead<double>::Of(*v) : RemoteRead<double>::Unreadable();
                },
                [this, name] {
                    auto it = remote.find(name);
                    return it == remote.end() ? RemoteRead<std::string>::Absent()
                                              : RemoteRead<std::string>::Of(it->second);
                });
        }
    }
};

// The shared events are static, so the log can subscribe without a platform object. It has to
// exist before the first setter call to see that change.
struct EventLog {
    std::vector<std::string> lines;
    engine::ConnectionSet connections;
    EventLog() {
        connections += Shared::OnInitializeComplete.Connect([this](bool v) { Add("init", v); });
        connections += Shared::OnSetDefaultValues.Connect([this](bool v) { Add("defaults", v); });
        connections += Shared::OnCacheActivate.Connect([this](bool v) { Add("cache", v); });
        connections += Shared::OnFetchComplete.Connect([this](bool v) { Add("fetch", v); });
    }
    void Add(const char* what, bool v) { lines.push_back(std::string(what) + ":" + (v ? "1" : "0")); }
};

using Lines = std::vector<std::string>;

TEST(RemoteConfigPlatformState, EventsAreRaisedOnlyWhenTheStateChanges) {
    EventLog log;
    EXPECT_FALSE(Shared::IsInitialized());
    EXPECT_FALSE(Shared::FetchOutcome().has_value());
    EXPECT_FALSE(Shared::FetchedAndActivated());

    // The nine setter calls from here give five log lines. The flags start false and the fetch
    // outcome starts unset, so a call that repeats the current value adds nothing.
    TablePlatform::SetIsInitialized(true);
    TablePlatform::SetIsInitialized(true);
    TablePlatform::SetSettedDefaultValues(true);
    TablePlatform::SetSettedCacheValues(false);  // no change
    TablePlatform::SetSettedCacheValues(true);
    // The first outcome is announced even when false; the same again is not.
    TablePlatform::SetFetchedAndActivated(false);
    TablePlatform::SetFetchedAndActivated(false);
    // The outcome has three states. FetchedAndActivated is false both for unset and for failed, so
    // FetchOutcome is needed to tell a failed fetch from one without a result.
    EXPECT_EQ(Shared::FetchOutcome(), std::optional<bool>(false));
    TablePlatform::SetFetchedAndActivated(true);
    TablePlatform::SetFetchedAndActivated(true);
    EXPECT_EQ(log.lines, (Lines{"init:1", "defaults:1", "cache:1", "fetch:0", "fetch:1"}));

    // Raisers touch no state.
    TablePlatform::CallCacheActivate(false);
    // The event now says false while the flag stays true, so a handler cannot take its argument as
    // the stored state when a raiser is called directly.
    TablePlatform::CallFetchCompleted(false);
    EXPECT_TRUE(Shared::SettedCacheValues());
    EXPECT_TRUE(Shared::FetchedAndActivated());
    EXPECT_EQ(log.lines.back(), "fetch:0");
}

// A remote value may be used when the fetch outcome is true or the cache flag is set. The steps
// take outcome and cache through unset and false, false and false, false and true, then true and
// false. Passing true as the second argument skips the choice and asks for the default.
TEST(RemoteConfigPlatform, RemoteValuesAreUsedOnlyOnceFetchedOrCachedValuesAreActive) {
    TablePlatform p;
    p.Initialize(lmtest::TestTable());
    p.remote = {{"coins", "75"}, {"title", "remote"}};

    // No fetch outcome, no cache: defaults although the service holds values.
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);
    EXPECT_EQ(p.GetString(TestKey::title, false), "hello");

    // A failed fetch without cache: still defaults.
    TablePlatform::SetFetchedAndActivated(false);
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);

    // A failed fetch with cached values activated: the cached values.
    TablePlatform::SetSettedCacheValues(true);
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 75);
    EXPECT_EQ(p.GetInt(TestKey::coins, true), 50);

    // A fetch activated: remote values whatever the cache flag.
    TablePlatform::SetSettedCacheValues(false);
    TablePlatform::SetFetchedAndActivated(true);
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 75);
    EXPECT_EQ(p.GetString(TestKey::title, false), "remote");
    EXPECT_EQ(p.GetString(TestKey::title, true), "hello");
    EXPECT_FLOAT_EQ(p.GetFloat(TestKey::ratio, false), 0.25f);  // absent remotely

    // An invalid remote value reads as the default.
    p.remote["coins"] = "-1";
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 50);
}

TEST(RemoteConfigPlatform, TypedGettersBoolAndClass) {
    TablePlatform p;
    p.Initialize(lmtest::TestTable());
    TablePlatform::SetFetchedAndActivated(true);

    // Only 1 counts as true. The default is 1, so false for "2" also shows that the 2 was taken as
    // read and not replaced by the default.
    for (auto [text, expected] : std::vector<std::pair<const char*, bool>>{{"1", true}, {"2", false}, {"0", false}}) {
        p.remote["flag"] = text;
        EXPECT_EQ(p.GetBool(TestKey::flag, false), expected) << text;
    }
    p.remote["flag"] = "0";
    EXPECT_TRUE(p.GetBool(TestKey::flag, true));  // the default 1

    p.remote["payload"] = R"({"size":9})";
    ASSERT_TRUE(p.GetClass<Payload>(TestKey::payload, false));
    EXPECT_EQ(p.GetClass<Payload>(TestKey::payload, false)->size, 9);
    EXPECT_EQ(p.GetClass<Payload>(TestKey::payload, true)->size, 3);
    // Remote text that is not JSON, JSON null, or JSON of another shape: the default's object.
    for (const char* bad : {"{size:", "null", R"({"other":1})"}) {
        p.remote["payload"] = bad;
        auto got = p.GetClass<Payload>(TestKey::payload, false);
        // Stops the test before an empty result is dereferenced on the next line.
        ASSERT_TRUE(got) << bad;
        EXPECT_EQ(got->size, 3) << bad;
    }
    // A default that does not convert either: nothing.
    EXPECT_FALSE(p.GetClass<Payload>(TestKey::title, false));
}

TEST(RemoteConfigPlatform, LocalOverridesLiveUnderTheRemotePrefix) {
    using engine::PlayerPrefs;
    TablePlatform p;
    p.Initialize(lmtest::TestTable());
    TablePlatform::SetFetchedAndActivated(true);
    p.remote = {{"title", "remote"}, {"coins", "80"}, {"flag", "0"}};

    // Without an override the local getter returns the remote text. After "mine" is stored it
    // wins, even when the remote text later becomes "changed".
    EXPECT_FALSE(p.HasLocalKey(TestKey::title));
    EXPECT_EQ(p.GetLocalString(TestKey::title), "remote");
    p.SetLocalString(TestKey::title, "mine");
    EXPECT_TRUE(p.HasLocalKey(TestKey::title));
    EXPECT_EQ(PlayerPrefs::GetString("remote_title"), "mine");
    p.remote["title"] = "changed";
    EXPECT_EQ(p.GetLocalString(TestKey::title), "mine");

    EXPECT_EQ(p.GetLocalInt(TestKey::coins), 80);
    p.SetLocalInt(TestKey::coins, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("remote_coins"), 5);
    EXPECT_EQ(p.GetLocalInt(TestKey::coins), 5);

    EXPECT_FALSE(p.GetLocalBool(TestKey::flag));
    // A bool override is stored as an integer, 1 for true. Reading it back follows the same rule
    // as a remote bool, so the 2 written directly below reads as false.
    p.SetLocalBool(TestKey::flag, true);
    EXPECT_EQ(PlayerPrefs::GetInt("remote_flag"), 1);
    EXPECT_TRUE(p.GetLocalBool(TestKey::flag));
    PlayerPrefs::SetInt("remote_flag", 2);
    EXPECT_FALSE(p.GetLocalBool(TestKey::flag));

    // SaveIfNotSaved keeps the first value it stored.
    p.SaveIfNotSavedString(TestKey::payload);
    // payload has no entry in the remote map, so the text that gets saved is its default.
    EXPECT_EQ(PlayerPrefs::GetString("remote_payload"), R"({"size":3})");
    // The 5 stored above has to go, or SaveIfNotSavedInt would keep it. The first save then stores
    // the current 80; the remote value moves to 81, and the second save finds the key present and
    // leaves 80.
    PlayerPrefs::DeleteKey("remote_coins");
    p.SaveIfNotSavedInt(TestKey::coins);
    p.remote["coins"] = "81";
    p.SaveIfNotSavedInt(TestKey::coins);
    EXPECT_EQ(PlayerPrefs::GetInt("remote_coins"), 80);
}

TEST(RemoteConfigPlatform, TheMemberNameIsTheKeyAndUndeclaredKeysAreErrors) {
    std::map<TestKey, lm::RemoteConfigValue> table;
    // The spelling given here is overruled by the enumeration member's name. The map below is
    // filled under "coins", so reading 4 works only if the name was replaced before the readers
    // copied it.
    table.emplace(TestKey::coins, lm::RemoteConfigValue(std::int32_t{1}, "Coins-typo"));
    TablePlatform p;
    p.Initialize(std::move(table));
    EXPECT_EQ(p.Table().at(TestKey::coins).Key(), "coins");
    p.remote["coins"] = "4";
    TablePlatform::SetFetchedAndActivated(true);
    EXPECT_EQ(p.GetInt(TestKey::coins, false), 4);
    // title is a member of TestKey but not in this table. The lookup throws instead of returning
    // an empty value, so a table must declare the keys that are read through it.
    EXPECT_THROW(p.GetInt(TestKey::title, false), std::out_of_range);
}

}  // namespace
