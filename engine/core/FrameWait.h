#pragma once
// The wait between two frames of a window's loop: one sleep that watches the
// window system's connection and every file descriptor a part of the engine
// asked to have watched, so an idle frame needs no poll of its own.
//
// A watched descriptor that becomes readable during a wait is noted and not
// watched for the rest of that wait; the frame still comes at its time. Its
// owner asks once a frame whether to read it: it may be skipped only when the
// last wait watched it to the end and saw nothing, and no frame asked since.
// Without waits (headless runs, frames that ran late) the answer is always
// "read". Main thread only.
//
//   id = FrameWait::Watch(fd);  ...  if (FrameWait::MayBeReadable(id)) ReadIt();

#include <chrono>
#include <cstdint>

namespace engine {

class FrameWait {
public:
    using Id = std::uint64_t;
    using TimePoint = std::chrono::steady_clock::time_point;

    static Id Watch(int fd);
    static void Unwatch(Id id);
    // Whether the descriptor should be read this frame (see above).
    static bool MayBeReadable(Id id);

    // Time: `at` has come. Window: `windowFd` is readable. Signal: a signal
    // came. Watched: a watched descriptor became readable (noted).
    enum class Woken { Time, Window, Signal, Watched };
    // Sleeps until `at` on the steady clock or until one of the above.
    static Woken Until(TimePoint at, int windowFd);
};

}  // namespace engine
