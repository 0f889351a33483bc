// The cross-promotion request class against loopback servers: text, bytes
// and forms, failures of every kind, the control's cancel, progress and
// "Last-Modified" check, and the body cap; one callback each, noticed at the
// first look of a second after the answer.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "monetisation/crosspromo/ServerProvider.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

using lm::DateTime;
using lm::ServerRequestControl;
using lm::CrossPromo::ServerProvider;
using lm::CrossPromo::ServerRequestResult;

namespace {
constexpr const char* kModified = "Wed, 21 Oct 2015 07:28:00 GMT";
// The same instant as the header above, so that the expected dates can be computed from it.
const DateTime kModifiedDate(2015, 10, 21, 7, 28, 0, lm::DateTimeKind::Utc);

// What one request reported.
struct Got {
    int calls = 0;
    // Set when the callback had already run by the time the send call returned, which must not
    // happen.
    bool inCall = false;
    ServerRequestResult result;
    double sentAt = 0, at = -1;  // engine real time
    double Took() const { return at - sentAt; }
};

struct Server {
    // Shared, because the waiting handlers hold copies of it: the gate stays alive for as long as
    // one of them is using it.
    std::shared_ptr<lmtest::Gate> gate = std::make_shared<lmtest::Gate>();
    // Guards the two lists below, which are filled on the server's threads and read by the test.
    std::mutex m;
    std::vector<std::string> bodies, contentTypes;
    lmtest::LoopbackHttp http;  // last: stopped before the rest goes

    Server() {
        auto& s = http.Server();
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("grüße", "text/plain; charset=utf-8");
        });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the data starts with a zero byte, at which a plain C
            // string would end.
            res.set_content(std::string("\x00\x01\xFFz", 4), "application/octet-stream");
        });
        s.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m);
            bodies.push_back(req.body);
            contentTypes.push_back(req.get_header_value("Content-Type"));
            res.set_content("posted", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server error", "text/plain");
        });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        s.Get("/modified", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Last-Modified", kModified);
            res.set_content("fresh", "text/plain");
        });
        s.Get("/undated", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Last-Modified", "yesterday");
            res.set_content("fresh", "text/plain");
        });
        s.Get("/hundred", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100, 'h'), "text/plain");
        });
        s.Get("/stall", [g = gate](const httplib::Request&, httplib::Response& res) {
            g->Wait(20);
            res.set_content("late", "text/plain");
        });
        // Half of an announced 1000 bytes at once, the rest after the gate.
        s.Get("/half", [g = gate](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [g](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call, at offset 0, sends 500 bytes at once;
                                         // the next, at offset 500, waits for the gate. Returning
                                         // false when the wait runs out ends the transfer early,
                                         // short of the announced length.
                                         if (offset >= 500 && !g->Wait(20)) return false;
                                         std::string half(500, 'b');
                                         sink.write(half.data(), half.size());
                                         return true;
                                     });
        });
        // An ASSERT cannot be used in a constructor because it returns a value, so a failed start
        // is recorded and the test goes on.
        EXPECT_TRUE(http.Start());
    }
    // This body runs before the members are destroyed, so a handler still waiting at the gate is
    // let go before the server is stopped.
    ~Server() { gate->Release(); }
    std::string Url(const std::string& path) const { return http.Url(path); }
};

struct CrossPromoServerProviderTest : ::testing::Test {
    ServerProvider provider;
    Server server;
    // Held by pointer so that each record keeps its address while the vector grows: the callbacks
    // and the tests hold references to them.
    std::vector<std::unique_ptr<Got>> all;

    void TearDown() override {
        // The gate opens first, so that a held answer can end, and the client is shut down while
        // the records and the server still exist.
        server.gate->Release();
        engine::net::HttpClient::Shutdown();
    }

