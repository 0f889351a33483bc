// One game per data folder: the listener, a second start handing over its
// link, folders kept apart, a stale socket replaced, and peers refused.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/native/DeepLinks.h"
#include "engine/native/InstanceSocket.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

using engine::native::DeepLinks;
using engine::native::InstanceSocket;
using Outcome = engine::native::InstanceSocket::Outcome;

namespace {

// DeepLinks is reached through static calls, so its state outlives a single test. Resetting it
// before subscribing and again at the end keeps a link from one test out of the next one's
// records.
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        DeepLinks::Reset();
        _link = DeepLinks::OnDeepLinkActivated().Connect([this](const std::string& l) { links.push_back(l); });
        _raise = DeepLinks::OnRaiseRequested().Connect([this] { ++raised; });
    }
    void TearDown() override { DeepLinks::Reset(); }

    // Links in the order they were delivered. A start without a link adds nothing here but still
    // counts in raised.
    std::vector<std::string> links;
    int raised = 0;

private:
    engine::Connection _link, _raise;
};

// Connects to a socket path and sends bytes; the connected socket, or -1.
int SendRaw(const std::string& path, const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed first, and the copy below stops one byte short, so the path stays NUL-terminated.
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    // A Unix stream connect succeeds as soon as the listener's queue takes it, without waiting for
    // an accept. That lets one thread connect and send here and run the listener's frame
    // afterwards.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    if (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would end the whole test program.
        EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // The caller owns the descriptor. It is left open so that the listener sees a peer that is
    // still connected.
    return fd;
}

