// The country lookup against a loopback geo-IP service: the plugin's
// answers, the service's answers and failures, the gates before a request
// (settings, consent, https), waiting for a running lookup, and the
// developer variant's steps.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/native/GeolocationPlugin.h"
#include "engine/native/LocalePlugin.h"
#include "engine/native/fake/FakeGeolocationPlugin.h"
#include "engine/native/fake/FakeLocalePlugin.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/device/GeoTool.h"
#include "services/device/LocaleTool.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttp.h"
#include "support/TestEnv.h"

using lm::CountryCodeFrom;
using lm::GeoTool;

namespace {
// Has the form the lookup accepts, six lower-case letters. The rejected keys further down depart
// from it in length, case or characters, and the log is searched for this text.
constexpr const char* kKey = "lumbek";

// Builds an answer with the code at location.country.code. The code is pasted in unescaped, so it
// must not contain quotes or backslashes unless broken JSON is wanted.
std::string Answer(const std::string& code) {
    return "{\n  \"ip\": \"203.0.113.7\",\n  \"location\": {\n    \"country\": {\"code\": \"" + code +
           "\", \"name\": \"Somewhere\"}\n  }\n}";
}

// A geo-IP service that answers what the test sets, counting the requests.
struct GeoService {
    // Shared with the request handler, which holds its own copy of the pointer, so the gate stays
    // alive as long as a handler may be waiting on it.
    std::shared_ptr<lmtest::Gate> gate = std::make_shared<lmtest::Gate>();
    // Guards the answer settings and the list of requests, which the server's threads use while
    // the test reads and changes them.
    std::mutex m;
    int status = 200;
    std::string body = Answer("FR");
    bool stall = false;
    std::vector<std::string> seen;  // "path?query" of each request
    lmtest::LoopbackHttp http;      // last: stopped before the rest goes

    GeoService() { Serve(); }
    GeoService(const std::string& cert, const std::string& key) : http(cert, key) { Serve(); }
    // Runs before any member is destroyed, so a handler still held at the gate can return and the
    // server can stop.
    ~GeoService() { gate->Release(); }

    void Serve() {
        http.Server().Get(".*", [this, g = gate](const httplib::Request& req, httplib::Response& res) {
            int s;
            std::string b;
            bool wait;
            {
                // The request is counted and the answer copied under the lock, but the wait comes
                // after it is released. A stalled request can therefore be seen by Requests() at
                // once, and Set() is not blocked by it.
                std::lock_guard lock(m);
                std::string query;
                // The parameters come sorted by name, so the text is the same in whatever order
                // the client sent them: "key" before "pretty".
                for (auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
                seen.push_back(req.path + "?" + query);
                s = status;
                b = body;
                wait = stall;
            }
            if (wait) g->Wait(20);
            res.status = s;
            if (!b.empty()) res.set_content(b, "application/json");
        });
        EXPECT_TRUE(http.Start());
    }
    // Replaces status, body and stall in one go, so a request never sees a mix of old and new.
    // Leaving out the last argument also ends an earlier stall.
    void Set(int s, std::string b, bool st = false) {
        std::lock_guard lock(m);
        status = s;
        body = std::move(b);
        stall = st;
    }
    std::string Url(const std::string& path) const { return http.Url(path); }
    int Requests() {
        std::lock_guard lock(m);
        return static_cast<int>(seen.size());
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(m);
        return seen;
    }
};

// The override applies to the whole process, so TearDown puts back an empty object, which stands
// for no asset at all.
void Configure(bool enabled, const std::string& url, const std::string& key) {
    engine::Resources::SetOverrides({{"GeoIpService", {{"enabled", enabled}, {"url", url}, {"key", key}}}});
}

// The fake locale "pt_BR" makes "BR" the answer of the last step. In the tests below, "BR"
// therefore means that neither the plugin nor the service gave a usable code.
struct GeoToolTest : ::testing::Test {
    std::shared_ptr<engine::native::FakeGeolocationPlugin> sim =
        std::make_shared<engine::native::FakeGeolocationPlugin>();
    std::shared_ptr<engine::native::FakeLocalePlugin> locale =
        std::make_shared<engine::native::FakeLocalePlugin>("pt_BR");

    void SetUp() override {
        engine::native::SetGeolocationPlugin(sim);
        engine::native::SetLocalePlugin(locale);
    }
    void TearDown() override {
        engine::net::HttpClient::Shutdown();
        engine::Resources::SetOverrides(engine::Json::object());
        engine::native::SetGeolocationPlugin(nullptr);
        engine::native::SetLocalePlugin(nullptr);
    }

