// The server provider against loopback HTTP servers: failover in list order,
// the main host, time limits, the HEAD date check, status codes, unreachable
// hosts, garbage answers and redirects, with bounded waits.
#include <gtest/gtest.h>

#include <mutex>

#include "data/provider/ServerProvider.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "services/startup/MockupFirebasePerformance.h"
#include "services/startup/Performance.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

using lm::DateTime;
using lm::ServerPathType;
using lm::ServerProvider;
using lm::ServerRequestControl;
using lm::ServerRequestParams;

namespace {
// Small JSON payload for the typed load. Its default key of 0 is the value a load must report when
// the answer cannot be parsed.
struct Level {
    int key = 0;
    bool operator==(const Level&) const = default;
};
// Found by argument-dependent lookup, so it has to stay in the same namespace as Level.
void from_json(const engine::Json& j, Level& l) { j.at("key").get_to(l.key); }

// One loopback host that counts what it was asked, in a sequence shared by all hosts.
struct Host {
    // Keeps a reference to the counter, so the counter must outlive the host. The tests pass the
    // fixture's seq, which lives longer than a test body's locals.
    explicit Host(std::atomic<int>& sequence) : seq(sequence) {}
    lmtest::LoopbackHttp http;
    std::atomic<int>& seq;
    // Guards seen, which the server's handler threads write while the test thread reads it.
    std::mutex m;
    std::vector<std::pair<int, std::string>> seen;  // (sequence, "METHOD path")

    // Each host has its own mutex but all share seq, so the counter is atomic. Numbers start at 1,
    // and a lower number means the request was handled earlier, even when it reached another host.
    void Record(const httplib::Request& req) {
        std::lock_guard lock(m);
        seen.emplace_back(++seq, req.method + " " + req.path);
    }
    // Returns a copy made under the lock, so callers can index and loop over it while handlers go
    // on recording.
    std::vector<std::pair<int, std::string>> Seen() {
        std::lock_guard lock(m);
        return seen;
    }
    // Compares the whole text, so "GET /level" does not count a "HEAD /level". The path is the
    // decoded request path without the query.
    int Count(const std::string& what) {
        int n = 0;
        for (auto& [s, w] : Seen()) n += w == what ? 1 : 0;
        return n;
    }
    // Answers every GET (and HEAD) with the status and body.
    void Serve(int status, std::string body, std::string lastModified = "") {
        // httplib sends HEAD requests to the Get handlers too, which is why one registration
        // covers both. The strings are captured by value because the handler runs long after Serve
        // has returned.
        http.Server().Get(".*", [this, status, body, lastModified](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = status;
            if (!lastModified.empty()) res.set_header("Last-Modified", lastModified);
            if (!body.empty()) res.set_content(body, "text/plain");
        });
        EXPECT_TRUE(http.Start());
    }
    // Ends in a slash, the form in which the provider lists its hosts, so the result can be
    // compared directly with Hosts().
    std::string Base() const { return http.Url("/"); }
};

// What one callback reported. The call count is kept apart from the value, so a repeated report
// shows up and an empty value can be told from no report.
template <typename T>
struct Got {
    int calls = 0;
    bool duringCall = false;
    T value{};
    double at = -1;  // engine real time of the report
};

// Builds a callback that fills g. Both arguments are held by reference and must live until the
// callback has run. The caller keeps inCall true while the load function is still on the stack, so
// duringCall tells a synchronous answer from one that came with a later frame.
template <typename T>
std::function<void(T)> Catch(Got<T>& g, const bool& inCall) {
    return [&g, &inCall](T v) {
        ++g.calls;
        g.duringCall = inCall;
        g.value = std::move(v);
        g.at = engine::Time::realtimeSinceStartup();
    };
}

// The cast to a reference throws std::bad_cast if the installed platform is not the mockup, so a
// wrong test setup ends the test at once.
lm::MockupFirebasePerformance& Perf() {
    return dynamic_cast<lm::MockupFirebasePerformance&>(lm::Performance::Platform());
}

// The host list and database names are static in ServerProvider and outlast a test, so each test
// that depends on them sets them itself. The gate is a shared_ptr so that server handlers can hold
// their own copy.
struct ServerProviderTest : ::testing::Test {
    ServerProvider server;
    std::atomic<int> seq{0};
    std::shared_ptr<lmtest::Gate> gate = std::make_shared<lmtest::Gate>();

