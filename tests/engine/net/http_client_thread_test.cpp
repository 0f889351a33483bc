// The HTTP client against loopback peers: its network thread, main-thread
// completions, time limits on the engine's clock, schemes and verification.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

using engine::net::HttpClient;
using engine::net::HttpError;
using engine::net::HttpMethod;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using engine::net::HttpTransfer;

namespace {
// What the completion callback saw. The response is the last one delivered, so calls has to be
// checked as well to notice a second delivery.
struct Outcome {
    int calls = 0;
    bool onMainThread = true;
    HttpResponse response;
};

// The callback keeps a reference to out, so out must live until the request has completed. The
// calling thread's id is copied and compared inside the callback.
HttpTransfer SendTo(const std::string& url, Outcome& out, HttpMethod method = HttpMethod::Get,
                    double timeout = 10.0) {
    const auto main = std::this_thread::get_id();
    HttpRequest req;
    req.method = method;
    req.url = url;
    req.timeoutSeconds = timeout;
    return HttpClient::Send(req, [&out, main](const HttpResponse& r) {
        ++out.calls;
        // Combined with the earlier value, so a single call on another thread leaves the flag
        // false for good.
        out.onMainThread = out.onMainThread && std::this_thread::get_id() == main;
        out.response = r;
    });
}

// Completions are delivered while frames run, so waiting means pumping frames. The result is false
// if the transfer was not done by the time the pumping gave up.
bool Wait(const HttpTransfer& t) {
    return lmtest::PumpUntil([&] { return t.Done(); });
}
}  // namespace

