#pragma once
// The mock-up interstitial panel: its close button runs the close action
// once, then the panel goes 0.1 s later.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"

namespace engine {
class Button;
}

namespace lm {

class MockupAdsInterstitial : public engine::Component {
public:
    static constexpr float kDestroyDelay = 0.1f;

    void Initialize(std::string placement, std::function<void()> closeCallback);
    const std::string& Placement() const { return _placement; }

    void Awake() override;

private:
    void Close();

    engine::Weak<engine::Button> _closeButton;
    std::string _placement;
    bool _closed = false;
    std::function<void()> _closeCallback;
    engine::Connection _closeClick;
};

}  // namespace lm
