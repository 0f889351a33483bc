/*
 * Keeps two separate logs under one mutex: plugin calls as Call records, and permission requests
 * with their callbacks. The plugin methods build a record with Named, fill in any further
 * arguments and append it with Add. Permission requests wait until the test calls Grant, Deny or
 * DenyAndDontAskAgain, which run the matching callback on the test's own thread. The reading
 * methods return copies, so a test can go through them while other threads still add entries.
 */
#pragma once
// Test stand-in for the local-notification plugin: records every call in
// order with its arguments, answers what the test sets, and keeps permission
// requests so the test answers them (from any thread).

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/native/PushPlugin.h"

namespace engine::native {

class FakePushPlugin : public IPushPlugin {
public:
    // One call: its name, the activity, and the arguments of the calls that have them.
    struct Call {
        std::string name;
        ActivityHandle activity;
        // Stays 0 for calls that carry no id, so a 0 here does not prove that an id was passed.
        std::int32_t id = 0;
        std::string title;
        std::string message;
        std::int64_t delaySeconds = 0;
        std::string activityName;
        bool ongoing = false;
        std::optional<std::string> largeIcon;
        bool autoCancel = false;
        std::int64_t repeatSeconds = 0;
        std::int64_t endRepeatSeconds = 0;
        std::string uri;
        std::optional<std::string> sound;
    };

    // Grant and Deny leave this flag alone; a test that wants later checks to agree with the
    // answer sets it as well. It is read without the mutex, so set it before other threads use the
    // fake.
    bool permissionGranted = false;
    bool notificationsEnabled = true;

    void Initialize(ActivityHandle activity) override { Add(Named("Initialize", activity)); }
    void CreateChanel(ActivityHandle activity) override { Add(Named("CreateChanel", activity)); }
    void FireNotification(ActivityHandle activity, const std::string& title, const std::string& message,
                          std::int64_t delaySeconds, std::int32_t id, const std::string& activityName, bool ongoing,
                          const std::optional<std::string>& largeIcon, bool autoCancel, std::int64_t repeatSeconds,
                          std::int64_t endRepeatSeconds, const std::string& uri,
                          const std::optional<std::string>& sound) override {
        // The record is filled in without the lock, since no other thread can see it before Add
        // appends it.
        Call c = Named("FireNotification", activity, id);
        c.title = title;
        c.message = message;
        c.delaySeconds = delaySeconds;
        c.activityName = activityName;
        c.ongoing = ongoing;
        c.largeIcon = largeIcon;
        c.autoCancel = autoCancel;
        c.repeatSeconds = repeatSeconds;
        c.endRepeatSeconds = endRepeatSeconds;
        c.uri = uri;
        c.sound = sound;
        Add(std::move(c));
    }
    void CancelNotification(ActivityHandle activity, std::int32_t id) override {
        Add(Named("CancelNotification", activity, id));
    }
    void CancelRepeatingNotification(ActivityHandle activity, std::int32_t id) override {
        Add(Named("CancelRepeatingNotification", activity, id));
    }
    void ClearAllNotifications(ActivityHandle activity) override {
        Add(Named("ClearAllNotifications", activity));
    }
    bool IsNotificationEnabled(ActivityHandle activity) override {
        // The question itself is logged too, so it shows up in CallNames between the calls around
        // it.
        Add(Named("IsNotificationEnabled", activity));
        return notificationsEnabled;
    }
    // Gives one answer for whatever permission is named, and leaves no entry in the call log.
    bool IsPermissionGranted(const std::string&) const override { return permissionGranted; }
    void RequestPermission(const std::string& permission, PermissionCallbacks callbacks) override {
        std::lock_guard lock(_m);
        // Both lists grow under the same lock, so equal positions belong to the same request;
        // Answer relies on this when it takes the last entry of each.
        _permissions.push_back(permission);
        _requests.push_back(std::move(callbacks));
    }

    // The user's answer to the last request, as the platform would give it.
    void Grant() { Answer(&PermissionCallbacks::granted); }
    void Deny() { Answer(&PermissionCallbacks::denied); }
    void DenyAndDontAskAgain() { Answer(&PermissionCallbacks::deniedAndDontAskAgain); }

    std::vector<Call> Calls() const {
        std::lock_guard lock(_m);
        return _calls;
    }
    std::vector<std::string> CallNames() const {
        std::lock_guard lock(_m);
        std::vector<std::string> names;
        for (const auto& c : _calls) names.push_back(c.name);
        return names;
    }
    std::vector<Call> CallsNamed(const std::string& name) const {
        std::lock_guard lock(_m);
        std::vector<Call> out;
        for (const auto& c : _calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    // Empties just the call log; the permission names and the waiting callbacks stay, so a request
    // made earlier can still be answered.
    void ClearCalls() {
        std::lock_guard lock(_m);
        _calls.clear();
    }
    // The permissions asked for, in order.
    std::vector<std::string> RequestedPermissions() const {
        std::lock_guard lock(_m);
        return _permissions;
    }

private:
    static Call Named(const char* name, ActivityHandle activity, std::int32_t id = 0) {
        Call c;
        c.name = name;
        c.activity = activity;
        c.id = id;
        return c;
    }
    void Add(Call c) {
        std::lock_guard lock(_m);
        _calls.push_back(std::move(c));
    }
    // Takes a pointer to the callback member to run, so the three answers share one path. Without
    // a request it does nothing. The request is not removed, so a second answer reaches the same
    // callbacks again.
    void Answer(std::function<void(const std::string&)> PermissionCallbacks::*which) {
        PermissionCallbacks callbacks;
        std::string permission;
        {
            std::lock_guard lock(_m);
            if (_requests.empty()) return;
            // Copied out so that the callback runs after the lock is released: a callback that
            // calls back into this fake would otherwise block on the mutex its own thread holds.
            callbacks = _requests.back();
            permission = _permissions.back();
        }
        if (callbacks.*which) (callbacks.*which)(permission);
    }

    // Mutable because the const reading methods lock it as well.
    mutable std::mutex _m;
    std::vector<Call> _calls;
    std::vector<PermissionCallbacks> _requests;
    std::vector<std::string> _permissions;
};

}  // namespace engine::native
