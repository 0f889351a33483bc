/*
 * Plans the daily notifications for today and the next two weeks and posts them one per frame, and
 * separately a single bonus-gift notification. A new session, or an unpause while planning is
 * still owed, starts a delayed call that builds the plan and launches the posting routine. The
 * in-progress flag keeps two delays from overlapping; the completed flag tells an unpause whether
 * to plan again. The start index, first date and first-day count are stored in PlayerPrefs, so the
 * next plan can carry on the rotation of four texts.
 */
#include "services/notifications/LocalNotificationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/RemoteKey.h"
#include "game/economy/RewardsAfterShopLogic.h"
#include "runtime/ApplicationPauseExecute.h"
#include "runtime/CoroutineManager.h"
#include "runtime/SessionManager.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"
#include "services/notifications/NotificationsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/localization/LocalizationManager.h"

namespace lm {
namespace {

constexpr std::int32_t kDailyBase = static_cast<std::int32_t>(LocalNotificationManager::NotificationId::Daily);
constexpr std::int32_t kBonusGiftId = static_cast<std::int32_t>(LocalNotificationManager::NotificationId::BonusGift);
// Ids 400 to 442: the longest plan.
constexpr std::int32_t kDailyIds = 43;
// Days 2 to 14 have three slots each; with at most two today and two tomorrow that makes 2 + 2 +
// 13 * 3 = 43 ids. Changing the days or slots means changing kDailyIds too, or Initialize will not
// cancel every daily id.
constexpr int kDaysAhead = 14;

DateTime At(const DateTime& day, int hour, int minute) {
    // The time of day in `day` is cut off first, so any moment of that day gives the same result.
    return day.Date().Add(TimeSpan::FromTicks(hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute));
}

// The slot's planned time: that day at hh:mm minus a jitter of -15 to +15 whole minutes.
DateTime PlannedTime(const DateTime& day, int hour, int minute) {
    // The + 1 is needed because the upper bound is left out. A draw of 5 moves 10:00 to 09:55, and
    // -15 moves it to 10:15.
    const int j = engine::Random::Range(-LocalNotificationManager::RANDOM_INTERVAL_FOR_NOTIFICATION,
                                        LocalNotificationManager::RANDOM_INTERVAL_FOR_NOTIFICATION + 1);
    return At(day, hour, minute).AddMinutes(-j);
}

// The universal sortable form, of the local clock reading as it is.
std::string Sortable(const DateTime& d) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(),
                       d.Second());
}

// A text index 0 to 3 also for stored values that went wrong (negative ones).
std::int32_t Mod4(std::int64_t value) { return static_cast<std::int32_t>(((value % 4) + 4) % 4); }

void CancelId(std::int32_t id) {
    NotificationsManager::Instance().CancelID(id, LocalNotificationManager::REPEAT_IDS.contains(id));
}

bool IsRunning(const engine::RoutineHandle& handle) {
    // A host that is gone or is no RoutineHost gives null here, and the routine then counts as not
    // running.
    auto* host = dynamic_cast<engine::RoutineHost*>(handle.host.Get());
    return host && host->IsRunning(handle);
}

}  // namespace

LocalNotificationManager::~LocalNotificationManager() {
    // The delayed call captures `this`, so a pending one must not outlive the manager.
    if (_isPlaningNotificationInProgress) {
        _planingNotifications.Kill();
        _isPlaningNotificationInProgress = false;
    }
}

// Resets only the state in memory: the values in PlayerPrefs, the event connections and
// notifications already sent stay as they are.
void LocalNotificationManager::ResetState() {
    _planingNotifications.Kill();
    _planingNotifications = {};
    _isPlaningNotificationInProgress = false;
    _isPlaningNotificationCompleted = false;
    _notifiactionsPlan.clear();
    if (IsRunning(_planingRoutine)) CoroutineManager::StopCoroutineStatic(_planingRoutine);
    _planingRoutine = {};
    OnPlanBuilt.Clear();
}

// ---- bookkeeping ----

