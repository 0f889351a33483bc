// The wait between frames: it lasts to its time, wakes early for the
// window's connection, notes watched descriptors that turn readable, and
// lets their owners skip a read only after a wait saw nothing come.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/core/FrameWait.h"

using engine::FrameWait;
using Woken = FrameWait::Woken;
using namespace std::chrono_literals;

namespace {

struct Pair {
    int ours = -1;
    int peer = -1;
    Pair() {
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0) {
            ours = sv[0];
            peer = sv[1];
        }
    }
    ~Pair() {
        ::close(ours);
        ::close(peer);
    }
    void Send() const { ASSERT_EQ(::write(peer, "x", 1), 1); }
};

FrameWait::TimePoint Soon() { return std::chrono::steady_clock::now() + 2ms; }

TEST(FrameWait, AQuietDescriptorMaySkipOneReadAfterAWaitThatSawNothing) {
    Pair p;
    ASSERT_GE(p.ours, 0);
    const FrameWait::Id id = FrameWait::Watch(p.ours);
    EXPECT_TRUE(FrameWait::MayBeReadable(id)) << "no wait yet";

    const auto at = Soon();
    EXPECT_EQ(FrameWait::Until(at, -1), Woken::Time);
    EXPECT_GE(std::chrono::steady_clock::now(), at) << "the wait lasts to its time";
    EXPECT_FALSE(FrameWait::MayBeReadable(id));
    EXPECT_TRUE(FrameWait::MayBeReadable(id)) << "a frame without a wait before it reads";

    FrameWait::Unwatch(id);
    EXPECT_TRUE(FrameWait::MayBeReadable(id)) << "an id no longer watched";
}

TEST(FrameWait, AReadableDescriptorIsNotedAndLeftOutOfTheRestOfTheWait) {
    Pair p;
    Pair other;
    const FrameWait::Id id = FrameWait::Watch(p.ours);
    const FrameWait::Id quiet = FrameWait::Watch(other.ours);
    p.Send();

    const auto at = Soon();
    EXPECT_EQ(FrameWait::Until(at, -1), Woken::Watched);
    // Still readable, but noted: the wait now sleeps to its time.
    EXPECT_EQ(FrameWait::Until(at, -1), Woken::Time);
    EXPECT_GE(std::chrono::steady_clock::now(), at);
    EXPECT_TRUE(FrameWait::MayBeReadable(id));
    EXPECT_FALSE(FrameWait::MayBeReadable(quiet)) << "the other one was watched to the end";

    FrameWait::Unwatch(id);
    FrameWait::Unwatch(quiet);
}

TEST(FrameWait, TheWindowConnectionEndsTheWaitEarly) {
    Pair window;
    Pair watched;
    const FrameWait::Id id = FrameWait::Watch(watched.ours);
    window.Send();
    const auto at = std::chrono::steady_clock::now() + 10s;
    EXPECT_EQ(FrameWait::Until(at, window.ours), Woken::Window);
    EXPECT_LT(std::chrono::steady_clock::now(), at);
    EXPECT_FALSE(FrameWait::MayBeReadable(id)) << "seen idle when the wait ended";
    FrameWait::Unwatch(id);

    // Nothing watched and no window: a plain sleep to the time.
    const auto next = Soon();
    EXPECT_EQ(FrameWait::Until(next, -1), Woken::Time);
    EXPECT_GE(std::chrono::steady_clock::now(), next);
}

}  // namespace
