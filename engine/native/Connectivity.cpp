#include "engine/native/Connectivity.h"

#include <fstream>
#include <sstream>
#include <string>

namespace engine::native {
namespace {
std::shared_ptr<IConnectivity>& Current() {
    static std::shared_ptr<IConnectivity> c = std::make_shared<DesktopConnectivity>();
    return c;
}
}  // namespace

IConnectivity& Connectivity() { return *Current(); }
void SetConnectivity(std::shared_ptr<IConnectivity> source) {
    Current() = source ? std::move(source) : std::make_shared<DesktopConnectivity>();
}

Reachability DesktopConnectivity::GetReachability() {
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        unsigned long f = std::stoul(flags, nullptr, 16);
        const bool up = (f & 0x1) != 0;
        if (iface != "lo" && up && destination == "00000000") return Reachability::ReachableViaLocalAreaNetwork;
    }
    return Reachability::NotReachable;
}

}  // namespace engine::native
