/*
 * Holds the local side of the remote config: the default table, the parser for the server groups,
 * the record of the A/B group and the test for the rating prompt. Build fills the table once
 * through defaults, and the other methods read current values through RemoteConfigManager, by key.
 * CheckAb is meant to follow a fetch and compares the fetched pair with the one recorded locally.
 * IsTimeForRateDialog only reads, so asking twice changes nothing.
 */
#include "game/RemoteInfo.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/AppData.h"
#include "game/GameAnalytics.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "services/remoteconfig/RemoteValueValidators.h"

namespace Client::RemoteConfig {
using lm::IRemoteNativeWrapper;
using lm::RemoteConfigValue;
using lm::RemoteKey;
using V = lm::RemoteValueValidators;

void from_json(const engine::Json& j, LanguageServerGroups& groups) {
    if (!j.is_object()) throw std::invalid_argument("server groups: not an object");
    // Old entries go first, so the result holds this object's members alone. A throw further down
    // leaves the entries read so far, so the caller should drop the groups when it catches one.
    groups.Groups.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        int language = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), language);
        // The end test refuses text after the digits, and from_chars itself takes neither leading
        // blanks nor a plus sign: "10" gives 10, while "10a", " 10" and "+10" throw. "10" and
        // "010" are the same language, and the one visited later wins.
        if (name.empty() || ec != std::errc() || end != name.data() + name.size())
            throw std::invalid_argument("server groups: a language that is not a number");
        if (!it.value().is_string()) throw std::invalid_argument("server groups: a group that is not a text");
        groups.Groups[language] = it.value().get<std::string>();
    }
}

