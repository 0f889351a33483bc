#pragma once
// The advertising-identifier permission bridge. On this platform the
// permission counts as granted and never needed; nothing is asked and
// OnIdfaRequested is never raised. One per process, on the persistent object
// "IdfaHelper" that KolbrinLegal makes on first use.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace lm {

class IdfaHelper : public engine::Component {
public:
    static constexpr const char* kObjectName = "IdfaHelper";
    static inline engine::Event<> OnIdfaRequested;

    bool ATTSuccess() const { return true; }
    bool IDFANeed() const { return false; }
    bool IDFARequested() const { return true; }
    bool IDFANeedRequest() const { return false; }
    void RequestIDFA() {}
};

}  // namespace lm
