/*
 * Shows, replaces and closes desktop notifications over D-Bus and reports clicks on them. Connect
 * opens the bus, checks that a service answers, reads its capabilities and subscribes to its two
 * signals. Show sends Notify without waiting and files the entry in _shown with the call's cookie;
 * Process later runs the handlers, which swap the cookie for the server's id. Clicks and closes
 * are then matched by that id, so Process has to be called regularly for _shown to follow what the
 * service does.
 */
#include "engine/native/FreedesktopNotifications.h"

#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::native {
namespace {

// sd-bus takes timeouts in microseconds, so 1000 ms becomes 1000000.
constexpr std::uint64_t kCallTimeoutUsec =
    static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(FreedesktopNotifications::kCallTimeout).count());
// Messages read per Process call, so a flooding peer cannot hold the frame.
constexpr int kMaxMessagesPerProcess = 64;

// sd-bus reports failures as negative errno values; the sign is turned before the lookup.
std::string ErrorText(int r) { return std::strerror(r < 0 ? -r : r); }

// Only looks for signs of a bus: a set address is taken as it is, while the runtime folder must
// hold a real socket. Connecting can still fail afterwards.
bool HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Works in one pass over the input, so the ampersands it inserts are not escaped a second time.
std::string EscapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Frees what sd-bus handed out when the scope ends.
struct MessageRef {
    sd_bus_message* m = nullptr;
    // sd-bus accepts null here, so a scope left before a message was made needs no test.
    ~MessageRef() { sd_bus_message_unref(m); }
};
struct ErrorRef {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~ErrorRef() { sd_bus_error_free(&e); }
    std::string Text() const { return e.message ? e.message : (e.name ? e.name : "unknown error"); }
};

// Calls a method of the service and waits for its answer; null, with the error, when none came.
sd_bus_message* CallNow(sd_bus* bus, const char* member, std::string& why) {
    MessageRef call;
    ErrorRef error;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_call(bus, &call.m, FreedesktopNotifications::kService,
                                           FreedesktopNotifications::kPath, FreedesktopNotifications::kService, member);
    if (r >= 0) r = sd_bus_call(bus, call.m, kCallTimeoutUsec, &error.e, &reply);
    if (r < 0) {
        // The service's own error text says more than the errno, so it is used when one was set.
        why = sd_bus_error_is_set(&error.e) ? error.Text() : ErrorText(r);
        return nullptr;
    }
    return reply;
}

}  // namespace

// sd-bus's handlers, which hand each message to its client.
struct BusCallbacks {
    // Returning 0 tells sd-bus that the handler succeeded and lets further handlers see the
    // message.
    static int NotifyReply(sd_bus_message* m, void* self, sd_bus_error*) {
        static_cast<FreedesktopNotifications*>(self)->OnNotifyReply(m);
        return 0;
    }
    static int ActionInvoked(sd_bus_message* m, void* self, sd_bus_error*) {
        static_cast<FreedesktopNotifications*>(self)->OnActionInvoked(m);
        return 0;
    }
    static int Closed(sd_bus_message* m, void* self, sd_bus_error*) {
        static_cast<FreedesktopNotifications*>(self)->OnClosed(m);
        return 0;
    }
};

std::unique_ptr<FreedesktopNotifications> FreedesktopNotifications::Connect(const std::string& address,
                                                                            Identity identity, std::string& why) {
    sd_bus* bus = nullptr;
    int r = 0;
    if (address.empty()) {
        if (!HasSessionBus()) {
            why = "no session bus (neither DBUS_SESSION_BUS_ADDRESS nor $XDG_RUNTIME_DIR/bus)";
            return nullptr;
        }
        r = sd_bus_open_user(&bus);
    } else {
        r = sd_bus_new(&bus);
        if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
        // Makes sd-bus register with the bus daemon on start, which is what gives this connection
        // its unique name. It has to be set before sd_bus_start.
        if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
        if (r >= 0) r = sd_bus_start(bus);
    }
    if (r < 0) {
        sd_bus_unref(bus);
        why = "cannot connect to the session bus: " + ErrorText(r);
        return nullptr;
    }
    // From here the object owns the bus, so each early return below releases the connection
    // through the destructor.
    std::unique_ptr<FreedesktopNotifications> self(new FreedesktopNotifications(bus, std::move(identity)));
    if (!self->ServerAnswers()) {
        why = "no notification service on the session bus";
        return nullptr;
    }
    // A failure is tolerated: _bodyMarkup stays false and bodies are sent unescaped.
    self->ReadCapabilities();
    // sd-bus keeps the raw pointer to the object. It stays valid because the object lives on the
    // heap and the destructor drops the slot.
    r = sd_bus_match_signal(bus, &self->_actionSlot, nullptr, kPath, kService, "ActionInvoked",
                            &BusCallbacks::ActionInvoked, self.get());
    if (r >= 0)
        r = sd_bus_match_signal(bus, &self->_closedSlot, nullptr, kPath, kService, "NotificationClosed",
                                &BusCallbacks::Closed, self.get());
    if (r < 0) {
        why = "cannot listen to the notification service: " + ErrorText(r);
        return nullptr;
    }
    return self;
}

