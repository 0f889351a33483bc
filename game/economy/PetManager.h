#pragma once
// The puppy's hunger clock and whether the pet feature is on.
//
// "next_hungry_time" holds when the pet gets hungry, as a date in the
// PlayerPrefsExtensions encoding; without one the pet is hungry (the
// smallest date). It is compared with the device's local time, so moving
// the clock forward makes the pet hungry earlier. Remote values:
// pet_active_after_level, feed_time (hours). Needs remote configuration
// started; every setter flushes the store.

#include "runtime/DateTime.h"

namespace Client {

class PetManager {
public:
    PetManager() = delete;

    static lm::DateTime NextHungryTime();
    static void SetNextHungryTime(const lm::DateTime& value);

    // pet_active_after_level is not 0 and at least that many levels are completed.
    static bool IsActive();
    // Now (local time) is later than NextHungryTime.
    static bool IsHungry();
    // NextHungryTime minus now; negative once hungry.
    static lm::TimeSpan LeftTimeForHungry();
    // Fed: hungry again feed_time hours from now.
    static void UpdateNextHungryTime();

    // Registers IsActive and IsHungry as the analytics pet state; before
    // remote configuration has started the pet reads as not active.
    static void RegisterAnalyticsGetters();
};

}  // namespace Client