    // Runs after the locals of the test body are gone, including the hosts, so it comes too late
    // to free a handler that a stopping server waits for; OpenOnExit does that. The time scale is
    // restored because one test sets it to 0.
    void TearDown() override {
        gate->Release();
        engine::net::HttpClient::Shutdown();
        engine::Time::SetTimeScale(1.0f);
    }

    Got<std::string> Text(const ServerRequestParams& params, ServerProvider::Control control = nullptr,
                          double maxSeconds = 15.0) {
        Got<std::string> g;
        bool inCall = true;
        server.LoadStringAsync(params, std::move(control), [&g, &inCall](std::optional<std::string> t) {
            Catch(g, inCall)(t.value_or("<none>"));
        });
        // From here on the callback counts as asynchronous. The flag must change before the first
        // pump, or each answer would look synchronous.
        inCall = false;
        lmtest::PumpUntil([&] { return g.calls > 0; }, maxSeconds);
        // A few more frames after the first report, so that a second callback would still be
        // counted before g is returned.
        lmtest::PumpFrames([] { return false; }, 3, 0.01f);
        return g;
    }
    // The bytes counterpart of Text. It stops at the first report, so its call count does not
    // prove that the callback stays silent afterwards.
    Got<std::optional<lm::Bytes>> Bytes(const ServerRequestParams& params) {
        Got<std::optional<lm::Bytes>> g;
        bool inCall = true;
        server.LoadBytesAsync(params, nullptr, Catch(g, inCall));
        inCall = false;
        lmtest::PumpUntil([&] { return g.calls > 0; });
        return g;
    }
};

// Opens the gate when it goes out of scope; declared after the hosts, so
// their handlers are let go before the servers stop.
struct OpenOnExit {
    std::shared_ptr<lmtest::Gate> gate;
    ~OpenOnExit() { gate->Release(); }
};

// Takes a path relative to the database folder; the provider puts host and folder in front of it
// for each host it tries.
ServerRequestParams All(const std::string& path) { return ServerRequestParams(path, ServerPathType::AllHosts); }
}  // namespace

TEST_F(ServerProviderTest, HostsAreTriedInListOrderAndTheOneThatAnswersBecomesMain) {
    Host b(seq), c(seq);
    b.Serve(500, "server error");
    c.Serve(200, "level from C");
    // Nothing listens on this port, so the list holds three kinds of host: one that refuses the
    // connection, one that answers 500 and one that answers 200.
    const std::string a = "http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/";
    ServerProvider::InitializeDatabases({a, b.Base(), c.Base()}, "db", "");
    std::vector<std::string> succeeded;
    auto conn = ServerProvider::OnSuccessHost.Connect([&](std::string h) { succeeded.push_back(h); });

    auto got = Text(All("themegroup/1/2/3"));
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.value, "level from C");
    // These two are assertions that end the test, because the lines below index the first element.
    ASSERT_EQ(b.Seen().size(), 1u);
    ASSERT_EQ(c.Seen().size(), 1u);
    EXPECT_LT(b.Seen()[0].first, c.Seen()[0].first);  // B before C
    EXPECT_EQ(c.Seen()[0].second, "GET /db/themegroup/1/2/3");
    // Only the host that answered moves. From {a, b, c} the list becomes {c, a, b}, with the
    // others in their old order.
    EXPECT_EQ(ServerProvider::Hosts(), (std::vector<std::string>{c.Base(), a, b.Base()}));
    EXPECT_EQ(succeeded, std::vector<std::string>{c.Base()});

    // The next request starts with the new main host.
    got = Text(All("themegroup/1/2/4"));
    EXPECT_EQ(got.value, "level from C");
    // Still the single request from the first load: C was asked first, answered, and the search
    // ended there.
    EXPECT_EQ(b.Seen().size(), 1u);

    // When the first host answers, the list stays as it is.
    ServerProvider::SetDatabaseHosts({c.Base(), b.Base()});
    got = Text(All("x"));
    EXPECT_EQ(ServerProvider::Hosts(), (std::vector<std::string>{c.Base(), b.Base()}));
}