    // The callback refers to the record and does not own it, so the record must live until the
    // request can no longer report. Each call adds to the count and overwrites the result, so a
    // second report would show in the count.
    ServerProvider::EndCallback Catch(Got& g) {
        return [&g](const ServerRequestResult& r) {
            ++g.calls;
            g.result = r;
            g.at = engine::Time::realtimeSinceStartup();
        };
    }
    Got& Get(const std::string& url, bool isText = true, ServerProvider::Control control = nullptr,
             std::int32_t timeout = 10, std::size_t maxBody = ServerProvider::kDefaultMaxBodyBytes) {
        all.push_back(std::make_unique<Got>());
        Got& g = *all.back();
        // Read before sending, so the measured time covers the whole request, including the wait
        // for the look that notices its answer.
        g.sentAt = engine::Time::realtimeSinceStartup();
        provider.SendGetRequest(url, timeout, isText, std::move(control), Catch(g), maxBody);
        // The count is read straight after the send returns, before anything is pumped; a callback
        // already made would show here.
        g.inCall = g.calls > 0;
        return g;
    }
    Got& Post(const std::string& url, ServerProvider::Form form) {
        all.push_back(std::make_unique<Got>());
        Got& g = *all.back();
        g.sentAt = engine::Time::realtimeSinceStartup();
        provider.SendPostRequest(url, std::move(form), 10, true, nullptr, Catch(g));
        g.inCall = g.calls > 0;
        return g;
    }
    // Pumps until every request reported, then a second and a half more so a
    // second callback would show.
    void Finish(double maxSeconds = 20) {
        lmtest::PumpUntil(
            [&] {
                for (auto& g : all)
                    if (g->calls == 0) return false;
                return true;
            },
            maxSeconds);
        // The extra time is longer than the second between two looks, so at least one more look
        // falls within it.
        const double until = engine::Time::realtimeSinceStartup() + 1.5;
        lmtest::PumpUntil([&] { return engine::Time::realtimeSinceStartup() >= until; });
        for (auto& g : all) {
            EXPECT_FALSE(g->inCall);
            EXPECT_EQ(g->calls, 1);
        }
    }
};

// Noticed at a look a second apart: not before the first, and within a
// second of an answer that came at once.
void ExpectNoticedAtFirstLook(const Got& g) {
    // The millisecond taken off leaves room for small differences in the clock's readings.
    EXPECT_GE(g.Took(), ServerProvider::kPollSeconds - 1e-3);
    EXPECT_LT(g.Took(), 2.0 * ServerProvider::kPollSeconds);
}
}  // namespace

TEST_F(CrossPromoServerProviderTest, TextBytesAndFormsSucceedWithTheirBodies) {
    Got& text = Get(server.Url("/text"));
    Got& bytes = Get(server.Url("/bytes"), false);
    // Written out by hand because the helper above calls SendGetRequest, and this request checks
    // that SendRequest behaves in the same way.
    Got& viaSendRequest = *all.emplace_back(std::make_unique<Got>());
    viaSendRequest.sentAt = engine::Time::realtimeSinceStartup();
    provider.SendRequest(server.Url("/text"), 10, true, nullptr, Catch(viaSendRequest));
    Got& form = Post(server.Url("/form"), {{"userId", "u 1"}, {"os", "android"}, {"apps", "[\"a&b\"]"}, {"geo", ""}});
    Finish();

    EXPECT_TRUE(text.result.IsSuccess);
    EXPECT_EQ(text.result.ResultString, "grüße");
    // Only the form that was asked for is filled: a text request leaves the bytes unset, and a
    // bytes request leaves the string empty.
    EXPECT_FALSE(text.result.ResultBytes);
    EXPECT_TRUE(bytes.result.IsSuccess);
    EXPECT_EQ(bytes.result.ResultBytes, (lm::Bytes{0x00, 0x01, 0xFF, 'z'}));
    EXPECT_EQ(bytes.result.ResultString, "");
    EXPECT_TRUE(viaSendRequest.result.IsSuccess);
    EXPECT_EQ(viaSendRequest.result.ResultString, "grüße");
    EXPECT_TRUE(form.result.IsSuccess);
    EXPECT_EQ(form.result.ResultString, "posted");
    for (Got* g : {&text, &bytes, &viaSendRequest, &form}) ExpectNoticedAtFirstLook(*g);

    // The handler wrote these lists on a server thread, so the lock is taken for reading as well.
    std::lock_guard lock(server.m);
    ASSERT_EQ(server.bodies.size(), 1u);
    // Fields keep the order in which they were given. A space becomes %20 and not a plus sign, the
    // ampersand inside a value becomes %26 so that it does not split the field, and an empty value
    // still sends its name and equals sign.
    EXPECT_EQ(server.bodies[0], "userId=u%201&os=android&apps=%5B%22a%26b%22%5D&geo=");
    EXPECT_EQ(server.contentTypes[0], "application/x-www-form-urlencoded");
}