bool IsSocket(const std::string& path) {
    struct stat st {};
    // lstat does not follow symbolic links, so a link that points to a socket does not count as
    // one.
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

TEST_F(Instances, ASecondStartOnTheSameFolderHandsOverItsLinkAndEnds) {
    lmtest::TempDir dir;
    auto first = InstanceSocket::Start(dir.Path(), "");
    ASSERT_EQ(first.outcome, Outcome::Listening);
    EXPECT_EQ(first.socket->Path(), dir / "instance.sock");
    EXPECT_TRUE(IsSocket(dir / "instance.sock"));
    struct stat st {};
    ::lstat((dir / "instance.sock").c_str(), &st);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The link holds a space, so the comparison below also shows that it arrives unaltered and in
    // one piece.
    const std::string link = "lettermaze://notification?key=notification_2&notification_time=2025-03-04 20:31:00Z";
    EXPECT_EQ(InstanceSocket::Start(dir.Path(), link).outcome, Outcome::Sent);
    // The added "/./" spells the same folder differently and must still lead to the same socket.
    // The empty link asks for nothing but a raise.
    EXPECT_EQ(InstanceSocket::Start(dir.Path() + "/./", "").outcome, Outcome::Sent);
    // Sent means that the bytes were handed over. The listening side delivers them when its next
    // frame runs, so nothing has arrived yet.
    EXPECT_TRUE(links.empty());
    lmtest::FrameDriver::Step();
    EXPECT_EQ(links, std::vector<std::string>{link});
    // Two starts gave two raises, while just one of them carried a link.
    EXPECT_EQ(raised, 2);

    // Releasing the socket object also removes its file, so a later start would find nothing to
    // connect to.
    first.socket.reset();
    EXPECT_FALSE(std::filesystem::exists(dir / "instance.sock"));
}

TEST_F(Instances, TwoFoldersKeepTheirOwnGames) {
    lmtest::TempDir a, b;
    auto first = InstanceSocket::Start(a.Path(), "");
    auto second = InstanceSocket::Start(b.Path(), "");
    ASSERT_EQ(first.outcome, Outcome::Listening);
    ASSERT_EQ(second.outcome, Outcome::Listening);
    EXPECT_NE(first.socket->Path(), second.socket->Path());
}

TEST_F(Instances, AStaleSocketIsReplacedAndAnythingElseIsLeftAlone) {
    lmtest::TempDir dir;
    const std::string path = dir / "instance.sock";
    {
        // What a game that ended without tidying up leaves: a socket nobody listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        // bind creates the file and close does not remove it. As listen was never called, a
        // connect to it is refused.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    ASSERT_TRUE(IsSocket(path));
    auto claim = InstanceSocket::Start(dir.Path(), "lettermaze://notification?key=a");
    ASSERT_EQ(claim.outcome, Outcome::Listening);
    EXPECT_EQ(InstanceSocket::Start(dir.Path(), "lettermaze://notification?key=b").outcome, Outcome::Sent);
    lmtest::FrameDriver::Step();
    // Just the second start's link is delivered. The link given to the start that became the
    // listener, key=a, does not come through the signal.
    EXPECT_EQ(links, std::vector<std::string>{"lettermaze://notification?key=b"});
    // Must come before the path is written again below: the release removes the socket file and
    // frees the name for an ordinary one.
    claim.socket.reset();

    lmtest::WriteFile(path, "not a socket");
    lmtest::LogCapture log;
    // Off means neither listening nor handed over. The file's content is checked afterwards
    // because an ordinary file at that path must not be deleted.
    EXPECT_EQ(InstanceSocket::Start(dir.Path(), "").outcome, Outcome::Off);
    EXPECT_EQ(log.Count({"is not a socket"}), 1);
    EXPECT_EQ(lmtest::ReadFile(path), "not a socket");
}

TEST_F(Instances, AFolderWithATooLongPathUsesTheRuntimeFolderOrNone) {
    lmtest::TempDir base, runtime;
    // Linux gives a socket path 108 bytes with its terminator. The slash, 100 letters and
    // "/instance.sock" already take 115 before the base folder is counted, so no socket fits
    // inside this folder.
    const std::string longA = base.Path() + "/" + std::string(100, 'a');
    const std::string longB = base.Path() + "/" + std::string(100, 'b');
    std::filesystem::create_directories(longA);
    std::filesystem::create_directories(longB);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    const std::string pathA = InstanceSocket::PathFor(longA);
    // rfind with position 0 tests for a prefix: the socket moves to the runtime folder under a
    // name that starts with "lettermaze-".
    EXPECT_EQ(pathA.rfind(runtime.Path() + "/lettermaze-", 0), 0u) << pathA;
    EXPECT_EQ(pathA.substr(pathA.size() - 5), ".sock");
    // A trailing slash must not change the name, or two starts on one folder would miss each
    // other. Different folders must get different names, as they now share one parent.
    EXPECT_EQ(InstanceSocket::PathFor(longA + "/"), pathA);
    EXPECT_NE(InstanceSocket::PathFor(longB), pathA);
    auto claim = InstanceSocket::Start(longA, "");
    ASSERT_EQ(claim.outcome, Outcome::Listening);
    EXPECT_EQ(InstanceSocket::Start(longA, "lettermaze://x?a=1").outcome, Outcome::Sent);
    claim.socket.reset();

    unsetenv("XDG_RUNTIME_DIR");
    // With no runtime folder to fall back on the path is empty, and Start answers Off with a log
    // line.
    EXPECT_EQ(InstanceSocket::PathFor(longA), "");
    lmtest::LogCapture log;
    EXPECT_EQ(InstanceSocket::Start(longA, "").outcome, Outcome::Off);
    EXPECT_EQ(log.Count({"no socket path fits"}), 1);
}

TEST_F(Instances, PeersMustSendOneShortLineInTime) {
    lmtest::TempDir dir;
    auto claim = InstanceSocket::Start(dir.Path(), "");
    ASSERT_EQ(claim.outcome, Outcome::Listening);
    const std::string path = claim.socket->Path();
    lmtest::LogCapture log;

    // 17 characters and 3000 more make 3017 bytes without a line end, past the limit of 2048.
    const int tooLong = SendRaw(path, "lettermaze://x?a=" + std::string(3000, 'x'));
    const int silent = SendRaw(path, "");
    const int twoLines = SendRaw(path, "lettermaze://x?a=1\nlettermaze://x?a=2\n");
    ASSERT_GE(tooLong, 0);
    ASSERT_GE(silent, 0);
    ASSERT_GE(twoLines, 0);
    // One step settles the oversized peer and the one with two lines. The second line of the
    // latter is ignored. The silent peer still has time left, so no complaint about it is due yet.
    lmtest::FrameDriver::Step();
    EXPECT_EQ(links, std::vector<std::string>{"lettermaze://x?a=1"});
    EXPECT_EQ(log.Count({"longer than 2048 bytes"}), 1);
    EXPECT_EQ(log.Count({"sent no line"}), 0);
    // Runs a tenth of a second past the limit, which is when the silent peer is given up.
    lmtest::FrameDriver::RunFor(InstanceSocket::kPeerTimeoutSeconds + 0.1);
    EXPECT_EQ(log.Count({"sent no line"}), 1);
    // Of the three peers, just the one that sent a complete line brings the game up.
    EXPECT_EQ(raised, 1);
    for (int fd : {tooLong, silent, twoLines}) ::close(fd);

    // A link with a line break is not passed on: the running game only comes up.
    EXPECT_EQ(InstanceSocket::Start(dir.Path(), "lettermaze://x?a=1\nlettermaze://y?b=2").outcome, Outcome::Sent);
    lmtest::FrameDriver::Step();
    EXPECT_EQ(links.size(), 1u);
    // One raise from the peer above and one from this start; the count of links stays at 1.
    EXPECT_EQ(raised, 2);
}

TEST_F(Instances, APeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    lmtest::TempDir dir;
    auto claim = InstanceSocket::Start(dir.Path(), "");
    ASSERT_EQ(claim.outcome, Outcome::Listening);
    const std::string path = claim.socket->Path();
    // Loose permissions let the other user reach the socket; the peer check still holds.
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(path.c_str(), 0666);
    // The line and the address are prepared before the fork, so the child has little more to do
    // than make system calls.
    const std::string line = "lettermaze://notification?key=intruder\n";
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    lmtest::LogCapture log;
    const pid_t child = ::fork();
    // The child leaves through _exit on each path. A normal return would run the destructors it
    // copied from the parent, and the one of claim would remove the socket file under test.
    if (child == 0) {
        // The group has to change first: once the user is no longer root, setgid would be refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) ::_exit(3);
        if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) ::_exit(4);
        ::close(fd);
        ::_exit(0);
    }
    int status = 0;
    // The child has ended before the listener runs a frame. Its connection waits in the queue with
    // the line already sent, so the refusal happens in the step below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A child that failed to connect or send would also leave links empty. Exit code 0 proves that
    // the checks below see a refusal and not a missing peer.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user could not reach the socket";
    lmtest::FrameDriver::Step();
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(log.Count({"refused a peer of user 65534"}), 1);
}

}  // namespace
