/*
 * Holds the single bridge object and drives the Android push plugin through it. Initialize either
 * creates the channel and sets the ready flag at once, or requests the permission and leaves both
 * to the granted answer; until then SendNotification and CancelID return without effect. An answer
 * travels from the plugin's callback through the main-thread queue to the live instance. The
 * scheme is kept outside the instance, so building a link does not create the bridge.
 */
#include "services/notifications/NotificationsManager.h"

#include "engine/core/MainThreadQueue.h"
#include "runtime/prefs/PlayerPrefsExtensions.h"

namespace lm {
namespace {
std::unique_ptr<NotificationsManager>& Slot() {
    static std::unique_ptr<NotificationsManager> instance;
    return instance;
}
std::string& SchemeValue() {
    static std::string scheme = "mintora";
    return scheme;
}

// An answer of the platform, run on the main thread while the bridge lives.
std::function<void(const std::string&)> OnMainThread(std::weak_ptr<const bool> alive,
                                                     void (*answer)(NotificationsManager&)) {
    // The token is tested inside the posted task, because the singleton can be dropped between the
    // callback and the queue's run. Testing Slot() alone would not do: after a reset it may hold a
    // new instance, which must not receive the old one's answer.
    return [alive, answer](const std::string&) {
        engine::MainThreadQueue::Post([alive, answer] {
            if (!alive.expired() && Slot()) answer(*Slot());
        });
    };
}
}  // namespace

NotificationsManager& NotificationsManager::Instance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!Slot()) Slot().reset(new NotificationsManager());
    return *Slot();
}

void NotificationsManager::ResetInstance() {
    Slot().reset();
    SchemeValue() = "mintora";
}

const std::string& NotificationsManager::Scheme() { return SchemeValue(); }

bool NotificationsManager::IsPermissionAsked() { return PlayerPrefsExtensions::GetBool(PermissionAskedKey, false); }
void NotificationsManager::SetIsPermissionAsked(bool value) { PlayerPrefsExtensions::SetBool(PermissionAskedKey, value); }

NotificationsManager::NotificationsManager()
    : _playerActivityContext(engine::native::AndroidActivity().CurrentActivity()),
      _androidPushManager(engine::native::PushPlugin()) {
    _androidPushManager->Initialize(_playerActivityContext);
}

NotificationsManager::~NotificationsManager() = default;

void NotificationsManager::Initialize(const std::string& scheme) {
    // Stored before the permission branch, so links carry the caller's scheme even while the
    // answer is awaited.
    SchemeValue() = scheme;
    // Once the request has been made, later calls skip this branch even if the user refused, and
    // go on to create the channel. The ready flag therefore does not prove that notifications are
    // allowed; IsNotificationsAllowed asks the plugin.
    if (engine::native::AndroidActivity().SdkInt() > 32 && !IsPermissionAsked() &&
        !_androidPushManager->IsPermissionGranted(PermissionName)) {
        engine::native::PermissionCallbacks callbacks;
        callbacks.granted = OnMainThread(_alive, [](NotificationsManager& m) { m.OnPermissionGranted(); });
        callbacks.denied = OnMainThread(_alive, [](NotificationsManager& m) { m.OnPermissionDenied(); });
        callbacks.deniedAndDontAskAgain = OnMainThread(_alive, [](NotificationsManager& m) { m.OnPermissionDenied(); });
        _androidPushManager->RequestPermission(PermissionName, std::move(callbacks));
        // Set as soon as the request is handed over, whatever the answer will be.
        SetIsPermissionAsked(true);
        return;
    }
    _androidPushManager->CreateChanel(_playerActivityContext);
    _isInited = true;
}

// OnPermission comes last, so a handler can already send notifications.
void NotificationsManager::OnPermissionGranted() {
    _androidPushManager->CreateChanel(_playerActivityContext);
    _isInited = true;
    OnPermission.Invoke(true);
}

// The ready flag stays as it was: after a refused first request, sending and cancelling do nothing
// until Initialize is called again.
void NotificationsManager::OnPermissionDenied() { OnPermission.Invoke(false); }

void NotificationsManager::SendNotification(const Notification& n) {
    if (!_isInited) return;
    // The delay is computed here, so it counts from the moment of sending; a target already past
    // is handed on as zero or a negative number.
    _androidPushManager->FireNotification(_playerActivityContext, n.Title, n.Message, n.GetDelay(), n.Id, activityName,
                                          false, std::nullopt, true, n.GetRepeatTimeSpan(), n.GetEndRepeat(), n.Uri(),
                                          std::nullopt);
}

void NotificationsManager::CancelID(std::int32_t id, bool repeat) {
    if (!_isInited) return;
    if (repeat)
        _androidPushManager->CancelRepeatingNotification(_playerActivityContext, id);
    else
        _androidPushManager->CancelNotification(_playerActivityContext, id);
}

void NotificationsManager::ClearAll() { _androidPushManager->ClearAllNotifications(_playerActivityContext); }

bool NotificationsManager::IsNotificationsAllowed() {
    return _androidPushManager->IsNotificationEnabled(_playerActivityContext);
}

}  // namespace lm