TEST_F(CrossPromoServerProviderTest, ErrorsRefusalsAndEmptyBodiesFailWithAnEmptyResult) {
    // Nothing listens on this port, so the connection is refused at once and no time-out is
    // involved.
    const std::string refused = "http://127.0.0.1:" + std::to_string(lmtest::ClosedLoopbackPort()) + "/x";
    const struct {
        const char* name;
        std::string url;
        bool isText;
    } cases[] = {
        {"404 with a body", server.Url("/missing"), true},
        {"500 with a body", server.Url("/broken"), false},
        {"refused port", refused, true},
        {"empty body", server.Url("/empty"), true},
        {"empty body, bytes", server.Url("/empty"), false},
        {"not a URL", "not a url", true},
        {"file scheme", "file:///etc/hostname", false},
    };
    std::vector<Got*> got;
    // The requests go out together and are awaited together, so the test does not pay a look for
    // each case.
    for (const auto& c : cases) got.push_back(&Get(c.url, c.isText));
    Finish();
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FALSE(got[i]->result.IsSuccess);
        EXPECT_EQ(got[i]->result.ResultString, "");
        EXPECT_FALSE(got[i]->result.ResultBytes);
        // Even an address that cannot be requested at all is reported at the first look and not
        // from inside the call.
        ExpectNoticedAtFirstLook(*got[i]);
    }
}

TEST_F(CrossPromoServerProviderTest, ATimeOutFailsAtTheLookAfterTheLimit) {
    // The server holds this answer at the gate, so the one-second limit is what ends the request.
    Got& late = Get(server.Url("/stall"), true, nullptr, 1);
    Got& noLimit = Get(server.Url("/hundred"), true, nullptr, 0);
    Finish();
    EXPECT_FALSE(late.result.IsSuccess);
    EXPECT_GE(late.Took(), 1.0 - 1e-3);
    // The limit of one second, plus up to two looks for the failure to be noticed.
    EXPECT_LT(late.Took(), 1.0 + 2.0 * ServerProvider::kPollSeconds);
    EXPECT_TRUE(noLimit.result.IsSuccess);  // 0 means no limit, not an instant one
}

TEST_F(CrossPromoServerProviderTest, TheControlGetsProgressAndItsCancelAbortsAsAFailure) {
    auto control = std::make_shared<ServerRequestControl>();
    Got& g = Get(server.Url("/half"), false, control);
    // Waits for the first half to arrive; the server then holds the rest, so the request is
    // certainly still running when it is cancelled.
    ASSERT_TRUE(lmtest::PumpUntil([&] { return control->Progress > 0.0f; }, 10));
    // 500 of the 1000 announced bytes have arrived, which makes one half.
    EXPECT_FLOAT_EQ(control->Progress, 0.5f);
    EXPECT_EQ(g.calls, 0);
    control->ShouldCancel = true;
    // Time is counted from the cancel and not from the sending, since the check below is about how
    // soon a cancel takes effect.
    const double cancelledAt = engine::Time::realtimeSinceStartup();
    Finish();
    EXPECT_FALSE(g.result.IsSuccess);
    EXPECT_FALSE(g.result.ResultBytes);
    // A cancel takes effect at the next look, at most one interval away; the 0.2 seconds are slack
    // for a slow machine.
    EXPECT_LE(g.at - cancelledAt, ServerProvider::kPollSeconds + 0.2);

    // A cancel set before the answer came wins over it.
    auto early = std::make_shared<ServerRequestControl>();
    early->ShouldCancel = true;
    Got& h = Get(server.Url("/text"), true, early);
    // Finish goes over every record again, so it also confirms that the cancelled request above
    // still has just one callback.
    Finish();
    EXPECT_FALSE(h.result.IsSuccess);
    EXPECT_EQ(h.result.ResultString, "");
}