FreedesktopNotifications::FreedesktopNotifications(sd_bus* bus, Identity identity)
    : _bus(bus), _identity(std::move(identity)) {}

FreedesktopNotifications::~FreedesktopNotifications() {
    sd_bus_slot_unref(_actionSlot);
    sd_bus_slot_unref(_closedSlot);
    // Sends what is still queued (closes), then drops the answers still due.
    sd_bus_flush_close_unref(_bus);
}

bool FreedesktopNotifications::ServerAnswers() {
    std::string why;
    MessageRef reply{CallNow(_bus, "GetServerInformation", why)};
    if (!reply.m) {
        Log::Debug("[FreedesktopNotifications] GetServerInformation: {}", why);
        return false;
    }
    const char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocol = nullptr;
    if (sd_bus_message_read(reply.m, "ssss", &name, &vendor, &version, &protocol) < 0) return false;
    // The sender is the service's unique bus name, not the well-known one. FromService compares
    // signals with it.
    if (const char* sender = sd_bus_message_get_sender(reply.m)) _owner = sender;
    Log::Debug("[FreedesktopNotifications] service {} {} ({})", name, version, vendor);
    return true;
}

bool FreedesktopNotifications::ReadCapabilities() {
    std::string why;
    MessageRef reply{CallNow(_bus, "GetCapabilities", why)};
    if (!reply.m) {
        Log::Warning("[FreedesktopNotifications] GetCapabilities: {}", why);
        return false;
    }
    char** caps = nullptr;
    if (sd_bus_message_read_strv(reply.m, &caps) < 0) return false;
    // sd_bus_message_read_strv hands over both the strings and the array, so each string is freed
    // in the loop and the array after it. A null array skips the loop.
    for (char** c = caps; c && *c; ++c) {
        if (std::strcmp(*c, "body-markup") == 0) _bodyMarkup = true;
        std::free(*c);
    }
    std::free(caps);
    return true;
}

void FreedesktopNotifications::Show(std::int32_t id, const std::string& title, const std::string& body,
                                    const std::string& link) {
    std::uint32_t replaces = 0;
    // Passing the server's id makes the service replace that notification in place; 0 asks for a
    // new one.
    if (auto it = _shown.find(id); it != _shown.end()) replaces = it->second.serverId;
    MessageRef call;
    const std::string text = _bodyMarkup ? EscapeMarkup(body) : body;
    int r = sd_bus_message_new_method_call(_bus, &call.m, kService, kPath, kService, "Notify");
    // The appends must follow the order of Notify's arguments: these five, then actions, hints and
    // the timeout.
    if (r >= 0) r = sd_bus_message_append(call.m, "susss", _identity.appName.c_str(), replaces, "", title.c_str(),
                                          text.c_str());
    // The count covers strings, not actions: one action is a key and its label. OnActionInvoked
    // looks for this key.
    if (r >= 0) r = sd_bus_message_append(call.m, "as", 2, "default", "Open");
    if (r >= 0) r = sd_bus_message_append(call.m, "a{sv}", 1, "desktop-entry", "s", _identity.desktopEntry.c_str());
    // -1 leaves the time on screen to the service.
    if (r >= 0) r = sd_bus_message_append(call.m, "i", -1);
    if (r >= 0)
        r = sd_bus_call_async(_bus, nullptr, call.m, &BusCallbacks::NotifyReply, this,
                              kCallTimeoutUsec);
    std::uint64_t cookie = 0;
    // The cookie is assigned when the message is sent, so it can be read only after the call.
    if (r >= 0) r = sd_bus_message_get_cookie(call.m, &cookie);
    if (r < 0) {
        Log::Warning("[FreedesktopNotifications] cannot show notification {}: {}", id, ErrorText(r));
        return;
    }
    // Reached only once the call was sent, so a failed Show leaves an earlier entry under this id
    // as it was.
    Shown& s = _shown[id];
    s.link = link;
    // Until the answer comes the entry keeps the replaced id, so a click on the old notification
    // still finds it. A first show keeps 0.
    s.serverId = replaces;
    s.cookie = cookie;
    // Showing an id again withdraws a close that was still waiting for the answer.
    s.closeWhenKnown = false;
}

void FreedesktopNotifications::SendClose(std::uint32_t serverId) {
    MessageRef call;
    int r = sd_bus_message_new_method_call(_bus, &call.m, kService, kPath, kService, "CloseNotification");
    if (r >= 0) r = sd_bus_message_append(call.m, "u", serverId);
    if (r >= 0) r = sd_bus_send(_bus, call.m, nullptr);
    if (r < 0) Log::Warning("[FreedesktopNotifications] cannot close notification: {}", ErrorText(r));
}