TEST_F(ServerProviderTest, WhenEveryHostFailsTheCallbackGetsTheLastFailureOnce) {
    Host b(seq), empty(seq);
    b.Serve(404, "not here");
    empty.Serve(200, "");  // a success status with an empty body is a failure
    ServerProvider::InitializeDatabases({b.Base(), empty.Base()}, "db", "");
    auto got = Text(All("l"));
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.value, "");
    EXPECT_EQ(b.Count("GET /db/l"), 1);
    EXPECT_EQ(empty.Count("GET /db/l"), 1);
    // Without a successful host there is nothing to move to the front.
    EXPECT_EQ(ServerProvider::Hosts(), (std::vector<std::string>{b.Base(), empty.Base()}));
    auto bytes = Bytes(All("l"));
    EXPECT_FALSE(bytes.value);  // a failed bytes load is none, a failed text load the empty text

    // With no hosts there is nothing to wait for: the callback runs inside the load call itself,
    // before it returns. Callers must be ready for that with both path types and both result
    // types.
    ServerProvider::SetDatabaseHosts({});
    got = Text(All("l"));
    EXPECT_TRUE(got.duringCall);
    EXPECT_EQ(got.value, "");
    got = Text(ServerRequestParams("l", ServerPathType::MainHost));
    EXPECT_TRUE(got.duringCall);
    EXPECT_EQ(got.value, "");
    bytes = Bytes(All("l"));
    EXPECT_TRUE(bytes.duringCall);
    EXPECT_FALSE(bytes.value);
}

TEST_F(ServerProviderTest, TheMainHostRequestUsesOnlyTheFirstHost) {
    Host b(seq), c(seq);
    // The second host would answer, so an empty result together with no request seen at c proves
    // that a main host request does not fall back to the list.
    b.Serve(500, "no");
    c.Serve(200, "yes");
    ServerProvider::InitializeDatabases({b.Base(), c.Base()}, "db", "");
    auto got = Text(ServerRequestParams("l", ServerPathType::MainHost));
    EXPECT_EQ(got.value, "");
    EXPECT_TRUE(c.Seen().empty());
    EXPECT_EQ(ServerProvider::Hosts().front(), b.Base());
}

TEST_F(ServerProviderTest, OnlyHttpsHostsAndLoopbackHttpHostsAreKept) {
    // Five of the ten entries survive, in their given order. Plain http is kept for loopback only,
    // which takes in all of 127.x.x.x, localhost and [::1]. A missing final slash is added, and
    // ports and path prefixes are kept.
    ServerProvider::SetDatabaseHosts({"http://levels.example.com/", "https://a.example.com", "ftp://b.example.com/",
                                      "not a url", "https://c.example.com/base", "http://127.0.0.9:81",
                                      "http://localhost/", "http://[::1]:8080/x/", "", "file:///etc/"});
    EXPECT_EQ(ServerProvider::Hosts(),
              (std::vector<std::string>{"https://a.example.com/", "https://c.example.com/base/", "http://127.0.0.9:81/",
                                        "http://localhost/", "http://[::1]:8080/x/"}));
    // A main host goes through the same filter as the list; a refused one leaves the list
    // untouched.
    ServerProvider::SetMainHost("http://evil.example.com/");
    ServerProvider::SetMainHost("");
    EXPECT_EQ(ServerProvider::Hosts().front(), "https://a.example.com/");
    ServerProvider::SetMainHost("https://new.example.com");
    EXPECT_EQ(ServerProvider::Hosts().front(), "https://new.example.com/");
    // The new host was not among the five, so it was inserted in front of them.
    EXPECT_EQ(ServerProvider::Hosts().size(), 6u);
    ServerProvider::SetMainHost("http://localhost");
    EXPECT_EQ(ServerProvider::Hosts()[0], "http://localhost/");
    EXPECT_EQ(ServerProvider::Hosts().size(), 6u);  // moved, not added twice

    ServerProvider::InitializeDatabases({}, "db", "-text");
    // The last argument marks a text request. The postfix is joined straight to the folder name,
    // "db" + "-text", and the path follows after a slash.
    EXPECT_EQ(ServerProvider::HostUrl("https://a.example.com/", "themegroup/g/e/7", true),
              "https://a.example.com/db-text/themegroup/g/e/7");
    EXPECT_EQ(ServerProvider::HostUrl("https://a.example.com/", "themegroup/g/e/7", false),
              "https://a.example.com/db/themegroup/g/e/7");
    EXPECT_EQ(ServerProvider::HostUrl("https://a.example.com/levels/", "/servers", false),
              "https://a.example.com/servers");  // a path from the root replaces the prefix
    // An empty folder name adds no segment and no second slash, so the path follows the host's
    // prefix directly.
    ServerProvider::InitializeDatabases({}, "", "");
    EXPECT_EQ(ServerProvider::HostUrl("https://a.example.com/levels/", "db/servers", true),
              "https://a.example.com/levels/db/servers");
}