std::int32_t LocalNotificationManager::LastFirstIndex() { return engine::PlayerPrefs::GetInt(LastFirstIndexKey, -1); }
// Saved at once, as in the other two setters, so the value does not depend on an orderly exit. The
// default of -1 means that no plan was recorded yet.
void LocalNotificationManager::SetLastFirstIndex(std::int32_t value) {
    engine::PlayerPrefs::SetInt(LastFirstIndexKey, value);
    engine::PlayerPrefs::Save();
}
std::int32_t LocalNotificationManager::LastCountNotificationsFirstDay() {
    return engine::PlayerPrefs::GetInt(LastCountNotificationsFirstDayKey, -1);
}
void LocalNotificationManager::SetLastCountNotificationsFirstDay(std::int32_t value) {
    engine::PlayerPrefs::SetInt(LastCountNotificationsFirstDayKey, value);
    engine::PlayerPrefs::Save();
}
DateTime LocalNotificationManager::LastFirstNotificationDate() {
    return PlayerPrefsExtensions::GetDate(LastFirstNotificationDateKey, DateTime::MinValue());
}
void LocalNotificationManager::SetLastFirstNotificationDate(const DateTime& value) {
    PlayerPrefsExtensions::SetDate(LastFirstNotificationDateKey, value);
    engine::PlayerPrefs::Save();
}

// ---- life cycle ----

void LocalNotificationManager::Initialize() {
    _connections += ApplicationPauseExecute::OnApplicationPauseEvent.Connect([this] { OnAppPause(); });
    _connections += ApplicationPauseExecute::OnApplicationUnpauseEvent.Connect([this] { OnAppUnpause(); });
    ClearDisplayedNotifications();
    // Covers the whole id range because the plan in memory says nothing about what an earlier run
    // scheduled.
    for (std::int32_t id = kDailyBase; id < kDailyBase + kDailyIds; ++id) CancelId(id);
    CancelId(kBonusGiftId);
    _connections += SessionManager::OnNewSession.Connect([this] { OnNewSession(); });
    // Called directly as well, so the first plan does not depend on the event firing. If it fires
    // during the delay, the in-progress check ignores it.
    OnNewSession();
}

void LocalNotificationManager::OnNewSession() {
    // A second session during the delay neither restarts the timer nor adds another one.
    if (_isPlaningNotificationInProgress) return;
    _isPlaningNotificationInProgress = true;
    _isPlaningNotificationCompleted = false;
    _planingNotifications.Kill();
    _planingNotifications = engine::Tweens::DelayedCall(static_cast<float>(PLANING_TIMEOUT_NEW_SESSION), [this] {
        // The flags change only after the plan is built. Posting may still be going on by then,
        // which is why OnAppUnpause also asks whether it was cut short.
        CreateNotificationsOnNewSession();
        _isPlaningNotificationInProgress = false;
        _isPlaningNotificationCompleted = true;
    });
}

void LocalNotificationManager::OnAppPause() {
    _planingNotifications.Kill();
    // Without this, OnNewSession would return at once after the unpause. The completed flag is
    // left alone, so a delay killed here is made up for later and a finished plan is not rebuilt.
    _isPlaningNotificationInProgress = false;
}

void LocalNotificationManager::OnAppUnpause() {
    // A posting cut short leaves part of the plan unposted: plan again.
    if (ClearDisplayedNotifications()) _isPlaningNotificationCompleted = false;
    // True after a pause that killed the delay, or when posting was just cut short.
    if (!_isPlaningNotificationCompleted) OnNewSession();
}

bool LocalNotificationManager::ClearDisplayedNotifications() {
    bool cut = false;
    if (_planingRoutine) {
        // Has to be read before the stop, after which the routine no longer runs. A handle whose
        // routine had already finished gives false.
        cut = IsRunning(_planingRoutine);
        CoroutineManager::StopCoroutineStatic(_planingRoutine);
        _planingRoutine = {};
    }
    NotificationsManager::Instance().ClearAll();
    return cut;
}

// ---- planning ----