TEST_F(CrossPromoServerProviderTest, LastModifiedOlderThanTheSavedDateFailsEqualAndNewerMoveIt) {
    // With the answer dated 07:28:00, a saved 07:28:01 makes it older, so the request fails and
    // the saved date stays. An equal or earlier saved date succeeds and ends at 07:28:00. When the
    // header is missing or does not read, there is nothing to compare: even the greatest saved
    // date does not fail the request, and it stays unchanged.
    const struct {
        const char* name;
        std::string path;
        std::optional<DateTime> saved;  // none: no control
        const char* body;  // the result's text; empty for a failure
        DateTime savedAfter;
    } cases[] = {
        {"saved later than the answer", "/modified", kModifiedDate.AddSeconds(1), "", kModifiedDate.AddSeconds(1)},
        {"saved equal", "/modified", kModifiedDate, "fresh", kModifiedDate},
        {"saved earlier", "/modified", kModifiedDate.AddDays(-3), "fresh", kModifiedDate},
        {"nothing saved", "/modified", DateTime::MinValue(), "fresh", kModifiedDate},
        {"no control", "/modified", std::nullopt, "fresh", DateTime::MinValue()},
        {"no header", "/text", DateTime::MaxValue(), "grüße", DateTime::MaxValue()},
        {"header that does not read", "/undated", DateTime::MaxValue(), "fresh", DateTime::MaxValue()},
    };
    // The control is kept beside its record because the saved date is read from it after the
    // request has ended.
    std::vector<std::pair<Got*, ServerProvider::Control>> got;
    for (const auto& c : cases) {
        ServerProvider::Control control;
        if (c.saved) {
            control = std::make_shared<ServerRequestControl>();
            // The least date stands for "nothing saved": the setter is not called, so the control
            // keeps the state it was made with.
            if (*c.saved != DateTime::MinValue()) control->SetLastModifiedSaved(*c.saved);
        }
        got.emplace_back(&Get(server.Url(c.path), true, control), control);
    }
    Finish();
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto& [g, control] = got[i];
        // An empty expected text marks the case that must fail, so success is expected exactly
        // when there is text.
        EXPECT_EQ(g->result.IsSuccess, *cases[i].body != '\0');
        EXPECT_EQ(g->result.ResultString, cases[i].body);
        // Without a control there is no saved date to check, so that row's last column is not
        // used.
        if (control) {
            EXPECT_EQ(control->LastModifiedSaved(), cases[i].savedAfter);
        }
    }
}

TEST_F(CrossPromoServerProviderTest, ABodyOverTheRequestsCapFails) {
    // The body is 100 bytes: a cap of 99 is one too few and fails the whole request without
    // handing over a shortened text, while a cap of exactly 100 lets it through.
    Got& over = Get(server.Url("/hundred"), true, nullptr, 10, 99);
    Got& exact = Get(server.Url("/hundred"), false, nullptr, 10, 100);
    Finish();
    EXPECT_FALSE(over.result.IsSuccess);
    EXPECT_EQ(over.result.ResultString, "");
    EXPECT_TRUE(exact.result.IsSuccess);
    EXPECT_EQ(exact.result.ResultBytes->size(), 100u);
}
