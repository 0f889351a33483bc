#pragma once
// Whether the device can reach a network, as the engine reports it. The
// desktop form looks for a network interface other than loopback that is up
// and carries a route (a local network without internet access counts, as it
// does on phones); tests install a fake (engine/native/fake).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::native {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class IConnectivity {
public:
    virtual ~IConnectivity() = default;
    virtual Reachability GetReachability() = 0;
};

// The process-wide source; the desktop one until a test replaces it.
IConnectivity& Connectivity();
void SetConnectivity(std::shared_ptr<IConnectivity> source);

class DesktopConnectivity : public IConnectivity {
public:
    // The kernel's route table and interface folder; tests point them at files of their own.
    explicit DesktopConnectivity(std::string routeTable = "/proc/net/route",
                                 std::string interfaces = "/sys/class/net");
    Reachability GetReachability() override;

    // Interfaces other than loopback with a route that is up, in table order,
    // from the text of a route table; malformed lines are skipped.
    static std::vector<std::string> RoutedInterfaces(std::string_view routeTable);

private:
    bool InterfaceUp(const std::string& name) const;
    std::string _routeTable;
    std::string _interfaces;
};

}  // namespace engine::native
