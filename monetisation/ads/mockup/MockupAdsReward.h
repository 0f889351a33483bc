#pragma once
// The mock-up rewarded panel: its reward button grants the reward once
// ("Reward granted."), its close button runs the close action once, then the
// panel goes 0.1 s later.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace lm {

class MockupAdsReward : public engine::Component {
public:
    static constexpr float kDestroyDelay = 0.1f;
    static inline const std::string kWaitingText = "Press Reward to earn the reward.";
    static inline const std::string kGrantedText = "Reward granted.";

    void Initialize(std::string placement, std::function<void()> closeCallback, std::function<void()> rewardCallback);
    const std::string& Placement() const { return _placement; }

    void Awake() override;

private:
    void Reward();
    void Close();

    engine::Weak<engine::Button> _closeButton;
    engine::Weak<engine::Button> _rewardButton;
    engine::Weak<engine::Text> _statusText;
    std::string _placement;
    bool _closed = false;
    std::function<void()> _rewardCallback;
    std::function<void()> _closeCallback;
    engine::Connection _closeClick;
    engine::Connection _rewardClick;
};

}  // namespace lm
