/*
 * Derives reachability from two kernel sources: the route table names the candidate interfaces,
 * and each one's operstate file can rule it out. GetReachability reads both afresh on each call
 * and stops at the first usable interface. The desktop source answers only with local area network
 * or not reachable.
 */
#include "engine/native/Connectivity.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace engine::native {
namespace {
std::shared_ptr<IConnectivity>& Current() {
    static std::shared_ptr<IConnectivity> c = std::make_shared<DesktopConnectivity>();
    return c;
}
constexpr unsigned long kRouteUp = 0x1;  // RTF_UP
}  // namespace

IConnectivity& Connectivity() { return *Current(); }
void SetConnectivity(std::shared_ptr<IConnectivity> source) {
    Current() = source ? std::move(source) : std::make_shared<DesktopConnectivity>();
}

DesktopConnectivity::DesktopConnectivity(std::string routeTable, std::string interfaces)
    : _routeTable(std::move(routeTable)), _interfaces(std::move(interfaces)) {}

std::vector<std::string> DesktopConnectivity::RoutedInterfaces(std::string_view routeTable) {
    std::vector<std::string> out;
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        unsigned long f = 0;
        auto [end, ec] = std::from_chars(flags.data(), flags.data() + flags.size(), f, 16);
        // Flags are hexadecimal and must parse to the last character. "0003" gives 3, and 3 & 1 is
        // nonzero, so that route is up.
        if (ec != std::errc() || end != flags.data() + flags.size()) continue;
        if (iface == "lo" || (f & kRouteUp) == 0) continue;
        // An interface often has several routes; it is listed once, at its first place in the
        // table.
        if (std::find(out.begin(), out.end(), iface) == out.end()) out.push_back(iface);
    }
    return out;
}

bool DesktopConnectivity::InterfaceUp(const std::string& name) const {
    // The name becomes one folder in a path, so names that would lead elsewhere are refused.
    if (name.find('/') != std::string::npos || name == "." || name == "..") return false;
    std::ifstream in(_interfaces + "/" + name + "/operstate");
    std::string state;
    if (!(in >> state)) return true;  // no state to read: the route decides
    // Other states, "unknown" among them, count as up.
    return state != "down" && state != "lowerlayerdown" && state != "notpresent";
}

Reachability DesktopConnectivity::GetReachability() {
    std::ifstream in(_routeTable);
    // A route table that cannot be opened counts as no network.
    if (!in) return Reachability::NotReachable;
    std::ostringstream text;
    text << in.rdbuf();
    for (const auto& iface : RoutedInterfaces(text.str()))
        if (InterfaceUp(iface)) return Reachability::ReachableViaLocalAreaNetwork;
    return Reachability::NotReachable;
}

}  // namespace engine::native
