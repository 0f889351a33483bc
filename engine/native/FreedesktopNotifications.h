#pragma once
// A client of the desktop's notification service (the freedesktop.org
// "org.freedesktop.Notifications" interface) on a D-Bus bus, through sd-bus.
// Everything runs on the caller's thread: calls that need an answer at once
// (connecting, GetServerInformation, GetCapabilities) wait at most kCallTimeout,
// Notify answers and the service's signals are read by Process().
//
// Notifications are known by the caller's ids. A click on one ("default"
// action) hands its link to onDefaultAction; ActionInvoked and
// NotificationClosed count only when they come from the service that answered
// this client last and name a notification this client showed.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace engine::native {

class FreedesktopNotifications {
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr std::chrono::milliseconds kCallTimeout{1000};

    struct Identity {
        std::string appName;       // Notify's app_name
        std::string desktopEntry;  // the "desktop-entry" hint: the desktop file's name without ".desktop"
    };

    // The session bus of the environment when `address` is empty (none
    // without DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus), else the bus
    // at that address. Null, with the reason in `why`, when there is no bus or
    // no service answers GetServerInformation.
    static std::unique_ptr<FreedesktopNotifications> Connect(const std::string& address, Identity identity,
                                                             std::string& why);
    ~FreedesktopNotifications();
    FreedesktopNotifications(const FreedesktopNotifications&) = delete;
    FreedesktopNotifications& operator=(const FreedesktopNotifications&) = delete;

    // Whether the service answers GetServerInformation now.
    bool ServerAnswers();
    // The service lists "body-markup": bodies are sent with &, < and > escaped.
    bool BodyMarkup() const { return _bodyMarkup; }

    // Shows a notification (replacing one shown under the same id).
    void Show(std::int32_t id, const std::string& title, const std::string& body, const std::string& link);
    // Closes the notification shown under the id, when there is one.
    void Close(std::int32_t id);
    void CloseAll();
    // The ids shown and not yet closed.
    std::vector<std::int32_t> ShownIds() const;

    // Reads what arrived. False, with the reason, once the connection is lost.
    bool Process(std::string& why);

    std::function<void(const std::string& link)> onDefaultAction;

private:
    struct Shown {
        std::string link;
        std::uint32_t serverId = 0;   // 0 until Notify has answered
        std::uint64_t cookie = 0;     // the Notify call waiting for its answer
        bool closeWhenKnown = false;  // closed before Notify answered
    };

    FreedesktopNotifications(sd_bus* bus, Identity identity);
    bool ReadCapabilities();
    void SendClose(std::uint32_t serverId);
    bool FromService(sd_bus_message* m) const;
    void OnNotifyReply(sd_bus_message* m);
    void OnActionInvoked(sd_bus_message* m);
    void OnClosed(sd_bus_message* m);
    friend struct BusCallbacks;

    sd_bus* _bus = nullptr;
    Identity _identity;
    std::string _owner;  // the unique bus name of the service that answered last
    bool _bodyMarkup = false;
    std::map<std::int32_t, Shown> _shown;
    sd_bus_slot* _actionSlot = nullptr;
    sd_bus_slot* _closedSlot = nullptr;
};

}  // namespace engine::native