TEST(HttpClient, GetDeliversStatusHeadersAndBodyOnceOnTheMainThread) {
    lmtest::LoopbackHttp server;
    server.Server().Get("/a", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT");
        res.set_header("X-Thing", "one");
        res.set_content("hello", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    Outcome out;
    auto t = SendTo(server.Url("/a"), out);
    EXPECT_FALSE(t.Done());  // never completed inside the call
    EXPECT_EQ(out.calls, 0);
    ASSERT_TRUE(Wait(t));
    // Extra frames after completion, in which a repeated delivery would show up in calls.
    lmtest::RunFrames(3);
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(out.response.error, HttpError::None);
    EXPECT_EQ(out.response.status, 200);
    EXPECT_EQ(out.response.body, "hello");
    // The server sent "X-Thing"; the lookup ignores case.
    EXPECT_EQ(out.response.Header("x-thing"), "one");
    auto lm = out.response.LastModified();
    ASSERT_TRUE(lm);
    // 1445412480 is 21 October 2015, 07:28:00 UTC, in seconds since 1970, the date that the
    // handler sent.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(lm->time.time_since_epoch()).count(), 1445412480);
    EXPECT_EQ(t.Progress(), 1.0f);
    // Counts the bytes of the body, five for "hello", without the headers.
    EXPECT_EQ(t.BytesReceived(), 5);
    EXPECT_EQ(HttpClient::PendingCount(), 0u);
}

TEST(HttpClient, StatusCodesArriveAsSentAndOnlyTwoHundredsAreOk) {
    lmtest::LoopbackHttp server;
    server.Server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::atoi(req.matches[1].str().c_str());
        // HTTP allows no body with 204 and 304, so the handler sets none for them.
        if (res.status != 204 && res.status != 304) res.set_content("body", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    const std::vector<std::pair<int, bool>> cases = {{200, true}, {204, true}, {304, false},
                                                     {404, false}, {500, false}, {503, false}};
    for (auto [code, ok] : cases) {
        Outcome out;
        auto t = SendTo(server.Url("/status/" + std::to_string(code)), out);
        ASSERT_TRUE(Wait(t)) << code;
        // An answer with status 404 or 500 is still a completed exchange, so error stays None.
        // Callers have to look at Ok() or the status to notice it.
        EXPECT_EQ(t.Response().error, HttpError::None) << code;
        EXPECT_EQ(t.Response().status, code);
        EXPECT_EQ(t.Response().Ok(), ok) << code;
    }
}

TEST(HttpClient, HeadHasNoBodyAndPostSendsAnEncodedForm) {
    lmtest::LoopbackHttp server;
    std::string seenType, seenA, seenB;
    // httplib answers HEAD from the GET handler, so this route serves the HEAD request below.
    server.Server().Get("/h", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("a body that HEAD must not carry", "text/plain");
    });
    server.Server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        seenType = req.get_header_value("Content-Type");
        // httplib decodes the form before the handler reads it. Equal strings therefore show that
        // the client's encoding survives the round trip, in the field name "b c" as well.
        seenA = req.get_param_value("a");
        seenB = req.get_param_value("b c");
        res.set_content("posted", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    Outcome head;
    auto h = SendTo(server.Url("/h"), head, HttpMethod::Head);
    ASSERT_TRUE(Wait(h));
    EXPECT_EQ(h.Response().status, 200);
    EXPECT_TRUE(h.Response().body.empty());

    HttpRequest post;
    post.method = HttpMethod::Post;
    post.url = server.Url("/form");
    post.form = {{"a", "1&b=2"}, {"b c", "é ü"}};
    // Sent without a callback; the result is read from the transfer once it is done.
    auto p = HttpClient::Send(post);
    ASSERT_TRUE(Wait(p));
    EXPECT_EQ(p.Response().body, "posted");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seenA, "1&b=2");  // the value's own & and = did not split the form
    EXPECT_EQ(seenB, "é ü");
}

TEST(HttpClient, RedirectsAreFollowedOnlyToHttpOrHttps) {
    lmtest::LoopbackHttp server;
    server.Server().Get("/final", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("landed", "text/plain");
    });
    server.Server().Get("/to-final", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/final");
    });
    server.Server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    // Nothing listens on this port. A client that did follow the ftp redirect would fail to
    // connect, an error other than the InvalidUrl expected below.
    const int port = lmtest::ClosedLoopbackPort();
    server.Server().Get("/to-ftp", [port](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1:" + std::to_string(port) + "/x");
    });
    ASSERT_TRUE(server.Start());

    Outcome out;
    auto ok = SendTo(server.Url("/to-final"), out);
    ASSERT_TRUE(Wait(ok));
    EXPECT_EQ(ok.Response().body, "landed");
    // The effective URL is the one that answered last, made absolute from the relative "/final".
    EXPECT_EQ(ok.Response().effectiveUrl, server.Url("/final"));

    for (const char* path : {"/to-file", "/to-ftp"}) {
        Outcome bad;
        auto t = SendTo(server.Url(path), bad);
        ASSERT_TRUE(Wait(t)) << path;
        EXPECT_EQ(t.Response().error, HttpError::InvalidUrl) << path << ": " << t.Response().errorMessage;
        // A local file that was read by way of the redirect would show its "root:" entry in the
        // body.
        EXPECT_EQ(t.Response().body.find("root:"), std::string::npos);
    }
    // Other schemes are refused before anything is sent, and still reported on a later frame.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url", ""}) {
        Outcome bad;
        auto t = SendTo(url, bad);
        // Even a URL refused at once does not complete inside Send. Callers can rely on having the
        // transfer in hand before their callback runs.
        EXPECT_FALSE(t.Done());
        lmtest::RunFrames(1);
        EXPECT_TRUE(t.Done()) << url;
        EXPECT_EQ(bad.calls, 1) << url;
        EXPECT_EQ(bad.response.error, HttpError::InvalidUrl) << url;
    }
}