TEST_F(ServerProviderTest, TheTextPostfixOnlyGoesIntoTextRequests) {
    // The same path is loaded both ways, so the two recorded requests can differ only in the
    // folder.
    Host h(seq);
    h.Serve(200, "ok");
    ServerProvider::InitializeDatabases({h.Base()}, "db", "-text");
    EXPECT_EQ(Text(All("p")).value, "ok");
    ASSERT_TRUE(Bytes(All("p")).value);
    auto seen = h.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, "GET /db-text/p");
    EXPECT_EQ(seen[1].second, "GET /db/p");
}

TEST_F(ServerProviderTest, StatusCodesRedirectsAndGarbage) {
    Host h(seq);
    auto& s = h.http.Server();
    // The number in the path becomes the status of the answer, so one handler covers each code in
    // the table below.
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::atoi(req.matches[1].str().c_str());
        if (res.status != 204) res.set_content("body", "text/plain");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/status/200"); });
    // The redirects to file and ftp addresses must end as failures; only the http one in "/moved"
    // is followed to its body.
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
    s.Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
        // The byte 0xE9 is é in ISO-8859-1. The table expects the UTF-8 text, so the body has to
        // be converted by the charset in its header.
        res.set_content("caf\xe9", "text/plain; charset=ISO-8859-1");
    });
    ASSERT_TRUE(h.http.Start());
    lmtest::RawTcpServer garbage("\x01\x02 this is not http\r\n\r\n");

    // Pairs of address and expected text. The empty text stands for a failure, and also for a 204,
    // which has no body to deliver.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {h.http.Url("/status/200"), "body"}, {h.http.Url("/status/204"), ""},  {h.http.Url("/status/404"), ""},
        {h.http.Url("/status/500"), ""},     {h.http.Url("/moved"), "body"},   {h.http.Url("/to-file"), ""},
        {h.http.Url("/to-ftp"), ""},         {garbage.Url("/x"), ""},          {h.http.Url("/latin1"), "café"},
        {"ftp://127.0.0.1/x", ""},           {"not a url", ""},
    };
    for (const auto& [url, body] : cases) {
        // ServerPathType::Clear uses the address as given, without the host list or the database
        // folder.
        auto got = Text(ServerRequestParams(url, ServerPathType::Clear));
        EXPECT_EQ(got.calls, 1) << url;
        EXPECT_EQ(got.value, body) << url;
    }

    // JSON loads: the value, or the default for an answer that is not JSON.
    h.http.Stop();
    Host json(seq);
    json.http.Server().Get("/good", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"key": 41})", "application/json");
    });
    json.http.Server().Get("/bad", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>oops</html>", "text/html");
    });
    ASSERT_TRUE(json.http.Start());
    // The HTML page arrives with status 200, so it is the parsing that fails, and the callback
    // gets a default Level with key 0.
    for (const auto& [path, key] : std::vector<std::pair<std::string, int>>{{"/good", 41}, {"/bad", 0}}) {
        Got<Level> g;
        bool inCall = false;
        server.LoadJsonAsync<Level>(json.http.Url(path), Catch(g, inCall));
        ASSERT_TRUE(lmtest::PumpUntil([&] { return g.calls > 0; }));
        EXPECT_EQ(g.value.key, key) << path;
    }
}

