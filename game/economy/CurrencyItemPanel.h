#pragma once
// A currency counter of the top bars (coins, and the dormant lives): it
// shows a balance, opens the shop from its plus button, and offers the
// panel animations (a shake when the player cannot pay, a pulse, coins
// flying in). An observer of the wallet while its window shows it.
//
// Injected when made through the object factory: the window manager and the
// game manager. The shop itself is opened through the opener installed with
// SetShopOpener (the shop window's owner installs it); while none is
// installed a click gives the button back at once.
//
// Template values: "placement" (the purchase placement passed to the shop),
// "plusEnabled" (the panel offers the shop).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/canvas/Geometry.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/di/Injection.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/IObserver.h"
#include "runtime/DateTime.h"
#include "ui/pool/AObjectPool.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace lm {
class IWindowsManager;
}
namespace Client::Managers {
class GameManager;
}

namespace UI {

class CurrencyItemPanel : public engine::Component,
                          public Client::IObserver<Client::CurrencyType>,
                          public engine::di::IInjectable,
                          public engine::di::IAutoInjectable {
public:
    static constexpr const char* TIMER_TEMPLATE_MINUTES = "{0:D2}:{1:D2}";
    static constexpr const char* TIMER_TEMPLATE_HOURS = "{0:D2}:{1:D2}:{2:D2}";
    static constexpr engine::Vec2 RESTORE_ANIM_SCALE{1.1f, 1.1f};
    static constexpr int kFlyingItems = 4;
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kFlightStagger = 0.1f;

    // Opens the shop with a purchase placement; onClosed runs once when it has closed.
    using ShopOpener =
        std::function<void(lm::IWindowsManager& windows, const std::string& placement, std::function<void()> onClosed)>;
    static void SetShopOpener(ShopOpener opener);

    void Inject(const engine::di::Scope& scope) override;

    virtual Client::CurrencyType CurrencyType() const = 0;
    void Start() override;
    // The plus button: no more clicks, the game paused, the shop opened; the
    // shop's close gives both back.
    virtual void OnClick();
    virtual void SetActiveInput(bool state);
    // The window showing the panel is shown or hidden.
    virtual void OnActivate();
    void UpdateView(Client::CurrencyType type) override;
    virtual void OnDeactivate() {}
    virtual engine::Sequence RestoreAnimation();
    virtual void UpdateUnlimitedTimer(lm::TimeSpan span);
    virtual void UpdateRestoreTimer(lm::TimeSpan span);

    // Counts the text up from startCount by one every 0.01 s, then the wallet's visible value follows.
    engine::Sequence IncreaseCounterAnimation(std::int32_t startCount, std::int32_t additionalCount);
    // A short horizontal shake.
    engine::Sequence NotEnoughAnimation();
    // Four items of the pool fly from the start anchor to the end anchor, 0.1 s
    // apart, 0.5 s each, carrying parts of addingCount that add up to it;
    // onStepComplete gets each part when its item lands, and the item goes back
    // (the pool must outlive the animation). T is an lm::AItemMover.
    template <typename T>
    engine::Sequence MoveCoinsAnimation(std::int32_t addingCount, lm::AObjectPool<T>& pool,
                                        std::function<void(std::int32_t)> onStepComplete);
    // The parts of MoveCoinsAnimation: each ceil(addingCount / 4) or what is left.
    static std::int32_t FlightPart(std::int32_t addingCount, int index);

    void SetTemplateValues(std::string placement, bool isEnabledPlusObject);
    const std::string& Placement() const { return _placement; }
    bool IsEnabledPlusObject() const { return _isEnabledPlusObject; }
    engine::Button* Button() const { return _button; }
    engine::Text* CounterText() const { return _text; }
    engine::Object* PlusObject() const { return _plusGameObject; }
    engine::Text* RestoreTimerText() const { return _restoreTimerText; }

    void OnDestroy() override;

protected:
    // The parts every panel template has: the button on the root, the counter, the plus sign, the timer.
    static void BuildParts(engine::Object& root, CurrencyItemPanel& panel);
    void KillAnimation();

    lm::IWindowsManager* _windowsManager = nullptr;
    Client::Managers::GameManager* _gameManager = nullptr;
    bool _isNeedPlusObject = false;
    std::string _placement;
    engine::Button* _button = nullptr;
    engine::Text* _text = nullptr;
    engine::Object* _plusGameObject = nullptr;
    engine::Object* _restoreTimerWrapper = nullptr;
    engine::Text* _restoreTimerText = nullptr;
    bool _isEnabledPlusObject = true;
    engine::RectTransform* _moveFrom = nullptr;
    engine::RectTransform* _moveTo = nullptr;
    engine::Sequence _animation;
};

// ---- template ----

template <typename T>
engine::Sequence CurrencyItemPanel::MoveCoinsAnimation(std::int32_t addingCount, lm::AObjectPool<T>& pool,
                                                       std::function<void(std::int32_t)> onStepComplete) {
    KillAnimation();
    _animation = engine::Tweens::NewSequence();
    _animation.SetTarget(this);
    const engine::Vec2 from = _moveFrom ? _moveFrom->position() : engine::Vec2{};
    const engine::Vec2 to = _moveTo ? _moveTo->position() : engine::Vec2{};
    auto done = std::make_shared<std::function<void(std::int32_t)>>(std::move(onStepComplete));
    for (int i = 0; i < kFlyingItems; ++i) {
        T* item = pool.Spawn();
        if (!item) continue;
        const std::int32_t part = FlightPart(addingCount, i);
        item->Value = part;
        const float at = static_cast<float>(i) * kFlightStagger;
        _animation.Insert(at, item->Move(from, to, kFlightTime));
        engine::Weak<T> weak(item);
        lm::AObjectPool<T>* owner = &pool;
        _animation.InsertCallback(at + kFlightTime, [weak, owner, part, done] {
            if (*done) (*done)(part);
            if (T* landed = weak.Get()) {
                landed->Value = 0;
                owner->Despawn(landed, false);
            }
        });
    }
    return _animation;
}

}  // namespace UI