namespace {

// A decimal integer with blanks around it allowed.
std::optional<std::int32_t> ParseCount(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // " 30 " gives 30. "3 0" stops at the blank and gives nothing, as do a piece of blanks only
    // and a number beyond 32 bits such as 3000000000.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Plain functions with one shared signature, because add takes its check as a function pointer.
bool AtLeast0(const IRemoteNativeWrapper& v) { return V::IsGreaterOrEqualThen(v, 0); }
bool AtLeast0f(const IRemoteNativeWrapper& v) { return V::IsGreaterOrEqualThen(v, 0.0f); }
bool Above0(const IRemoteNativeWrapper& v) { return V::IsGreaterThen(v, 0); }
bool AtLeastOnePart(const IRemoteNativeWrapper& v) { return V::IsSplitedByWithMinCount(v, 1, ','); }
// Despite the name it also checks rate_us_counts, whose default has five parts.
bool TwoParts(const IRemoteNativeWrapper& v) { return V::IsSplitedBy(v, ','); }
// A text passes only if it converts to LanguageServerGroups, so the throws in from_json above
// decide what is refused.
bool ServerGroupsJson(const IRemoteNativeWrapper& v) { return V::IsValidJson<LanguageServerGroups>(v); }

// One add for each member of RemoteKey, in the enum's order; keep the two in step when a key is
// added or removed.
std::map<RemoteKey, RemoteConfigValue> Build() {
    using K = RemoteKey;
    std::map<RemoteKey, RemoteConfigValue> t;
    auto add = [&t](K key, lm::RemoteDefault def, bool (*check)(const IRemoteNativeWrapper&),
                    bool couldBeEmpty = false) {
        RemoteConfigValue::Validator validator;
        // A null check leaves the validator empty, so the entry carries no rule of its own.
        if (check) validator = [check](const RemoteConfigValue& v) { return check(v); };
        // The key's text comes from the enum name, so it cannot drift from the member. emplace
        // keeps the first entry, so a second add for the same key would be silently ignored.
        t.emplace(key, RemoteConfigValue(std::move(def), engine::EnumNameString(key), std::move(validator),
                                         couldBeEmpty));
    };
    using I = std::int32_t;
    // The type of the default matters as much as its value: I{1} stores a 32-bit integer, and the
    // check must compare with the same type.
    add(K::ads_on_banners, I{1}, AtLeast0);
    // The only entry that sets the may-be-empty flag.
    add(K::ad_inter_placements_off, std::string(), AtLeastOnePart, true);
    add(K::inter_delay, I{60}, AtLeast0);
    add(K::inter_start, I{2}, AtLeast0);
    add(K::reward_inter_delay, I{1}, AtLeast0);
    add(K::ab_test_name, std::string(), nullptr);
    add(K::ab_test_group, std::string(), nullptr);
    // The one float in the table, hence the float form of the check.
    add(K::revenue_threshold, 0.004f, AtLeast0f);
    add(K::bonus_gift_enabled, I{1}, AtLeast0);
    add(K::count_shop_rewards, I{5}, AtLeast0);
    add(K::cpe_n_all, I{30}, AtLeast0);
    add(K::inter_delay_special, I{30}, AtLeast0);
    add(K::days_of_special_inter_delay, I{0}, AtLeast0);
    add(K::more_game_android_url, std::string(RemoteInfo::MoreGamesAndroidUrl), nullptr);
    add(K::more_game_ios_url, std::string(RemoteInfo::MoreGamesIosUrl), nullptr);
    add(K::music, I{1}, AtLeast0);
    add(K::sounds, I{1}, AtLeast0);
    add(K::rate_us_counts, std::string("10,30,50,70,100"), TwoParts);
    add(K::settings_inter, I{0}, AtLeast0);
    add(K::time_reward_inter_delay, I{0}, AtLeast0);
    add(K::vibration, I{1}, AtLeast0);
    // Stricter than the other counts: 0 is refused here, while they accept it.
    add(K::free_coins_count, I{30}, Above0);
    add(K::special_gift_enable, I{1}, AtLeast0);
    add(K::free_coins, I{1}, AtLeast0);
    add(K::show_answer_hint_level, I{3}, AtLeast0);
    add(K::show_answer_hint_time_new, std::string("1-10,2-20"), nullptr);
    add(K::classic_server_groups, std::string(R"({"10":"s"})"), ServerGroupsJson);
    add(K::hint_cost, I{10}, AtLeast0);
    add(K::skip_cost, I{70}, AtLeast0);
    add(K::coins_count, I{50}, AtLeast0);
    add(K::feed_time, I{12}, AtLeast0);
    add(K::bone_level, I{5}, AtLeast0);
    add(K::pet_active_after_level, I{5}, AtLeast0);
    add(K::bones_for_feed, I{4}, AtLeast0);
    add(K::bonus_gift_count, I{20}, AtLeast0);
    add(K::special_gift_reward_min, I{5}, AtLeast0);
    add(K::special_gift_reward_max, I{10}, AtLeast0);
    add(K::coins_chest_new, std::string("10,20"), TwoParts);
    add(K::not_enough_coins_reward_count, I{10}, AtLeast0);
    add(K::tutor_on, I{1}, AtLeast0);
    add(K::hint_tutor_show, I{1}, AtLeast0);
    add(K::marker_tutor_show, I{2}, AtLeast0);
    // Has no check, since its own default of -1 would fail the at-least-0 rule used for the other
    // integers.
    add(K::cmp_tcf_days, I{-1}, nullptr);
    return t;
}

}  // namespace

const std::map<RemoteKey, RemoteConfigValue>& RemoteInfo::defaults() {
    // Built on the first call, and the language makes that initialization happen once even with
    // several threads. The returned reference stays valid while the program runs.
    static const std::map<RemoteKey, RemoteConfigValue> table = Build();
    return table;
}

void RemoteInfo::CheckAb(bool isFetched) {
    using Manager = lm::RemoteConfigManager<RemoteKey>;
    if (!isFetched) return;
    const std::string name = Manager::GetString(RemoteKey::ab_test_name);
    const std::string group = Manager::GetString(RemoteKey::ab_test_group);
    const std::string localName = Manager::GetLocalString(RemoteKey::ab_test_name);
    const std::string localGroup = Manager::GetLocalString(RemoteKey::ab_test_group);
    if (name.empty() || group.empty()) return;
    // Equal texts are not enough: both keys must also be present in the local store for the pair
    // to count as recorded. A change of one half, say from group "a" to "b" under the same test
    // name, is treated as a new pair.
    if (name == localName && group == localGroup && Manager::HasLocalKey(RemoteKey::ab_test_name) &&
        Manager::HasLocalKey(RemoteKey::ab_test_group))
        return;
    // Recording the pair is what makes the next fetch with the same values return above, so the
    // event is not sent again each time.
    Manager::SetLocalString(RemoteKey::ab_test_name, name);
    Manager::SetLocalString(RemoteKey::ab_test_group, group);
    auto& analytics = GameAnalytics::Current();
    analytics.SetUserProperty("ab_test_name", name);
    analytics.SetUserProperty("ab_group_name", group);
    analytics.SendABTest(name, group);
    engine::PlayerPrefs::Save();
}

bool RemoteInfo::IsTimeForRateDialog() {
    try {
        if (AppData::RateUsSubmitted()) return false;
        const std::string counts = lm::RemoteConfigManager<RemoteKey>::GetString(RemoteKey::rate_us_counts);
        if (counts.empty()) return false;
        const std::int32_t completed = AppData::ClassicGamesEnded();
        std::size_t start = 0;
        // The <= lets the last piece through, and start then passes the size and ends the loop.
        // For "10,30" start goes 0, 3, 6 and stops, as 6 is above 5. A trailing comma yields an
        // empty piece, which ParseCount rejects.
        while (start <= counts.size()) {
            std::size_t end = counts.find(',', start);
            if (end == std::string::npos) end = counts.size();
            // The match is exact: with the default list 30 completed levels give true and 31 give
            // false, so the next chance is at 50. A piece that is not a number is skipped and the
            // rest still count.
            if (auto n = ParseCount(std::string_view(counts).substr(start, end - start)); n && *n == completed)
                return true;
            start = end + 1;
        }
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error("[RemoteInfo] IsTimeForRateDialog: {}", e.what());
        return false;
    }
}

}  // namespace Client::RemoteConfig
