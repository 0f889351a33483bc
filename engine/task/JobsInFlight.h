#pragma once
// A count of file jobs in flight on worker threads: a job counts from the
// moment it is queued until it has run and posted what it posts to the
// main-thread queue (or was dropped). A driver that runs frames without a
// real clock waits for none in flight before a frame, so a job's results are
// there at a fixed frame however busy the machine is.
//
//   engine::JobsInFlight::Begin();  // when queued, any thread
//   engine::JobsInFlight::End();    // when done or dropped, any thread
//   engine::JobsInFlight::WaitIdle(std::chrono::seconds(2));
//
// Network transfers are not counted: their answers come when the peer sends them.

#include <chrono>

namespace engine {

class JobsInFlight {
public:
    // Any thread. Every Begin is matched by one End.
    static void Begin();
    static void End();
    static int Count();
    // Blocks until no job is in flight, at most timeout; whether none is.
    static bool WaitIdle(std::chrono::milliseconds timeout);
    // Blocks until at most `count` jobs are in flight, at most timeout; whether so.
    static bool WaitAtMost(int count, std::chrono::milliseconds timeout);
};

}  // namespace engine
