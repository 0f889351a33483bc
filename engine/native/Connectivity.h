#pragma once
// Whether the device can reach the internet, as the engine reports it.
// The desktop form looks for an interface that is up with a default route;
// tests install a fake.

#include <memory>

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

// Desktop: an interface other than loopback with a default route in /proc/net/route.
class DesktopConnectivity : public IConnectivity {
public:
    Reachability GetReachability() override;
};

}  // namespace engine::native
