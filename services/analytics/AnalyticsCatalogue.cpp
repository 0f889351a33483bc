// The game's events: one operation per event, with its name, its parameters in
// order, its mask, its defaults and its once-only rule.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/core/NamedEnum.h"
#include "services/analytics/AnalyticsManager.h"

namespace lm {

namespace {
using P = AnalyticsParams;

// Turns a bool into the number 1 or 0, so that the parameter reaches the services as an integer.
std::int32_t Flag(bool value) { return value ? 1 : 0; }

// Each word followed by " / ".
std::string WordsList(const std::vector<std::string>& words) {
    // {"cat", "dog"} gives "cat / dog / ", with the separator after the last word too; an empty
    // list gives an empty text.
    std::string list;
    for (const auto& w : words) list += w + " / ";
    return list;
}

// Asks the manager at every call, so a mask changed by a later PreInitialize is picked up.
AnalyticPlatforms Main() { return AnalyticsManager::MainAnalytics(); }

// An event that carries only its own parameters, to the main mask.
void LogWithoutDefaults(const std::string& eventKey, P parameters) {
    // The final true switches the default parameters off. An event sent this way has to bring its
    // own session_id if it needs one, as the consent events below do.
    AnalyticsManager::LogEvent(eventKey, std::move(parameters), Main(), true);
}

// The window events: one "action" parameter, main mask, defaults.
void LogAction(const std::string& eventKey, const std::string& name, const std::string& value) {
    AnalyticsManager::LogEvent(eventKey, P{{name, value}});
}
}  // namespace

// ---- Level play

void AnalyticsManager::GameStart(const std::string& levelId, const std::vector<std::string>& words,
                                 std::int32_t bonesCount, bool isLevelWithBone) {
    // The words go out as one joined text, not as a list, so the event keeps a flat set of named
    // values.
    LogEvent("game_start", P{{"level_id", levelId},
                             {"words_list", WordsList(words)},
                             {"bones_count", bonesCount},
                             {"lvl_with_bone", Flag(isLevelWithBone)}});
    // The count is 0 until the first classic level is completed, and also while no getter is
    // registered. Starting the first level several times still sends this event once, because
    // LogOnce keys it in the prefs.
    if (ClassicGamesEnded() == 0) LogOnce("onboarding_game_1_start");
}

void AnalyticsManager::GameContinue(const std::string& levelId, std::int32_t bonesCount,
                                    const std::vector<std::string>& words, std::int32_t hintLap,
                                    std::int32_t rotatedUsed, bool isLevelWithBone) {
    LogEvent("game_continue", P{{"level_id", levelId},
                                {"bones_count", bonesCount},
                                {"words_list", WordsList(words)},
                                {"hint_lamp_used", hintLap},
                                {"rotate_used", rotatedUsed},
                                {"lvl_with_bone", Flag(isLevelWithBone)}});
}

void AnalyticsManager::GameWordEnd(const std::string& levelId, std::int32_t bonesCount, const std::string& word,
                                   bool bone, std::int32_t style, bool isLevelWithBone) {
    // Sent on every found word: the parameters are built in place (distinct
    // names, each value made in its entry) and handed on without a copy.
    P params;
    // Six own parameters plus the room for defaults: Send appends the defaults to this same
    // object, so reserving here lets it do so without growing the storage again.
    params.Reserve(6 + P::kRoomForDefaults);
    params.AppendAbsent("level_id", levelId);
    params.AppendAbsent("bones_count", bonesCount);
    params.AppendAbsent("word", word);
    params.AppendAbsent("bone", Flag(bone));
    // The style number is sent as text, unlike bones_count, which stays a number.
    params.AppendAbsent("style", std::to_string(style));
    params.AppendAbsent("lvl_with_bone", Flag(isLevelWithBone));
    // Goes to Log directly instead of through LogEvent. The false keeps the default parameters on,
    // and the null pointer marks the event as repeatable, with no once-only key.
    Log(EventParams{"game_word_end", std::move(params), Main(), false}, nullptr);
}

void AnalyticsManager::HintShow(const std::string& levelId, const std::string& word) {
    LogEvent("hint_show", P{{"level_id", levelId}, {"word", word}});
}

void AnalyticsManager::HintSpend(const std::string& levelId, std::int32_t bonesCount, const std::string& hintType,
                                 const std::string& word, bool isLevelWithBone) {
    LogEvent("game_hint_spend", P{{"level_id", levelId},
                                  {"bones_count", bonesCount},
                                  {"hint_type", hintType},
                                  {"word", word},
                                  {"lvl_with_bone", Flag(isLevelWithBone)}});
}

void AnalyticsManager::GameWin(const std::string& levelId, std::int32_t bonesCount, std::int32_t time,
                               std::int32_t hintLap, bool hintSkip, std::int32_t rotatedUsed, bool present,
                               bool isLevelWithBone) {
    LogEvent("game_win", P{{"level_id", levelId},
                           {"bones_count", bonesCount},
                           {"time", time},
                           {"hint_lamp_used", hintLap},
                           {"hint_skip_used", Flag(hintSkip)},
                           {"rotate_used", rotatedUsed},
                           {"present", Flag(present)},
                           {"lvl_with_bone", Flag(isLevelWithBone)}});

    // The number of the level just won: the count is raised after this event.
    const std::int32_t level = PlayerLevel();
    // Levels whose first win is a milestone. AdjustTokens in AnalyticsManager.cpp has entries for
    // the "end" events of 2, 5, 10, 15, 20 and 25, so a change here has to be kept in step with
    // that table.
    static constexpr std::array<std::int32_t, 8> kOnboardingEnds = {1, 2, 5, 10, 15, 20, 25, 30};
    if (std::find(kOnboardingEnds.begin(), kOnboardingEnds.end(), level) != kOnboardingEnds.end()) {
        const auto name = fmt::format("onboarding_game_{0}_end", level);
        // Levels 1 and 30 have no entry in AdjustTokens and go to the main mask alone. Level 5
        // gives "onboarding_game_5_end" for the main mask plus Adjust; level 3 is not in the list
        // and sends no milestone.
        const bool toAdjust = level != 1 && level != 30;
        // The event name doubles as the prefs key, so each milestone has a key of its own and
        // winning at the same level again sends nothing more.
        LogOnce(name, name, P{}, toAdjust ? Main() | AnalyticPlatforms::Adjust : Main(), false);
    }
    // Called for every win, not just the milestones: the level to compare with comes from a getter
    // inside SendCPEnAll.
    SendCPEnAll(level);
}

void AnalyticsManager::SsValueSpend(const std::string& levelId, std::int32_t bonesCount, bool isLevelWithBone,
                                    const BuyProductSink& sink, const BuyProductSource& source) {
    // Sink and source are each packed into one JSON text, so a structured purchase fits into two
    // flat parameters.
    LogEvent("ss_value_spend", P{{"level_id", levelId},
                                 {"bones_count", bonesCount},
                                 {"lvl_with_bone", Flag(isLevelWithBone)},
                                 {"sink", sink.ToJsonText()},
                                 {"source", source.ToJsonText()}});
}

void AnalyticsManager::SsValueGet(const BuyProductSink& sink, const BuyProductSource& source) {
    LogEvent("ss_value_get", P{{"sink", sink.ToJsonText()}, {"source", source.ToJsonText()}});
}

// ---- Windows and pop-ups

void AnalyticsManager::FreeCoinsPopupShow() { LogEvent("free_coins_popup_show"); }
void AnalyticsManager::FreeCoinsAction(const std::string& action) {
    LogAction("free_coins_popup_action", "action", action);
}
void AnalyticsManager::OutOfCoinsPopupShow() { LogEvent("out_of_coins_popup_show"); }
void AnalyticsManager::OutOfCoinsPopupAction(const std::string& action) {
    LogAction("out_of_coins_popup_action", "action", action);
}
void AnalyticsManager::SpecialGiftPopupShow() { LogEvent("special_gift_popup_show"); }
void AnalyticsManager::SpecialGiftAction(const std::string& action) {
    LogAction("special_gift_popup_action", "action", action);
}
void AnalyticsManager::BonusGiftShow() { LogEvent("bonus_gift_popup_show"); }
void AnalyticsManager::BonusGiftAction(const std::string& action) {
    LogAction("bonus_gift_popup_action", "action", action);
}
void AnalyticsManager::ShopShow(const std::string& placement) { LogAction("shop_show", "placement", placement); }
void AnalyticsManager::ShopAction(const std::string& placement, const std::string& action, std::int32_t amount) {
    LogEvent("shop_action", P{{"placement", placement}, {"action", action}, {"amount", amount}});
}
void AnalyticsManager::NoConnectionShow() { LogEvent("no_connection_show"); }
void AnalyticsManager::NoConnectionAction(const std::string& action) {
    LogAction("no_connection_action", "action", action);
}
void AnalyticsManager::BoneTutorialShow() { LogEvent("bone_tutorial_show"); }
void AnalyticsManager::PuppyFedShow() { LogEvent("puppy_fed_popup_show"); }
void AnalyticsManager::PuppyHappyShow() { LogEvent("puppy_happy_popup_show"); }
void AnalyticsManager::PuppyFedAction(const std::string& action) {
    LogAction("puppy_fed_popup_action", "action", action);
}
void AnalyticsManager::BrushesShow() { LogEvent("brushes_show"); }
// The argument travels under the name "style" here, while most of the neighbouring window events
// use "action".
void AnalyticsManager::BrushesAction(const std::string& action) { LogAction("brushes_action", "style", action); }
void AnalyticsManager::SkipLevelPopupShow() { LogEvent("skip_lvl_popup_show"); }
void AnalyticsManager::SkipLevelPopupAction(const std::string& action) {
    LogAction("skip_lvl_popup_action", "action", action);
}
void AnalyticsManager::MoreAppsAction(const std::string& placement) {
    LogAction("more_apps_action", "placement", placement);
}

// ---- Tutorial: from the settings every time, else once per install

void AnalyticsManager::TutorialStart(bool isFromSettings) {
    // The two entry points use different event names, so replays from the settings do not mix with
    // the first run. LogOnce applies to the onboarding name alone; a replay neither reads nor sets
    // its key.
    if (isFromSettings)
        LogEvent("tutorial_start");
    else
        LogOnce("onboarding_tutorial_start");
}
void AnalyticsManager::TutorialStep(bool isFromSettings, std::int32_t step) {
    // The step number is part of the name. Step 2 gives "tutorial_step2_end" from the settings and
    // "onboarding_tutorial_step2_end" otherwise, and since that name is also the prefs key, each
    // onboarding step is limited to one sending separately.
    if (isFromSettings)
        LogEvent(fmt::format("tutorial_step{0}_end", step));
    else
        LogOnce(fmt::format("onboarding_tutorial_step{0}_end", step));
}
void AnalyticsManager::TutorialSkip(bool isFromSettings) {
    if (isFromSettings)
        LogEvent("tutorial_skip");
    else
        LogOnce("onboarding_tutorial_skip");
}
void AnalyticsManager::TutorialEnd(bool isFromSettings) {
    if (isFromSettings)
        LogEvent("tutorial_end");
    else
        LogOnce("onboarding_tutorial_end");
}
void AnalyticsManager::TutorialHintShow() { LogEvent("tutorial_hint_show"); }
void AnalyticsManager::TutorialBrushShow() { LogEvent("tutorial_brush_show"); }

// ---- Start-up, notifications and data

void AnalyticsManager::LogShowSplash() {
    // Defaults are off, so session_id is added by hand. It is read here, at the call, and an event
    // held until the hub is ready therefore keeps the session it was logged in.
    LogOnce("splash_show", "splash_show", P{{"session_id", SessionId()}}, Main(), true);
}
void AnalyticsManager::LogHideSplash() {
    LogOnce("splash_hide", "splash_hide", P{{"session_id", SessionId()}}, Main(), true);
}
void AnalyticsManager::SendNotificationPermissionAction(const std::string& action) {
    LogAction("push_action", "action", action);
}
void AnalyticsManager::NotificationOpen(const std::optional<std::string>& key,
                                        const std::optional<std::string>& notificationTime) {
    // An absent optional becomes an empty AnalyticsValue rather than a missing entry, so push_open
    // has both parameter names in either case.
    auto value = [](const std::optional<std::string>& v) { return v ? AnalyticsValue(*v) : AnalyticsValue(); };
    LogEvent("push_open", P{{"key", value(key)}, {"notification_time", value(notificationTime)}});
}
void AnalyticsManager::SendABTest(const std::string& test, const std::string& group) {
    LogEvent("ab_test", P{{"test_name", test}, {"group_name", group}});
}
void AnalyticsManager::SendResetProgress() { LogEvent("user_data_erase"); }

// ---- Consent

void AnalyticsManager::ConsentShow() { LogWithoutDefaults("consent_show", P{{"session_id", SessionId()}}); }
void AnalyticsManager::ConsentStatus(const std::string& status) {
    // The session id is given explicitly because this path leaves out the default parameters.
    LogWithoutDefaults("consent_status", P{{"session_id", SessionId()}, {"status", status}});
}
void AnalyticsManager::ConsentAction(bool adsAll, std::int32_t countAllow) {
    LogWithoutDefaults("consent_action",
                       P{{"session_id", SessionId()}, {"ads_permissions", adsAll}, {"all_permissions", countAllow}});
}

// The ads potential events are beside the hub's ads getters, in AnalyticsManager.cpp.

// ---- Operations nothing in the game calls

void AnalyticsManager::GdprOverallStatus(bool gdprShow, bool isConsentSet, bool attAction) {
    // isConsentSet counts only when the form was shown: (false, true) gives the text "null",
    // (true, true) gives "accept" and (true, false) gives "reject". The value "null" is a word
    // here, not an empty value.
    const std::string gdprAction = !gdprShow ? "null" : (isConsentSet ? "accept" : "reject");
    LogOnce("gdpr_overall_status", "gdpr_overall_status",
            P{{"gdpr_show", Flag(gdprShow)},
              {"gdpr_action", gdprAction},
              {"att_action", attAction ? "accept" : "reject"}},
            Main(), false);
}
void AnalyticsManager::TermsAndPrivacyShow() {
    LogWithoutDefaults("terms_and_privacy_show", P{{"session_id", SessionId()}});
}
void AnalyticsManager::TermsAndPrivacyAction(const std::string& action) {
    LogWithoutDefaults("terms_and_privacy_action", P{{"session_id", SessionId()}, {"action", action}});
}
void AnalyticsManager::IDFAAction(bool isGranted) {
    // The answer is reported first; a granted permission then sends att_allow as a second event,
    // so a grant produces two events and a refusal one.
    LogWithoutDefaults("att_action", P{{"session_id", SessionId()}, {"action", isGranted ? "accepted" : "rejected"}});
    if (isGranted) IDFAAllow();
}
void AnalyticsManager::IDFAAllow() { LogWithoutDefaults("att_allow", P{{"session_id", SessionId()}}); }

}  // namespace lm