NotificationLocalize LocalNotificationManager::GetNotificationByIndex(std::int64_t index) {
    // The index may grow without limit, as it is reduced here: 6 picks "notification_2".
    return LocalizationManager::GetNotification(fmt::format("notification_{}", Mod4(index)));
}

// Works out which text comes next by estimating how many notifications have come due since the
// last recorded first one, and moving the stored start index on by that number, modulo 4.
std::int32_t LocalNotificationManager::GetCurrentStartIndex(const DateTime& lastFirsNotification,
                                                            std::int32_t lastStartIndex,
                                                            std::int32_t countInFirstDays) {
    // Nothing was recorded yet, so the rotation starts at the first text.
    if (lastStartIndex == -1) return 0;
    const DateTime now = DateTime::Now();
    // Not even the first notification of the last plan has come due, so its text can be used
    // again.
    if (lastFirsNotification > now) return lastStartIndex;
    const DateTime today = now.Date();
    // 10:15 is the latest moment the jitter can give a 10:00 slot.
    const bool afterA = now > At(today, 10, 15);
    const bool afterB = now > At(today, 14, 45);
    const bool afterC = now > At(today, 19, 45);
    if (lastFirsNotification.Date() == today) {
        // Capped by what was planned for that day: with start index 1, two planned and a time of
        // 21:00, the result is 1 + 2 = 3. With only one planned it is 2.
        const std::int32_t shown = afterC ? 2 : (afterA ? 1 : 0);
        return Mod4(static_cast<std::int64_t>(lastStartIndex) + std::min(countInFirstDays, shown));
    }
    // The first day counts in full. If it was yesterday with 3 planned and it is now 12:00, the
    // count is 3 + 1 = 4, and start index 2 gives 6, which is 2 again.
    std::int64_t count = static_cast<std::int64_t>(countInFirstDays) + (afterA ? 1 : 0) + (afterC ? 1 : 0);
    DateTime day = lastFirsNotification.Date().AddDays(1);
    const int perDay = (afterA ? 1 : 0) + (afterB ? 1 : 0) + (afterC ? 1 : 0);
    // Ends because the returns above leave only a first date before today, so `day` starts at
    // today or earlier. When the first day was yesterday the loop does not run.
    while (day.Date() != today) {
        day = day.AddDays(1);
        count += perDay;
    }
    return Mod4(static_cast<std::int64_t>(lastStartIndex) + count);
}

void LocalNotificationManager::CreateNotificationsOnNewSession() {
    _notifiactionsPlan.clear();
    const DateTime now = DateTime::Now();
    const DateTime today = now.Date();
    const DateTime morning = At(today, 10, 15);
    const DateTime evening = At(today, 19, 45);

    // Must be read before `record` overwrites the three stored values it is worked out from.
    std::int64_t t =
        GetCurrentStartIndex(LastFirstNotificationDate(), LastFirstIndex(), LastCountNotificationsFirstDay());
    std::int32_t i = 0;
    // Appends one entry and moves both counters on, so ids follow the order of the calls and
    // consecutive entries get consecutive texts.
    auto plan = [&](const DateTime& time) {
        const NotificationLocalize texts = GetNotificationByIndex(t);
        Notification n;
        n.Id = kDailyBase + i;
        n.Title = texts.Title;
        n.Message = texts.Body;
        n.TargetTime = time;
        n.Data = Notification::DataMap{{"key", texts.Key}, {"notification_time", Sortable(time)}};
        NotificationInfo info;
        info.Id = n.Id;
        info.NotificationId = NotificationId::Daily;
        info.Time = time;
        info.Date = time.Date();
        info.Notification = std::move(n);
        _notifiactionsPlan.push_back(std::move(info));
        ++i;
        ++t;
    };
    // Stores `t` as the text index of the plan's first entry, so it has to run before the first
    // call of `plan`, which advances `t`.
    auto record = [&](const DateTime& first, std::int32_t count) {
        SetLastFirstIndex(static_cast<std::int32_t>(t));
        SetLastFirstNotificationDate(first);
        SetLastCountNotificationsFirstDay(count);
    };

    bool plannedToday = false;
    if (now < morning) {
        // The jittered time may already have passed, for instance 09:50 at 10:05;
        // PostNotifications then leaves that entry out. The time is drawn once and used twice, so
        // the stored date equals the planned one.
        const DateTime first = PlannedTime(today, 10, 0);
        record(first, 2);
        plan(first);
        plan(PlannedTime(today, 20, 30));
        plannedToday = true;
    } else if (now > morning && now < evening) {
        // The morning slot is over, so only the evening one is left and the first day counts 1.
        const DateTime first = PlannedTime(today, 20, 30);
        record(first, 1);
        plan(first);
        plannedToday = true;
    }
    const DateTime tomorrow = today.AddDays(1);
    const DateTime tomorrowMorning = PlannedTime(tomorrow, 10, 0);
    // Nothing was planned for today, so tomorrow morning becomes the recorded start of the plan.
    if (!plannedToday) record(tomorrowMorning, 3);
    plan(tomorrowMorning);
    plan(PlannedTime(tomorrow, 20, 30));
    for (int d = 2; d <= kDaysAhead; ++d) {
        const DateTime day = today.AddDays(d);
        plan(PlannedTime(day, 10, 0));
        plan(PlannedTime(day, 14, 0));
        plan(PlannedTime(day, 20, 30));
    }
    // The routine gets its own copy, so clearing or rebuilding _notifiactionsPlan does not disturb
    // a posting that is under way. The handle is kept so that ClearDisplayedNotifications can stop
    // it.
    _planingRoutine = CoroutineManager::StartCoroutineStatic(PostNotifications(_notifiactionsPlan));
    OnPlanBuilt.Invoke();
}