TEST_F(ServerProviderTest, GetTimeLimitAndTheWaitForTheDownloadToStart) {
    Host h(seq);
    // A local copy of the shared pointer for the handler to capture by value, so the gate exists
    // for as long as the handler does.
    auto g = gate;
    OpenOnExit open{gate};
    h.http.Server().Get("/stall", [g](const httplib::Request&, httplib::Response& res) {
        g->Wait(20);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(h.http.Start());
    const std::string stall = h.http.Url("/stall");

    // Timeout: the HTTP client's limit of 1 s, seen at the next 0.1 s poll.
    Got<std::string> got;
    bool inCall = false;
    double start = engine::Time::realtimeSinceStartup();
    server.LoadStringAsync(ServerRequestParams(stall, ServerPathType::Clear).SetTimeout(1), nullptr,
                           [&](std::optional<std::string> t) { Catch(got, inCall)(t.value_or("<none>")); });
    // Allows 200 frames of 0.02 s, about 4 s, which leaves ample room over the limit of 1 s.
    lmtest::PumpFrames([&] { return got.calls > 0; }, 200, 0.02f);
    EXPECT_EQ(got.value, "");
    // The lower bound allows for rounding only. The upper bound of 1.15 s is the limit, one poll
    // interval of 0.1 s and 0.05 s for the frame that notices it.
    EXPECT_GE(got.at - start, 1.0 - 1e-6);
    EXPECT_LE(got.at - start, 1.0 + 0.1 + 0.05);

    // A peer that accepts and says nothing: given up 2 s after sending.
    lmtest::RawTcpServer silent("", /*holdOpen=*/true);
    // Resets the call count; with the old count of 1 the next pump would stop at once.
    got = {};
    start = engine::Time::realtimeSinceStartup();
    server.LoadStringAsync(ServerRequestParams(silent.Url("/x"), ServerPathType::Clear).SetWaitStartDownload(2.0f),
                           nullptr, [&](std::optional<std::string> t) { Catch(got, inCall)(t.value_or("<none>")); });
    lmtest::PumpFrames([&] { return got.calls > 0; }, 300, 0.02f);
    EXPECT_EQ(got.value, "");
    EXPECT_GE(got.at - start, 2.0 - 1e-6);
    EXPECT_LE(got.at - start, 2.0 + 0.1 + 0.05);
    // The newest metric is the closing entry of the request just given up. With no answer
    // received, its code and size are both 0.
    const auto& last = Perf().RecentNetworkMetrics().back();
    EXPECT_TRUE(last.stop);
    EXPECT_EQ(last.url, silent.Url("/x"));
    EXPECT_EQ(last.responseCode, 0);
    EXPECT_EQ(last.responseSize, 0);
}

TEST_F(ServerProviderTest, PollsCountRealTimeSoATimeScaleOfZeroHoldsNothingUp) {
    Host h(seq);
    h.Serve(200, "still arrives");
    // Scaled time now stands still, so a poll that waited in scaled time would never come due and
    // the load would run into the 5 s bound.
    engine::Time::SetTimeScale(0.0f);
    auto got = Text(ServerRequestParams(h.http.Url("/a"), ServerPathType::Clear), nullptr, 5.0);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.value, "still arrives");
}

TEST_F(ServerProviderTest, TheHeadCheckSkipsTheGetUnlessTheServerCopyIsNewer) {
    Host h(seq);
    // The same instant as serverTime below, in the format of an HTTP date header. Both have to
    // change together.
    const std::string stamp = "Wed, 21 Oct 2015 07:28:00 GMT";
    auto& s = h.http.Server();
    // Serves HEAD as well as GET, and Record notes the method, which lets the counts below tell
    // the two apart.
    s.Get("/level", [&h, stamp](const httplib::Request& req, httplib::Response& res) {
        h.Record(req);
        res.set_header("Last-Modified", stamp);
        res.set_content("level body", "text/plain");
    });
    s.Get("/undated", [&h](const httplib::Request& req, httplib::Response& res) {
        h.Record(req);
        res.set_content("level body", "text/plain");
    });
    s.Get("/gone", [&h](const httplib::Request& req, httplib::Response& res) {
        h.Record(req);
        res.status = 404;
    });
    ASSERT_TRUE(h.http.Start());
    const DateTime serverTime(2015, 10, 21, 7, 28, 0, lm::DateTimeKind::Utc);

    // No saved time: no HEAD at all.
    auto fresh = std::make_shared<ServerRequestControl>();
    EXPECT_EQ(Text(ServerRequestParams(h.http.Url("/level"), ServerPathType::Clear), fresh).value, "level body");
    EXPECT_EQ(h.Count("HEAD /level"), 0);
    // A control without a saved time asks for no header check, and the load just made has not
    // changed that.
    EXPECT_FALSE(fresh->IsNeedCheckHeaders());

    // The same time as the server's: HEAD only, no GET.
    auto same = std::make_shared<ServerRequestControl>();
    same->SetLastModifiedSaved(serverTime);
    // An equal time is not newer, so the load ends with the empty text. From the text alone, a
    // skipped download looks the same as a failed one.
    EXPECT_EQ(Text(ServerRequestParams(h.http.Url("/level"), ServerPathType::Clear), same).value, "");
    EXPECT_EQ(h.Count("HEAD /level"), 1);
    EXPECT_EQ(h.Count("GET /level"), 1);  // only the first, unchecked request

    // An older copy: the GET runs and the control takes the server's time.
    auto older = std::make_shared<ServerRequestControl>();
    // One second is the smallest step an HTTP date can show: 07:27:59 saved against 07:28:00 on
    // the server is enough to start the GET.
    older->SetLastModifiedSaved(serverTime.AddSeconds(-1));
    EXPECT_EQ(Text(ServerRequestParams(h.http.Url("/level"), ServerPathType::Clear), older).value, "level body");
    EXPECT_EQ(h.Count("GET /level"), 2);
    EXPECT_EQ(older->LastModifiedSaved(), serverTime);
    EXPECT_EQ(older->Progress, 1.0f);  // written by the poll that saw the answer

    // No usable Last-Modified, or a failed HEAD: no GET.
    for (const char* path : {"/undated", "/gone"}) {
        auto c = std::make_shared<ServerRequestControl>();
        // A saved time far in the past makes the HEAD happen and rules out that the GET is skipped
        // for a copy that is already current.
        c->SetLastModifiedSaved(DateTime(2000, 1, 1, 0, 0, 0, lm::DateTimeKind::Utc));
        EXPECT_EQ(Text(ServerRequestParams(h.http.Url(path), ServerPathType::Clear), c).value, "") << path;
        EXPECT_EQ(h.Count(std::string("GET ") + path), 0) << path;
        EXPECT_EQ(h.Count(std::string("HEAD ") + path), 1) << path;
    }

    // Every GET and HEAD was measured, in order.
    std::vector<std::string> methods;
    // A request also leaves an entry with stop set, so only the opening entries are taken. The
    // expected list is the unchecked GET, the HEAD for the equal time, then HEAD and GET for the
    // older copy.
    for (const auto& m : Perf().RecentNetworkMetrics())
        if (!m.stop && m.url == h.http.Url("/level")) methods.push_back(m.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"GET", "HEAD", "HEAD", "GET"}));
}

