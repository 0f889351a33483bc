#pragma once
// Components whose Update has nothing to do for now (a graphic between
// fades) leave the frame's Update calls, and come back, at once, even in the
// middle of a frame. Main thread only. A component freed while resting is
// forgotten (its life token ends).

namespace engine {

class Component;

class UpdateRest {
public:
    static void Set(const Component& component, bool resting);
    // Rests until the real time `wakeAt` (Time::realtimeSinceStartup()
    // seconds): the first frame at or after it calls Update again. Set(false)
    // wakes it sooner.
    static void Until(const Component& component, double wakeAt);
    static bool IsResting(const Component& component);
    // Whether two components run the same Update (their classes' own or the
    // same inherited one).
    static bool SameUpdate(Component& a, Component& b);
};

}  // namespace engine
