/*
 * Lets a test observe and answer desktop notification traffic on a bus it names. The constructor
 * starts the thread and returns once Run has either taken the service name or failed, so a test
 * should check Started first. After that only the service thread uses the two connections: its
 * handlers store what arrives, and Invoke queues a command for its loop. State shared between
 * threads is atomic or guarded by _m, and the destructor stops the loop and joins.
 */
#pragma once
// A small desktop notification service for tests: owns
// "org.freedesktop.Notifications" on a bus and answers Notify,
// CloseNotification, GetCapabilities and GetServerInformation, recording what
// it was asked. It runs on its own thread with its own connection; a second
// connection (the intruder) can send the service's signals under another name.

#include <systemd/sd-bus.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lmtest {

class FakeNotificationService {
public:
    struct Notify {
        std::string appName;
        std::uint32_t replacesId = 0;
        std::string icon;
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
        std::map<std::string, std::string> hints;  // the text hints
        std::int32_t expireTimeout = 0;
        std::uint32_t id = 0;  // the id the service answered with
    };

    FakeNotificationService(std::string address, bool bodyMarkup)
        : _address(std::move(address)), _bodyMarkup(bodyMarkup) {
        _thread = std::thread([this] { Run(); });
        // The wait tests a flag, so a thread that is done before the wait begins is not missed.
        // The flag is set on failure too; Started then returns false.
        std::unique_lock lock(_m);
        _cv.wait(lock, [this] { return _ready; });
    }
    ~FakeNotificationService() {
        // The loop checks this between passes, and its wait lasts at most 5 ms. Commands still
        // queued when it ends are not run.
        _stop = true;
        _thread.join();
    }
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    // The name is owned and the service answers.
    bool Started() const {
        std::lock_guard lock(_m);
        return _owned;
    }
    // Returns a copy made under the lock, as the service thread may append at the same time.
    std::vector<Notify> Notifies() const {
        std::lock_guard lock(_m);
        return _notifies;
    }
    std::vector<std::uint32_t> Closed() const {
        std::lock_guard lock(_m);
        return _closed;
    }
    // ActionInvoked from the service itself, or from the intruder's connection.
    void Invoke(std::uint32_t id, const std::string& action) { Emit(false, id, action); }
    void InvokeAsIntruder(std::uint32_t id, const std::string& action) { Emit(true, id, action); }
    // Signals sent so far (both connections), once they left the connection.
    int SignalsSent() const { return _signals.load(); }

private:
    // sd-bus takes plain function pointers; self is the pointer given to sd_bus_add_object_vtable.
    static int OnNotify(sd_bus_message* m, void* self, sd_bus_error*) {
        return static_cast<FakeNotificationService*>(self)->HandleNotify(m);
    }
    static int OnClose(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* s = static_cast<FakeNotificationService*>(self);
        std::uint32_t id = 0;
        if (sd_bus_message_read(m, "u", &id) < 0) return -EINVAL;
        {
            std::lock_guard lock(s->_m);
            s->_closed.push_back(id);
        }
        // Sent before the reply on the same connection, so the client gets the signal first. The
        // id is not checked against those handed out.
        sd_bus_emit_signal(s->_bus, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "NotificationClosed", "uu", id, 3u);
        return sd_bus_reply_method_return(m, "");
    }
    static int OnCapabilities(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* s = static_cast<FakeNotificationService*>(self);
        // The number after "as" is the count of strings and must match the arguments that follow.
        if (s->_bodyMarkup) return sd_bus_reply_method_return(m, "as", 3, "actions", "body", "body-markup");
        return sd_bus_reply_method_return(m, "as", 2, "actions", "body");
    }
    static int OnInformation(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "ssss", "fake-notifications", "lettermaze tests", "1.0", "1.2");
    }

    // Reads the arguments in the order of the signature, since a message is read front to back.
    // Strings read from it belong to the message and are copied. A failed read that returns
    // -EINVAL leaves nothing recorded, and sd-bus answers the caller with an error.
    int HandleNotify(sd_bus_message* m) {
        Notify n;
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        if (sd_bus_message_read(m, "susss", &app, &n.replacesId, &icon, &summary, &body) < 0) return -EINVAL;
        n.appName = app;
        n.icon = icon;
        n.summary = summary;
        n.body = body;
        char** actions = nullptr;
        // The caller owns the array and each string in it, so both are freed here. The loop's null
        // test covers an empty list.
        if (sd_bus_message_read_strv(m, &actions) < 0) return -EINVAL;
        for (char** a = actions; a && *a; ++a) {
            n.actions.emplace_back(*a);
            free(*a);
        }
        free(actions);
        if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return -EINVAL;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            const char* contents = nullptr;
            // The type inside the variant decides: text is stored, while a byte, for one, is
            // skipped. The value must be consumed either way, or the dictionary entry could not be
            // left.
            sd_bus_message_peek_type(m, nullptr, &contents);
            if (contents && std::string(contents) == "s") {
                const char* value = nullptr;
                sd_bus_message_read(m, "v", "s", &value);
                n.hints[key] = value;
            } else {
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        if (sd_bus_message_read(m, "i", &n.expireTimeout) < 0) return -EINVAL;
        {
            std::lock_guard lock(_m);
            // A replacement keeps its id and new ones count from 1: a first call gets 1, a call
            // replacing 1 gets 1 again, the next new one 2. It is stored before the reply, so a
            // client that has its id finds the call in Notifies.
            n.id = n.replacesId != 0 ? n.replacesId : ++_nextId;
            _notifies.push_back(n);
        }
        return sd_bus_reply_method_return(m, "u", n.id);
    }

    // The caller must release the connection it gets. On failure a half-made one is released here
    // and the result is null.
    static sd_bus* Open(const std::string& address) {
        sd_bus* bus = nullptr;
        if (sd_bus_new(&bus) < 0) return nullptr;
        if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
            sd_bus_start(bus) < 0) {
            sd_bus_unref(bus);
            return nullptr;
        }
        return bus;
    }

    void Emit(bool intruder, std::uint32_t id, const std::string& action) {
        std::lock_guard lock(_m);
        // An sd-bus connection must not be used by several threads at once, so this runs later on
        // the service thread, with copies of id and action.
        _commands.push_back([this, intruder, id, action] {
            sd_bus* from = intruder ? _intruder : _bus;
            sd_bus_emit_signal(from, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               "ActionInvoked", "us", id, action.c_str());
            sd_bus_flush(from);
            ++_signals;
        });
    }

    void Run() {
        // Static because sd-bus keeps a pointer to the table, not a copy.
        static const sd_bus_vtable kVtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationService::OnNotify, 0),
            SD_BUS_METHOD("CloseNotification", "u", "", &FakeNotificationService::OnClose, 0),
            SD_BUS_METHOD("GetCapabilities", "", "as", &FakeNotificationService::OnCapabilities, 0),
            SD_BUS_METHOD("GetServerInformation", "", "ssss", &FakeNotificationService::OnInformation, 0),
            SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
            SD_BUS_SIGNAL("ActionInvoked", "us", 0),
            SD_BUS_VTABLE_END};
        _bus = Open(_address);
        _intruder = Open(_address);
        sd_bus_slot* slot = nullptr;
        // The methods are registered before the name is requested, so a client that sees the name
        // finds them. The intruder never asks for the name, so its signals carry a different
        // sender.
        bool owned = _bus && _intruder &&
                     sd_bus_add_object_vtable(_bus, &slot, "/org/freedesktop/Notifications",
                                              "org.freedesktop.Notifications", kVtable, this) >= 0 &&
                     sd_bus_request_name(_bus, "org.freedesktop.Notifications", 0) >= 0;
        {
            std::lock_guard lock(_m);
            _owned = owned;
            _ready = true;
        }
        _cv.notify_all();
        while (owned && !_stop) {
            std::vector<std::function<void()>> commands;
            {
                std::lock_guard lock(_m);
                // Swapped out so the commands run without the lock and a flush does not hold up
                // Emit.
                commands.swap(_commands);
            }
            for (auto& c : commands) c();
            while (sd_bus_process(_bus, nullptr) > 0) {
            }
            while (sd_bus_process(_intruder, nullptr) > 0) {
            }
            // The limit is in microseconds. A queued command does not wake this wait, so it can be
            // delayed by up to 5 ms.
            sd_bus_wait(_bus, 5000);
        }
        // The slot belongs to _bus and is released first. This is also reached after a failed
        // start, when the pointers may be null and the calls do nothing.
        sd_bus_slot_unref(slot);
        sd_bus_flush_close_unref(_intruder);
        sd_bus_flush_close_unref(_bus);
    }

    std::string _address;
    bool _bodyMarkup;
    sd_bus* _bus = nullptr;
    sd_bus* _intruder = nullptr;
    std::atomic<bool> _stop{false};
    std::atomic<int> _signals{0};
    // Guards the two flags below, _nextId, the records and _commands; mutable so the const getters
    // can lock it.
    mutable std::mutex _m;
    std::condition_variable _cv;
    bool _ready = false;
    bool _owned = false;
    std::uint32_t _nextId = 0;
    std::vector<Notify> _notifies;
    std::vector<std::uint32_t> _closed;
    std::vector<std::function<void()>> _commands;
    std::thread _thread;
};

}  // namespace lmtest