TEST_F(ServerProviderTest, AHeadTimeoutBelowOneMeansThreeSeconds) {
    Host h(seq);
    auto g = gate;
    OpenOnExit open{gate};
    h.http.Server().Get("/stall", [g](const httplib::Request&, httplib::Response& res) {
        g->Wait(20);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(h.http.Start());
    auto control = std::make_shared<ServerRequestControl>();
    // The saved time is what makes the provider send a HEAD at all; without it the head timeout
    // would not come into play.
    control->SetLastModifiedSaved(DateTime(2000, 1, 1, 0, 0, 0, lm::DateTimeKind::Utc));
    Got<std::string> got;
    bool inCall = false;
    const double start = engine::Time::realtimeSinceStartup();
    // The handler stalls the HEAD before any header is sent. A timeout of 0 is below one and so
    // counts as 3 s, neither as no limit nor as an instant failure.
    server.LoadStringAsync(ServerRequestParams(h.http.Url("/stall"), ServerPathType::Clear).SetHeadTimeout(0), control,
                           [&](std::optional<std::string> t) { Catch(got, inCall)(t.value_or("<none>")); });
    lmtest::PumpFrames([&] { return got.calls > 0; }, 400, 0.02f);
    EXPECT_EQ(got.value, "");
    EXPECT_GE(got.at - start, 3.0 - 1e-6);
    // At most 3.15 s, which leaves no room for a GET after the failed HEAD, since that would stall
    // at the same handler.
    EXPECT_LE(got.at - start, 3.0 + 0.1 + 0.05);
}

TEST_F(ServerProviderTest, CancelStopsTheRunningRequestAndProgressIsReported) {
    Host h(seq);
    auto g = gate;
    OpenOnExit open{gate};
    h.http.Server().Get("/slow", [g](const httplib::Request&, httplib::Response& res) {
        // Announces 1000 bytes and is called again for each further piece. The first 500 go out at
        // once; the call at offset 500 waits at the gate, so the transfer rests at exactly half.
        // Returning false breaks it off.
        res.set_content_provider(1000, "text/plain", [g](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= 500 && !g->Wait(20)) return false;
            std::string half(500, 'x');
            sink.write(half.data(), half.size());
            return true;
        });
    });
    ASSERT_TRUE(h.http.Start());
    const std::string url = h.http.Url("/slow");
    auto control = std::make_shared<ServerRequestControl>();
    Got<std::string> got;
    bool inCall = false;
    server.LoadStringAsync(ServerRequestParams(url, ServerPathType::Clear), control,
                           [&](std::optional<std::string> t) { Catch(got, inCall)(t.value_or("<none>")); });
    ASSERT_TRUE(lmtest::PumpUntil([&] { return control->Progress > 0.0f; }));
    // 500 of 1000 bytes gives 0.5, and the closed gate keeps it there.
    EXPECT_FLOAT_EQ(control->Progress, 0.5f);
    // Only sets a flag, which the request's next poll acts on; the callback therefore still comes,
    // with the empty text, and has to be pumped for.
    control->ShouldCancel = true;
    ASSERT_TRUE(lmtest::PumpUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.value, "");
    const auto& last = Perf().RecentNetworkMetrics().back();
    EXPECT_TRUE(last.stop);
    // The server had already sent its headers and half of the body, yet a cancelled request is
    // recorded with code 0.
    EXPECT_EQ(last.responseCode, 0);

    // With all hosts, a cancelled control ends each host's request at its first poll.
    Host other(seq);
    other.Serve(200, "would answer");
    ServerProvider::InitializeDatabases({h.Base(), other.Base()}, "", "");
    got = {};
    // The control is used again with ShouldCancel still set. Had the second host been allowed to
    // answer, it would have moved to the front, so the unchanged first host shows that it was not.
    server.LoadStringAsync(All("slow"), control,
                           [&](std::optional<std::string> t) { Catch(got, inCall)(t.value_or("<none>")); });
    ASSERT_TRUE(lmtest::PumpUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.value, "");
    EXPECT_EQ(ServerProvider::Hosts().front(), h.Base());
}

TEST_F(ServerProviderTest, ThrowingCallbacksAreContainedAndTheBlockingFormWorks) {
    Host h(seq);
    h.Serve(200, "answer");
    int calls = 0;
    server.LoadStringAsync(h.http.Url("/a"), [&](std::optional<std::string>) {
        ++calls;
        throw std::runtime_error("caller's bug");
    });
    ASSERT_TRUE(lmtest::PumpUntil([&] { return calls > 0; }));
    // Further frames after the throw, in which a provider that had not finished the request would
    // call back again.
    lmtest::PumpFrames([] { return false; }, 10, 0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::net::HttpClient::PendingCount(), 0u);  // the request was released
    // The same provider object still serves a new load after the exception.
    EXPECT_EQ(Text(ServerRequestParams(h.http.Url("/b"), ServerPathType::Clear)).value, "answer");

    int ends = 0;
    // Blocks until the request has ended, so no frames are pumped. The outcome arrives twice, as
    // the return value and through the callback, which has run exactly once by the time the call
    // returns.
    auto r = ServerProvider::SendRequestWithoutCoroutine(h.http.Url("/c"), 5, false, nullptr,
                                                         [&](const ServerProvider::ServerRequestResult&) { ++ends; });
    EXPECT_TRUE(r.IsSuccess);
    ASSERT_TRUE(r.ResultBytes);
    EXPECT_EQ(lm::detail::ToText(*r.ResultBytes), "answer");
    EXPECT_EQ(ends, 1);
}