engine::Routine LocalNotificationManager::PostNotifications(std::vector<NotificationInfo> plan) {
    // Read once, so all entries are measured against the same moment however many frames the
    // posting takes.
    const DateTime now = DateTime::Now();
    std::vector<NotificationInfo> due;
    for (NotificationInfo& entry : plan)
        if (entry.Time >= now) due.push_back(std::move(entry));
    for (std::size_t k = 0; k < due.size(); ++k) {
        // The first entry goes out without a wait and each later one a frame after the one before,
        // which spreads a long plan over many frames.
        if (k > 0) {
            engine::NextFrame next;
            co_await next;
        }
        // Clears what an earlier plan may have left under the same id before the new one is sent.
        CancelId(due[k].Id);
        NotificationsManager::Instance().SendNotification(due[k].Notification);
    }
}

void LocalNotificationManager::CreateBonusGiftNotification() {
    using Client::Scripts::RewardsAfterShopLogic;
    if (!RemoteConfigManager<RemoteKey>::GetBool(RemoteKey::bonus_gift_enabled)) return;
    // From here on, each early return leaves the old bonus notification cancelled. With the
    // feature switched off, the return above comes before this and cancels nothing.
    CancelId(kBonusGiftId);
    if (RewardsAfterShopLogic::CountRewardsForToday() == 0) return;
    const DateTime last = RewardsAfterShopLogic::LastWatchedTime();
    const DateTime target = last.AddHours(1);
    // The reminder is due one hour after the last watched reward; if that has passed, none is
    // sent.
    if (DateTime::Now() > target) return;
    // Whole hours are compared, so 09:00 to 21:59 is accepted: a reward watched at 20:59 gets its
    // reminder at 21:59, one watched at 21:00 gets none.
    if (target.Hour() < 9 || target.Hour() > 21) return;
    const NotificationLocalize texts = LocalizationManager::GetNotification("notification_bonus_gift");
    NotificationInfo info;
    info.Id = kBonusGiftId;
    info.NotificationId = NotificationId::BonusGift;
    info.Time = target;
    info.Date = target.Date();
    info.Notification.Id = kBonusGiftId;
    info.Notification.Title = texts.Title;
    info.Notification.Message = texts.Body;
    info.Notification.TargetTime = target;
    // The handle is not kept, so ClearDisplayedNotifications does not stop this routine; with a
    // single entry it never waits for another frame.
    CoroutineManager::StartCoroutineStatic(PostNotifications({std::move(info)}));
}

}  // namespace lm