    // A fresh run's lookup, to its end.
    std::string Lookup(bool dev = false) {
        // The reset forgets the known code and also withdraws the permission to ask the service,
        // so the permission has to be given after it.
        GeoTool::ResetState();
        GeoTool::SetServiceAllowed(true);
        return Finish(dev ? GeoTool::RequestCountryCodeDev() : GeoTool::RequestCountryCode());
    }
    // Runs frames until the task ends or the time is up. An unfinished or failed task gives a text
    // that is no country code, so the caller's comparison fails too instead of reading a missing
    // result.
    static std::string Finish(engine::Task<std::string> task, double maxSeconds = 20) {
        EXPECT_TRUE(lmtest::PumpUntil([&] { return task.IsCompleted(); }, maxSeconds));
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : "<not done>";
    }
};
}  // namespace

TEST_F(GeoToolTest, ThePluginsAnswerAndThenTheServicesAnswerAndThenTheRegion) {
    GeoService service;
    Configure(true, service.Url("/ignored/path"), kKey);
    // An empty text from the plugin is an answer and ends the lookup with no request, whereas no
    // value at all passes the question on to the service. Every unusable service answer still
    // costs one request before the region is taken.
    const struct {
        const char* name;
        std::optional<std::string> plugin;
        int status;
        std::string body;
        const char* code;
        int requests;
    } cases[] = {
        {"plugin empty", "", 200, Answer("FR"), "", 0},
        {"plugin code", "DE", 200, Answer("FR"), "DE", 0},
        {"service code", std::nullopt, 200, Answer("FR"), "FR", 1},
        {"no location", std::nullopt, 200, "{\"country\": {\"code\": \"FR\"}}", "BR", 1},
        {"no country", std::nullopt, 200, "{\"location\": {\"code\": \"FR\"}}", "BR", 1},
        {"no code", std::nullopt, 200, "{\"location\": {\"country\": {}}}", "BR", 1},
        {"lower case", std::nullopt, 200, Answer("fr"), "BR", 1},
        {"three letters", std::nullopt, 200, Answer("FRA"), "BR", 1},
        {"code not a text", std::nullopt, 200, "{\"location\": {\"country\": {\"code\": 33}}}", "BR", 1},
        {"location not an object", std::nullopt, 200, "{\"location\": \"FR\"}", "BR", 1},
        {"not JSON", std::nullopt, 200, "<html>FR</html>", "BR", 1},
        {"JSON array", std::nullopt, 200, "[" + Answer("FR") + "]", "BR", 1},
        {"empty answer", std::nullopt, 200, "", "BR", 1},
        {"error status", std::nullopt, 503, Answer("FR"), "BR", 1},
    };
    // The service counts over its whole life, so the expected number is a running total and not
    // the count of one case.
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->answer = c.plugin;
        service.Set(c.status, c.body);
        EXPECT_EQ(Lookup(), c.code);
        requests += c.requests;
        EXPECT_EQ(service.Requests(), requests);
    }
    // Every request asks the service's root with the key and "pretty".
    for (const auto& seen : service.Seen()) EXPECT_EQ(seen, "/?key=lumbek&pretty=true");

    // A failing plugin counts as no answer.
    sim->fail = true;
    // The last case left the service answering 503, so a good answer is needed before the failing
    // plugin can be tested.
    service.Set(200, Answer("FR"));
    EXPECT_EQ(Lookup(), "FR");
}

TEST_F(GeoToolTest, ALateOrTooLongAnswerLeavesTheRegion) {
    GeoService service;
    Configure(true, service.Url("/"), kKey);
    std::string padded = Answer("FR");
    // Inserted just before the closing brace, so the text stays valid JSON with "FR" in its place.
    // Its length alone can be the reason for refusing it.
    padded.insert(padded.size() - 1, ", \"pad\": \"" + std::string(GeoTool::kMaxAnswerBytes, 'x') + "\"");
    service.Set(200, padded);
    EXPECT_EQ(Lookup(), "BR");

    // The handler now waits at the gate, which opens only when the service is destroyed, so the
    // lookup can end only by its own timeout.
    service.Set(200, Answer("FR"), true);
    const double start = engine::Time::realtimeSinceStartup();
    EXPECT_EQ(Lookup(), "BR");
    const double took = engine::Time::realtimeSinceStartup() - start;
    // The lower bound shows that the lookup really waited, with a millisecond for rounding. The
    // upper one leaves 2.5 s for a slow machine.
    EXPECT_GE(took, GeoTool::kServiceTimeout - 1e-3);
    EXPECT_LT(took, GeoTool::kServiceTimeout + 2.5);
    EXPECT_EQ(service.Requests(), 2);
}