// Closes at once when the server's id is known, otherwise leaves a mark for OnNotifyReply. An
// unknown id does nothing.
void FreedesktopNotifications::Close(std::int32_t id) {
    auto it = _shown.find(id);
    if (it == _shown.end()) return;
    if (it->second.cookie != 0) {
        // Notify has not answered yet: close it when it does.
        it->second.closeWhenKnown = true;
        return;
    }
    SendClose(it->second.serverId);
    _shown.erase(it);
}

void FreedesktopNotifications::CloseAll() {
    // Works on a copy of the ids because Close may erase from _shown.
    std::vector<std::int32_t> ids = ShownIds();
    for (std::int32_t id : ids) Close(id);
}

std::vector<std::int32_t> FreedesktopNotifications::ShownIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& [id, s] : _shown)
        if (!s.closeWhenKnown) ids.push_back(id);
    return ids;
}

bool FreedesktopNotifications::Process(std::string& why) {
    for (int i = 0; i < kMaxMessagesPerProcess; ++i) {
        const int r = sd_bus_process(_bus, nullptr);
        if (r < 0) {
            why = "the session bus connection was lost: " + ErrorText(r);
            return false;
        }
        // 0 means that nothing is left to do. After 64 rounds the remaining messages wait for the
        // next call.
        if (r == 0) break;
    }
    return true;
}

bool FreedesktopNotifications::FromService(sd_bus_message* m) const {
    const char* sender = sd_bus_message_get_sender(m);
    // An empty _owner matches no sender, so signals do not count before a service has answered.
    return sender && !_owner.empty() && _owner == sender;
}

// Finds the entry by the cookie of the call being answered, then settles it: erased on an error,
// otherwise given its server id.
void FreedesktopNotifications::OnNotifyReply(sd_bus_message* m) {
    std::uint64_t cookie = 0;
    if (sd_bus_message_get_reply_cookie(m, &cookie) < 0) return;
    auto it = _shown.begin();
    while (it != _shown.end() && it->second.cookie != cookie) ++it;
    if (it == _shown.end()) return;  // replaced or closed meanwhile
    std::uint32_t serverId = 0;
    if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "u", &serverId) < 0) {
        const sd_bus_error* e = sd_bus_message_get_error(m);
        Log::Warning("[FreedesktopNotifications] the service did not show notification {}: {}", it->first,
                     e && e->message ? e->message : "no answer");
        _shown.erase(it);
        return;
    }
    // A service that was restarted has a new unique name; its answer makes that name the accepted
    // one.
    if (const char* sender = sd_bus_message_get_sender(m)) _owner = sender;
    it->second.serverId = serverId;
    // A zero cookie marks the entry as answered, and Close then sends its request directly.
    it->second.cookie = 0;
    // A Close that came before the answer is carried out now that the id to name is known.
    if (it->second.closeWhenKnown) {
        SendClose(serverId);
        _shown.erase(it);
    }
}

void FreedesktopNotifications::OnActionInvoked(sd_bus_message* m) {
    std::uint32_t serverId = 0;
    const char* action = nullptr;
    if (sd_bus_message_read(m, "us", &serverId, &action) < 0) return;
    if (!FromService(m)) {
        const char* sender = sd_bus_message_get_sender(m);
        Log::Warning("[FreedesktopNotifications] ignored an action from {}, not the notification service",
                     sender ? sender : "an unknown sender");
        return;
    }
    // Entries still waiting for a first answer hold 0, so a signal naming 0 must match none of
    // them.
    auto it = _shown.begin();
    while (it != _shown.end() && (serverId == 0 || it->second.serverId != serverId)) ++it;
    if (it == _shown.end()) {
        Log::Warning("[FreedesktopNotifications] ignored an action on notification {}, not shown by this app",
                     serverId);
        return;
    }
    if (std::strcmp(action, "default") != 0) return;
    // Copied because the handler may call Show or Close, which can change or erase the entry.
    const std::string link = it->second.link;
    if (onDefaultAction) onDefaultAction(link);
}

// Forgets the entry once the service reports it closed, so a later Show under the same id asks for
// a new notification.
void FreedesktopNotifications::OnClosed(sd_bus_message* m) {
    std::uint32_t serverId = 0, reason = 0;
    if (sd_bus_message_read(m, "uu", &serverId, &reason) < 0 || serverId == 0 || !FromService(m)) return;
    for (auto it = _shown.begin(); it != _shown.end(); ++it) {
        if (it->second.serverId == serverId) {
            _shown.erase(it);
            return;
        }
    }
}

}  // namespace engine::native
