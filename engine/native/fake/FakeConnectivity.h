#pragma once
// Test stand-in for the connectivity source: answers what the test sets and
// counts the checks.

#include "engine/native/Connectivity.h"

namespace engine::native {

class FakeConnectivity : public IConnectivity {
public:
    explicit FakeConnectivity(Reachability r = Reachability::ReachableViaLocalAreaNetwork) : _reachability(r) {}
    Reachability GetReachability() override {
        ++_checks;
        return _reachability;
    }
    void Set(Reachability r) { _reachability = r; }
    void SetOnline(bool online) {
        _reachability = online ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
    }
    int Checks() const { return _checks; }

private:
    Reachability _reachability;
    int _checks = 0;
};

}  // namespace engine::native
