/*
 * Records push calls as JSON lines and plays the scheduled notifications from the frame loop.
 * FireNotification puts an entry in _pending; the input-phase hook runs Update, which picks out
 * the due entries, reschedules or erases them, and passes them to Show. Show writes a record and,
 * while _service is set, also shows the notification on the desktop. _service is set at most once,
 * by Initialize, and is dropped for good when processing it fails, after which the plugin goes on
 * recording.
 */
#include "engine/native/DesktopPushPlugin.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/native/DeepLinks.h"
#include "engine/native/FreedesktopNotifications.h"
#include "engine/sdk/StandInLog.h"

namespace engine::native {
namespace {
using sdk::OrderedJson;

OrderedJson Call(const char* name, ActivityHandle activity) {
    OrderedJson j = OrderedJson::object();
    j["call"] = name;
    j["activity"] = activity.id;
    return j;
}

OrderedJson TextOrNull(const std::optional<std::string>& text) {
    return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

void Record(const OrderedJson& record) { sdk::StandInLog::Append(DesktopPushPlugin::kLogFile, record); }
}  // namespace

DesktopPushPlugin::DesktopPushPlugin() : DesktopPushPlugin(Settings{}) {}

DesktopPushPlugin::DesktopPushPlugin(Settings settings) : _settings(std::move(settings)) {
    // The hook may run once more after removal (hooks of a phase run from a copy).
    std::weak_ptr<const bool> alive = _alive;
    // The second function tells the loop when the plugin next has something due. Both capture a
    // raw this, so they look at alive before touching the plugin.
    _hook = App::AddHook(
        FramePhase::Input,
        [this, alive] {
            if (!alive.expired()) Update();
        },
        [this, alive] { return alive.expired() ? App::kNever : NextDue(); });
}

DesktopPushPlugin::~DesktopPushPlugin() {
    // The token goes first, so a copy of the hook that runs after this point finds it expired and
    // leaves the destroyed object alone.
    _alive.reset();
    App::RemoveHook(_hook);
}

void DesktopPushPlugin::Initialize(ActivityHandle activity) {
    Record(Call("Initialize", activity));
    // Connecting is tried once, whether or not it works; later calls are only recorded.
    if (_connectTried) return;
    _connectTried = true;
    if (!_settings.showOnDesktop) {
        Log::Info("[DesktopPushPlugin] headless: notifications are only recorded in logs/{}", kLogFile);
        return;
    }
    std::string why;
    _service = FreedesktopNotifications::Connect(_settings.busAddress,
                                                 {_settings.appName, _settings.desktopEntry}, why);
    if (!_service) {
        Log::Warning("[DesktopPushPlugin] {}: notifications are only recorded in logs/{}", why, kLogFile);
        return;
    }
    // The handler captures nothing of the plugin. The click is recorded before the link is
    // delivered, so the log keeps that order whatever the link's handlers do.
    _service->onDefaultAction = [](const std::string& link) {
        OrderedJson j = OrderedJson::object();
        j["event"] = "clicked";
        j["uri"] = link;
        Record(j);
        DeepLinks::Deliver(link);
    };
}

void DesktopPushPlugin::CreateChanel(ActivityHandle activity) { Record(Call("CreateChanel", activity)); }

void DesktopPushPlugin::FireNotification(ActivityHandle activity, const std::string& title,
                                         const std::string& message, std::int64_t delaySeconds, std::int32_t id,
                                         const std::string& activityName, bool ongoing,
                                         const std::optional<std::string>& largeIcon, bool autoCancel,
                                         std::int64_t repeatSeconds, std::int64_t endRepeatSeconds,
                                         const std::string& uri, const std::optional<std::string>& sound) {
    OrderedJson j = Call("FireNotification", activity);
    j["title"] = title;
    j["message"] = message;
    j["delay_seconds"] = delaySeconds;
    j["id"] = id;
    j["activity_name"] = activityName;
    j["ongoing"] = ongoing;
    j["large_icon"] = TextOrNull(largeIcon);
    j["auto_cancel"] = autoCancel;
    j["repeat_seconds"] = repeatSeconds;
    j["end_repeat_seconds"] = endRepeatSeconds;
    j["uri"] = uri;
    j["sound"] = TextOrNull(sound);
    Record(j);

    const auto now = Clock::UtcNow();
    Scheduled s;
    s.id = id;
    s.title = title;
    s.message = message;
    s.uri = uri;
    // A negative delay counts as zero, which makes the entry due at the next Update.
    s.due = now + std::chrono::seconds(std::max<std::int64_t>(delaySeconds, 0));
    s.repeatSeconds = std::max<std::int64_t>(repeatSeconds, 0);
    // A negative value leaves endRepeat unset, so the repetition has no end. The end is counted
    // from this call, not from the first showing.
    if (endRepeatSeconds >= 0) s.endRepeat = now + std::chrono::seconds(endRepeatSeconds);
    // A notification posted again under its id replaces the earlier one.
    std::erase_if(_pending, [id](const Scheduled& p) { return p.id == id; });
    _pending.push_back(std::move(s));
}

void DesktopPushPlugin::Cancel(const char* call, ActivityHandle activity, std::int32_t id) {
    OrderedJson j = Call(call, activity);
    j["id"] = id;
    Record(j);
    // Both steps are needed: the entry may still be waiting, already be on the desktop, or both
    // when it repeats.
    std::erase_if(_pending, [id](const Scheduled& p) { return p.id == id; });
    if (_service) _service->Close(id);
}

void DesktopPushPlugin::CancelNotification(ActivityHandle activity, std::int32_t id) {
    Cancel("CancelNotification", activity, id);
}

void DesktopPushPlugin::CancelRepeatingNotification(ActivityHandle activity, std::int32_t id) {
    Cancel("CancelRepeatingNotification", activity, id);
}

void DesktopPushPlugin::ClearAllNotifications(ActivityHandle activity) {
    Record(Call("ClearAllNotifications", activity));
    // Only notifications already shown are closed. _pending is left as it is, so scheduled ones
    // still come due.
    if (_service) _service->CloseAll();
}

bool DesktopPushPlugin::IsNotificationEnabled(ActivityHandle activity) {
    // Without a connected service the answer is false, even though calls are still recorded.
    const bool answer = _service && _service->ServerAnswers();
    OrderedJson j = Call("IsNotificationEnabled", activity);
    j["answer"] = answer;
    Record(j);
    return answer;
}

void DesktopPushPlugin::RequestPermission(const std::string& permission, PermissionCallbacks callbacks) {
    OrderedJson j = OrderedJson::object();
    j["call"] = "RequestPermission";
    j["permission"] = permission;
    Record(j);
    // Permission is granted on the spot, so the callback runs before this method returns.
    if (callbacks.granted) callbacks.granted(permission);
}

std::vector<DesktopPushPlugin::Scheduled> DesktopPushPlugin::Pending() const {
    std::vector<Scheduled> out = _pending;
    // The stable sort keeps entries with the same time in the order they were posted.
    std::stable_sort(out.begin(), out.end(), [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; });
    return out;
}

void DesktopPushPlugin::Show(const Scheduled& n) {
    OrderedJson j = OrderedJson::object();
    j["event"] = "due";
    j["id"] = n.id;
    j["title"] = n.title;
    j["message"] = n.message;
    j["uri"] = n.uri;
    j["on_desktop"] = _service != nullptr;
    Record(j);
    if (_service) _service->Show(n.id, n.title, n.message, n.uri);
}

// The first scheduled notification's time on the real-time clock; wall-clock
// changes meanwhile are seen when a loop asks again.
double DesktopPushPlugin::NextDue() const {
    if (_pending.empty()) return App::kNever;
    auto first = _pending.front().due;
    for (const Scheduled& n : _pending) first = std::min(first, n.due);
    const double left = std::chrono::duration<double>(first - Clock::UtcNow()).count();
    // An overdue entry gives a negative remainder, which is raised to zero so that the result is
    // the present moment and not a time in the past.
    return Time::realtimeSinceStartup() + std::max(0.0, left);
}

void DesktopPushPlugin::Update() {
    if (!_pending.empty()) {
        // One reading of the clock serves the whole pass, so all entries are judged against the
        // same moment.
        const auto now = Clock::UtcNow();
        std::vector<Scheduled> due;
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            // The copy keeps the old due time, which the sort below needs, while the entry itself
            // may move on to its next time.
            due.push_back(*it);
            if (it->repeatSeconds > 0) {
                // The next repetition after now; those missed meanwhile show as one.
                const auto step = std::chrono::seconds(it->repeatSeconds);
                auto next = it->due + step;
                // With due 100, a step of 10 and now 120, next starts at 110; (120 - 110) / 10 + 1
                // = 2 steps bring it to 130. The added step keeps next strictly after now, so the
                // entry cannot come due twice in one pass.
                if (next <= now) next += step * ((now - next) / step + 1);
                // A repetition falling exactly on the end still counts. One past it drops through
                // to the erase below, as a single notification does.
                if (!it->endRepeat || next <= *it->endRepeat) {
                    it->due = next;
                    ++it;
                    continue;
                }
            }
            it = _pending.erase(it);
        }
        std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; });
        // Showing waits until the loop is done, so _pending is settled before the service is
        // called.
        for (const Scheduled& n : due) Show(n);
    }
    if (_service) {
        std::string why;
        // The service is dropped only after Process has returned, so it is not destroyed inside
        // its own call.
        if (!_service->Process(why)) DropService(why);
    }
}

void DesktopPushPlugin::DropService(const std::string& why) {
    Log::Warning("[DesktopPushPlugin] {}: notifications are only recorded from now on", why);
    // With the pointer null, Show and Cancel skip the desktop and IsNotificationEnabled answers
    // false. Entries in _pending stay and are recorded when due.
    _service.reset();
}

}  // namespace engine::native
