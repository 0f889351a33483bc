// Desktop connectivity from a route table and interface states in files of
// the test's own, and the fake.
#include <gtest/gtest.h>

#include "engine/native/Connectivity.h"
#include "engine/native/fake/FakeConnectivity.h"
#include "support/TestEnv.h"

namespace {
using engine::native::DesktopConnectivity;
using engine::native::Reachability;

const std::string kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(RouteTable, InterfacesWithARouteThatIsUp) {
    const std::string table = kHeader +
                              "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                              "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
                              "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n"
                              "wlan0\t0000A8C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                              "tun0\t0000080A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                              "bad0\t00000000\t00000000\tZZZZ\t0\n"
                              "short\n"
                              "\n";
    EXPECT_EQ(DesktopConnectivity::RoutedInterfaces(table), (std::vector<std::string>{"eth0", "tun0"}));
    EXPECT_TRUE(DesktopConnectivity::RoutedInterfaces("").empty());
    EXPECT_TRUE(DesktopConnectivity::RoutedInterfaces("\x01\x02 garbage \xff").empty());
}

TEST(RouteTable, ReachabilityFollowsInterfaceState) {
    lmtest::TempDir dir;
    lmtest::WriteFile(dir / "route", kHeader + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
    DesktopConnectivity c(dir / "route", dir / "net");
    EXPECT_EQ(c.GetReachability(), Reachability::ReachableViaLocalAreaNetwork);  // no state to read
    const std::vector<std::pair<std::string, Reachability>> states = {
        {"up\n", Reachability::ReachableViaLocalAreaNetwork},
        {"unknown\n", Reachability::ReachableViaLocalAreaNetwork},
        {"down\n", Reachability::NotReachable},
        {"lowerlayerdown\n", Reachability::NotReachable},
    };
    for (const auto& [state, expected] : states) {
        lmtest::WriteFile(dir / "net/eth0/operstate", state);
        EXPECT_EQ(c.GetReachability(), expected) << state;
    }
    lmtest::WriteFile(dir / "route", kHeader + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n");
    EXPECT_EQ(c.GetReachability(), Reachability::NotReachable);
    EXPECT_EQ(DesktopConnectivity(dir / "absent").GetReachability(), Reachability::NotReachable);
}

TEST(FakeConnectivityTest, ReplacesTheProcessSource) {
    auto fake = std::make_shared<engine::native::FakeConnectivity>(Reachability::NotReachable);
    engine::native::SetConnectivity(fake);
    EXPECT_EQ(engine::native::Connectivity().GetReachability(), Reachability::NotReachable);
    fake->SetOnline(true);
    EXPECT_EQ(engine::native::Connectivity().GetReachability(), Reachability::ReachableViaLocalAreaNetwork);
    fake->Set(Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(engine::native::Connectivity().GetReachability(), Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(fake->Checks(), 3);
    engine::native::SetConnectivity(nullptr);
    EXPECT_NE(dynamic_cast<DesktopConnectivity*>(&engine::native::Connectivity()), nullptr);
}

}  // namespace
