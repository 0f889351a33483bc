/*
 * Asks the engine for the current activity until it gets one, then answers from the static copy
 * until ResetState.
 */
#include "services/device/AndroidTools.h"

namespace lm {

engine::native::ActivityHandle AndroidTools::_activity;

engine::native::ActivityHandle AndroidTools::Activity() {
    if (!_activity) _activity = engine::native::AndroidActivity().CurrentActivity();
    return _activity;
}

void AndroidTools::ResetState() { _activity = {}; }

}  // namespace lm