TEST_F(GeoToolTest, TheServiceIsAskedOnlyWhenConfiguredAllowedAndSecure) {
    GeoService service;
    lmtest::LogCapture log;
    // Each case spoils one part of a working configuration. Plain http is refused for another host
    // only, since the loopback service of these tests is itself reached that way.
    const struct {
        const char* name;
        bool enabled;
        std::string url;
        std::string key;
    } cases[] = {
        {"disabled", false, service.Url("/"), kKey},
        {"no url", true, "", kKey},
        {"not a url", true, "geo service", kKey},
        {"http to another host", true, "http://geo.example.com/", kKey},
        {"ftp", true, "ftp://127.0.0.1:" + std::to_string(service.http.Port()) + "/", kKey},
        {"key too short", true, service.Url("/"), "lumbe"},
        {"key upper case", true, service.Url("/"), "LUMBEK"},
        {"key with a digit", true, service.Url("/"), "lumb3k"},
        {"key that would add to the query", true, service.Url("/"), "a&b=cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.enabled, c.url, c.key);
        EXPECT_EQ(Lookup(), "BR");
    }
    // Counted after all the cases: "BR" alone could also come from a request whose answer was not
    // usable.
    EXPECT_EQ(service.Requests(), 0);

    // Before the consent step has ended the service is not asked either.
    Configure(true, service.Url("/"), kKey);
    // Done by hand instead of through Lookup(), which would give the permission itself.
    GeoTool::ResetState();
    EXPECT_FALSE(GeoTool::IsServiceAllowed());
    EXPECT_EQ(Finish(GeoTool::RequestCountryCode()), "BR");
    EXPECT_EQ(service.Requests(), 0);
    EXPECT_EQ(Lookup(), "FR");
    EXPECT_EQ(service.Requests(), 1);

    // No asset at all: switched off.
    engine::Resources::SetOverrides(engine::Json::object());
    EXPECT_EQ(Lookup(), "BR");
    EXPECT_EQ(service.Requests(), 1);

    // Goes through the captured lines of all four levels, because the key is part of the request's
    // query and could get into a log line together with the address.
    for (auto level : {engine::LogLevel::Debug, engine::LogLevel::Info, engine::LogLevel::Warning,
                       engine::LogLevel::Error})
        for (const auto& line : log.Lines(level)) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_GT(log.Count({"[GeoTool]", "key"}), 0);  // the bad keys were named as the reason
}

TEST_F(GeoToolTest, AServiceWithASelfSignedCertificateIsRefused) {
    lmtest::TempDir dir;
    const std::string cert = dir / "cert.pem", key = dir / "key.pem";
    ASSERT_TRUE(lmtest::MakeSelfSignedCertificate(cert, key));
    GeoService service(cert, key);
    Configure(true, service.Url("/"), kKey);
    // Searching backwards from position 0 tests for a prefix. It makes sure that the address is
    // https, so that "BR" comes from the refused certificate and not from a rejected scheme.
    ASSERT_EQ(service.Url("/").rfind("https://", 0), 0u);
    EXPECT_EQ(Lookup(), "BR");
    EXPECT_EQ(service.Requests(), 0);  // the handshake failed before any request
}

TEST_F(GeoToolTest, WaitersGetTheCodeOfARunningLookupAndTwoLookupsShareOneRequest) {
    GeoService service;
    Configure(true, service.Url("/"), kKey);
    // Lookup() would wait for the end, but this test needs the lookup while it is still running,
    // so it gives the permission directly.
    GeoTool::SetServiceAllowed(true);
    service.Set(200, Answer("FR"), true);

    engine::Task<std::string> waiting = GeoTool::GetCountryCodeAsync();
    lmtest::RunFrames(30);
    EXPECT_FALSE(waiting.IsCompleted());  // it starts no lookup itself

    // Nothing is known yet, so the answer is empty, but unlike the waiting call before it this one
    // sets a lookup going.
    EXPECT_EQ(GeoTool::GetCountryCode(), "");  // starts one
    engine::Task<std::string> second = GeoTool::RequestCountryCode();
    engine::Task<std::string> third = GeoTool::RequestCountryCode();
    ASSERT_TRUE(lmtest::PumpUntil([&] { return service.Requests() == 1; }, 10));
    // The condition is never true, so this simply keeps frames running for 1.5 s, in which a
    // second request or an early end would show. It has to stay below the service timeout, or the
    // lookup would give up and answer with the region.
    lmtest::PumpUntil([] { return false; }, 1.5);
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    // Three calls have asked for a code by now, and the plugin was still asked only once.
    EXPECT_EQ(sim->calls, 1);

    service.gate->Release();
    EXPECT_EQ(Finish(second), "FR");
    EXPECT_EQ(Finish(third), "FR");
    EXPECT_EQ(Finish(waiting), "FR");
    EXPECT_EQ(service.Requests(), 1);

    // Known now: answered at once, without asking anyone.
    EXPECT_EQ(GeoTool::GetCountryCode(), "FR");
    engine::Task<std::string> again = GeoTool::RequestCountryCode();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(again.Result(), "FR");
    EXPECT_EQ(sim->calls, 1);
    EXPECT_EQ(service.Requests(), 1);
}

// An empty code ends the wait of those already waiting but does not count as known. The first
// GetCountryCode makes one plugin call and the next one makes the second, once frames have run.
TEST_F(GeoToolTest, AnEmptyCodeIsAnsweredAndMakesTheNextCallLookAgain) {
    sim->answer = "";
    engine::Task<std::string> waiting = GeoTool::GetCountryCodeAsync();
    EXPECT_EQ(GeoTool::GetCountryCode(), "");
    EXPECT_EQ(Finish(waiting), "");
    EXPECT_EQ(sim->calls, 1);
    EXPECT_EQ(GeoTool::GetCountryCode(), "");
    lmtest::RunFrames(3);
    EXPECT_EQ(sim->calls, 2);

    // A region that is not two upper-case letters is cached as the empty text.
    sim->answer = std::nullopt;
    locale->answer = "en";
    // "en" has no region and the region of "es_419" is digits, so neither is passed on as a code.
    // "en_GB" shows that the same path works with a proper region.
    EXPECT_EQ(Lookup(), "");
    locale->answer = "es_419";
    EXPECT_EQ(Lookup(), "");
    locale->answer = "en_GB";
    EXPECT_EQ(Lookup(), "GB");
}

TEST_F(GeoToolTest, TheDeveloperVariantRunsTheStepsThatDevGeoHolds) {
    GeoService service;
    Configure(true, service.Url("/"), kKey);
    sim->answer = "DE";
    EXPECT_EQ(GeoTool::CodeFrom(), CountryCodeFrom::sim | CountryCodeFrom::service | CountryCodeFrom::local);
    // The steps run in the order plugin, service, region, and stop at the first code. With all
    // three set the plugin's "DE" means no request; without the plugin step its answer is not even
    // asked for, and the service's "FR" counts.
    const struct {
        CountryCodeFrom steps;
        const char* code;
        int simCalls;
        int requests;
    } cases[] = {
        {CountryCodeFrom::sim | CountryCodeFrom::service | CountryCodeFrom::local, "DE", 1, 0},
        {CountryCodeFrom::service | CountryCodeFrom::local, "FR", 0, 1},
        {CountryCodeFrom::local, "BR", 0, 0},
        {CountryCodeFrom::sim, "DE", 1, 0},
    };
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.steps));
        GeoTool::SetCodeFrom(c.steps);
        // The choice is stored in the preferences as a number. It has to outlast the reset at the
        // start of each Lookup, which would otherwise bring back the default steps.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("dev_geo"), static_cast<int>(c.steps));
        EXPECT_EQ(GeoTool::CodeFrom(), c.steps);
        const int simBefore = sim->calls;
        EXPECT_EQ(Lookup(true), c.code);
        EXPECT_EQ(sim->calls - simBefore, c.simCalls);
        // The total is raised inside the check itself. GoogleTest evaluates each argument once, so
        // every case adds its requests exactly once.
        EXPECT_EQ(service.Requests(), requests += c.requests);
    }
}

