#pragma once
// A tab driven by the pointer events of its button's trigger: a press that
// ends over the button clicks the tab (withRepeat true); a press that leaves
// the button and is released elsewhere does not. A press clicks at most once,
// also when it turned into a drag (the release and the end of the drag both
// end it). Locked, the trigger is empty and only the off button reacts,
// reporting the click to the tab system as a click on a locked tab.

#include "engine/canvas/events/EventTrigger.h"
#include "engine/canvas/widgets/Button.h"
#include "ui/tabs/TabSystem.h"

namespace lm {

template <typename T>
class AClickableTab : public ATab<T> {
public:
    void Activate() override {
        _active = true;
        SetActiveTab(true);
    }
    void Deactivate() override {
        _active = false;
        SetActiveTab(false);
    }
    void Initialize(lm::TabSystem<T>* tabSystem) override { _tabSystem = tabSystem; }
    void SetLocked(bool locked) override {
        if (_eventTrigger) _eventTrigger->RemoveAllEntries();
        if (_offButton) _offButton->onClick().Clear();
        if (!locked) {
            SubscribeAll();
        } else if (_offButton) {
            _offButton->onClick().Add([this] {
                if (_tabSystem) _tabSystem->OnClickTabDisabled(this);
            });
        }
    }
    void Dispose() override {}

    // The pressed look while not current.
    virtual void SetActiveView(bool active) = 0;
    // The current or not current look, and what the tab does when it becomes current.
    virtual void SetActiveTab(bool active) = 0;

    void SubscribeAll() {
        SubscribeEntry(engine::EventTriggerType::PointerDown, [this] {
            _clicked = true;
            _enter = true;
            if (!_active) SetActiveView(true);
        });
        SubscribeEntry(engine::EventTriggerType::EndDrag, [this] { OnPressEnded(); });
        SubscribeEntry(engine::EventTriggerType::PointerUp, [this] { OnPressEnded(); });
        SubscribeEntry(engine::EventTriggerType::PointerEnter, [this] {
            if (!_clicked) return;
            _enter = true;
            if (!_active) SetActiveView(true);
        });
        SubscribeEntry(engine::EventTriggerType::PointerExit, [this] {
            if (!_clicked) return;
            _enter = false;
            if (!_active) SetActiveView(false);
        });
    }
    void SubscribeEntry(engine::EventTriggerType type, std::function<void()> action) {
        if (!_eventTrigger) return;
        _eventTrigger->AddEntry(type, [action = std::move(action)](engine::PointerEventData&) { action(); });
    }

    lm::TabSystem<T>* TabSystem() const { return _tabSystem; }
    void SetParts(engine::EventTrigger* eventTrigger, engine::Button* offButton) {
        _eventTrigger = eventTrigger;
        _offButton = offButton;
    }
    engine::EventTrigger* Trigger() const { return _eventTrigger; }
    engine::Button* OffButton() const { return _offButton; }

protected:
    engine::EventTrigger* _eventTrigger = nullptr;
    engine::Button* _offButton = nullptr;
    lm::TabSystem<T>* _tabSystem = nullptr;
    bool _clicked = false;
    bool _enter = false;
    bool _active = false;

private:
    // The release or the end of a drag; whichever comes second finds the press over.
    void OnPressEnded() {
        const bool pressed = _clicked;
        _clicked = false;
        if (!_active) SetActiveView(false);
        if (pressed && _enter && _tabSystem) _tabSystem->OnClickTab(this, true);
    }
};

}  // namespace lm
