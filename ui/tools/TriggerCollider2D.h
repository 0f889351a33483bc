#pragma once
// Relays 2D trigger contacts to the events set on the template: a contact
// entering, leaving or staying (reported by whatever detects the contacts)
// raises the matching event.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace lm {

class TriggerCollider2D : public engine::Component {
public:
    engine::Event<> _onTriggerEnter;
    engine::Event<> _onTriggerExit;
    engine::Event<> _onTriggerStay;

    void OnTriggerEnter2D(engine::Object& /*other*/) { _onTriggerEnter.Invoke(); }
    void OnTriggerExit2D(engine::Object& /*other*/) { _onTriggerExit.Invoke(); }
    void OnTriggerStay2D(engine::Object& /*other*/) { _onTriggerStay.Invoke(); }
};

}  // namespace lm