TEST(GeoToolAnswer, OnlyTwoUpperCaseLettersAtTheirPlaceAreACode) {
    // Calls the parser alone, with no server. The accented letter is two bytes in UTF-8, so that
    // code is three bytes long and is refused. The two zero-character cases put it raw in the text
    // and as an escape; neither may be cut short or read as "FR".
    const struct {
        std::string answer;
        std::optional<std::string> code;
    } cases[] = {
        {Answer("FR"), "FR"},
        {"{\"location\":{\"country\":{\"code\":\"US\"}}}", "US"},
        {Answer("F"), std::nullopt},
        {Answer("F1"), std::nullopt},
        {Answer("\u00C9S"), std::nullopt},
        {"{\"location\":{\"country\":{\"code\":null}}}", std::nullopt},
        {"{\"location\":null}", std::nullopt},
        {"\"FR\"", std::nullopt},
        {"", std::nullopt},
        {"{", std::nullopt},
        {std::string("{\"location\":{\"country\":{\"code\":\"F") + '\0' + "R\"}}}", std::nullopt},
        {"{\"location\":{\"country\":{\"code\":\"F\\u0000R\"}}}", std::nullopt},
    };
    // Every refused text must give no value rather than an empty one, as the two are different
    // answers for a std::optional.
    for (const auto& c : cases) EXPECT_EQ(GeoTool::ReadCountryCode(c.answer), c.code) << c.answer;
}