TEST(HttpClient, TimeLimitCountsOnTheEnginesRealTimeClock) {
    // The handler runs on the server's side and holds its own share of the gate. Its wait is
    // bounded, so a failed test cannot leave it waiting for good.
    auto gate = std::make_shared<lmtest::Gate>();
    lmtest::LoopbackHttp server;
    server.Server().Get("/stall", [gate](const httplib::Request&, httplib::Response& res) {
        gate->Wait(20);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    // The limits tested here add up frame times. That works just while the engine's clock is
    // driven by the frames and not by the wall clock.
    ASSERT_TRUE(engine::Time::Driven());
    Outcome out;
    auto t = SendTo(server.Url("/stall"), out, HttpMethod::Get, 1.0);
    // Three frames of 0.25 s: not yet; the next one passes the limit.
    EXPECT_FALSE(lmtest::PumpFrames([&] { return t.Done(); }, 3, 0.25f));
    // 0.75 s have passed so far; 0.3 more make 1.05, past the limit of 1.0.
    engine::App::RunFrame(0.3f);
    EXPECT_TRUE(t.Done());
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(t.Response().error, HttpError::Timeout);
    // Now the server sends its answer to a request that has already been reported as timed out.
    gate->Release();
    // The condition is never true, so all 20 frames run and give the late answer time to arrive.
    lmtest::PumpFrames([] { return false; }, 20, 0.01f);
    EXPECT_EQ(out.calls, 1);  // the late answer is not delivered again
}

TEST(HttpClient, AbortAndShutdownEndPendingRequestsOnce) {
    auto gate = std::make_shared<lmtest::Gate>();
    lmtest::LoopbackHttp server;
    server.Server().Get("/stall", [gate](const httplib::Request&, httplib::Response& res) {
        gate->Wait(20);
        res.set_content("late", "text/plain");
    });
    server.Server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fine", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    Outcome aborted;
    auto a = SendTo(server.Url("/stall"), aborted);
    // A few frames for the request to get under way, so that Abort meets one that is running.
    lmtest::PumpFrames([] { return false; }, 5, 0.01f);
    a.Abort();
    // Abort does not complete the transfer on the spot. Like a result, it is reported on the next
    // frame.
    EXPECT_FALSE(a.Done());
    lmtest::RunFrames(1);
    EXPECT_TRUE(a.Done());
    EXPECT_EQ(a.Response().error, HttpError::Aborted);

    Outcome shut;
    auto s = SendTo(server.Url("/stall"), shut);
    // Ends the request while the server still holds it; the report again takes a frame.
    HttpClient::Shutdown();
    lmtest::RunFrames(1);
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(s.Response().error, HttpError::Shutdown);

    // The client starts again on the next request.
    Outcome again;
    auto g = SendTo(server.Url("/ok"), again);
    ASSERT_TRUE(Wait(g));
    EXPECT_EQ(g.Response().body, "fine");
    // Lets both stalled handlers answer. The frames that follow would reveal a second callback for
    // the aborted or the shut down request.
    gate->Release();
    lmtest::PumpFrames([] { return false; }, 10, 0.01f);
    EXPECT_EQ(aborted.calls, 1);
    EXPECT_EQ(shut.calls, 1);
}

TEST(HttpClient, UnreachableHostsAndGarbageAnswersAreErrors) {
    Outcome refused;
    auto r = SendTo("http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/", refused);
    ASSERT_TRUE(Wait(r));
    EXPECT_EQ(r.Response().error, HttpError::Connection);
    // No answer came, so there is no status to report.
    EXPECT_EQ(r.Response().status, 0);

    struct Case {
        const char* what;
        std::string reply;
        HttpError error;
    };
    // The error tells how far the peer got. Closing without a byte counts as a connection failure,
    // while bytes that break HTTP count as a protocol failure. The last row announces 100 bytes
    // and sends 13.
    const std::vector<Case> garbage = {
        {"not http at all", "\x01\x02 garbage \xff\xfe\r\n\r\n", HttpError::Protocol},
        {"bad status line", "HTTP/1.1 OK nope\r\n\r\n", HttpError::Protocol},
        {"closed at once", "", HttpError::Connection},
        {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a little", HttpError::Protocol},
    };
    for (const auto& c : garbage) {
        lmtest::RawTcpServer raw(c.reply);
        Outcome out;
        auto t = SendTo(raw.Url("/x"), out);
        ASSERT_TRUE(Wait(t)) << c.what;
        EXPECT_EQ(t.Response().error, c.error) << c.what << ": " << t.Response().errorMessage;
        // Matters most for the short body: its status line said 200, yet the answer must not pass
        // as a success.
        EXPECT_FALSE(t.Response().Ok()) << c.what;
    }
}

TEST(HttpClient, BodiesPastTheLimitAreRefused) {
    lmtest::LoopbackHttp server;
    server.Server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpRequest req;
    req.url = server.Url("/big");
    // The body of 4096 bytes is over this limit, and the result is an error, not a body cut to
    // 1000 bytes.
    req.maxBodyBytes = 1000;
    auto t = HttpClient::Send(req);
    ASSERT_TRUE(Wait(t));
    EXPECT_EQ(t.Response().error, HttpError::TooLarge);
}

TEST(HttpClient, ProgressFollowsTheBytesOfAnAnnouncedLength) {
    auto gate = std::make_shared<lmtest::Gate>();
    lmtest::LoopbackHttp server;
    server.Server().Get("/slow", [gate](const httplib::Request&, httplib::Response& res) {
        // httplib calls the provider again with a growing offset until the announced 1000 bytes
        // are written. The first call sends 500; the second, at offset 500, waits for the gate.
        res.set_content_provider(1000, "application/octet-stream",
                                 [gate](size_t offset, size_t, httplib::DataSink& sink) {
                                     // Returning false ends the transfer early if the gate is not
                                     // opened within its limit.
                                     if (offset >= 500 && !gate->Wait(20)) return false;
                                     std::string half(500, 'b');
                                     sink.write(half.data(), half.size());
                                     return true;
                                 });
    });
    ASSERT_TRUE(server.Start());
    HttpRequest req;
    req.url = server.Url("/slow");
    auto t = HttpClient::Send(req);
    EXPECT_EQ(t.Progress(), 0.0f);
    // The gate is still shut, so the count cannot go past 500 and the progress below is exactly
    // 500 of 1000.
    ASSERT_TRUE(lmtest::PumpUntil([&] { return t.BytesReceived() >= 500; }));
    EXPECT_FLOAT_EQ(t.Progress(), 0.5f);
    gate->Release();
    ASSERT_TRUE(Wait(t));
    EXPECT_EQ(t.Response().body.size(), 1000u);
    EXPECT_EQ(t.Progress(), 1.0f);
}

TEST(HttpClient, CertificatesAreVerified) {
    // Declared before the server, so the certificate and key files are removed after the server
    // has ended.
    lmtest::TempDir dir;
    const std::string cert = dir / "cert.pem", key = dir / "key.pem";
    ASSERT_TRUE(lmtest::MakeSelfSignedCertificate(cert, key));
    lmtest::LoopbackHttp server(cert, key);
    server.Server().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("self-signed", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    Outcome out;
    auto t = SendTo(server.Url("/secret"), out);
    ASSERT_TRUE(Wait(t));
    // A self-signed certificate leads to no authority that the client accepts. The handshake fails
    // before the request is answered, so the body must be empty too.
    EXPECT_EQ(t.Response().error, HttpError::Tls) << t.Response().errorMessage;
    EXPECT_TRUE(t.Response().body.empty());
}

TEST(HttpClient, BlockingFormRunsOnTheCallingThreadAndCanBeAborted) {
    lmtest::LoopbackHttp server;
    server.Server().Get("/a", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sync", "text/plain");
    });
    auto gate = std::make_shared<lmtest::Gate>();
    server.Server().Get("/stall", [gate](const httplib::Request&, httplib::Response& res) {
        gate->Wait(20);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpRequest req;
    req.url = server.Url("/a");
    // Perform returns the response itself, so no frame is pumped here and no callback is needed.
    auto r = HttpClient::Perform(req);
    EXPECT_EQ(r.body, "sync");

    req.url = server.Url("/stall");
    int polls = 0;
    // The function is polled during the request and ends it by returning true. The count reaches 4
    // on the fourth poll, so the request has been running for a while by then.
    auto aborted = HttpClient::Perform(req, [&] { return ++polls > 3; });
    EXPECT_EQ(aborted.error, HttpError::Aborted);
    // Without this the stalled handler would sit out the rest of its wait.
    gate->Release();
}
