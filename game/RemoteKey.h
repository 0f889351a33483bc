/*
 * Gives each remote setting a compile-time name for typed lookups and, through the name list at
 * the end, the same name as text. RemoteInfo uses the member as the map key and the text as the
 * key's name in its value, so a spelling change here also changes the name looked up.
 */
#pragma once
// The game's remote-config keys. Member names are the keys on the remote
// service; numbers run 0 to 42 in declaration order.

#include "engine/core/NamedEnum.h"

namespace lm {

enum class RemoteKey {
    ads_on_banners,
    ad_inter_placements_off,
    inter_delay,
    inter_start,
    reward_inter_delay,
    // Read and recorded together with ab_test_group; CheckAb ignores the pair if either is empty.
    ab_test_name,
    ab_test_group,
    revenue_threshold,
    bonus_gift_enabled,
    count_shop_rewards,
    cpe_n_all,
    inter_delay_special,
    days_of_special_inter_delay,
    more_game_android_url,
    more_game_ios_url,
    music,
    sounds,
    // A comma-separated list of completed-level counts, compared for equality.
    rate_us_counts,
    settings_inter,
    time_reward_inter_delay,
    vibration,
    free_coins_count,
    special_gift_enable,
    free_coins,
    show_answer_hint_level,
    show_answer_hint_time_new,
    // A JSON object from language number to server group.
    classic_server_groups,
    hint_cost,
    skip_cost,
    coins_count,
    feed_time,
    bone_level,
    pet_active_after_level,
    bones_for_feed,
    bonus_gift_count,
    special_gift_reward_min,
    special_gift_reward_max,
    coins_chest_new,
    not_enough_coins_reward_count,
    // The first-run tutorial needs exactly 1 here.
    tutor_on,
    hint_tutor_show,
    marker_tutor_show,
    cmp_tcf_days,
};

}  // namespace lm

// Repeats the members in declaration order. A new key goes into the enum, this list and the table
// in RemoteInfo.
LM_ENUM_NAMES(lm::RemoteKey, ads_on_banners, ad_inter_placements_off, inter_delay, inter_start, reward_inter_delay,
              ab_test_name, ab_test_group, revenue_threshold, bonus_gift_enabled, count_shop_rewards, cpe_n_all,
              inter_delay_special, days_of_special_inter_delay, more_game_android_url, more_game_ios_url, music,
              sounds, rate_us_counts, settings_inter, time_reward_inter_delay, vibration, free_coins_count,
              special_gift_enable, free_coins, show_answer_hint_level, show_answer_hint_time_new,
              classic_server_groups, hint_cost, skip_cost, coins_count, feed_time, bone_level,
              pet_active_after_level, bones_for_feed, bonus_gift_count, special_gift_reward_min,
              special_gift_reward_max, coins_chest_new, not_enough_coins_reward_count, tutor_on, hint_tutor_show,
              marker_tutor_show, cmp_tcf_days)
