/*
 * Runs HTTP requests over libcurl, either on one network thread or blocking in the caller. Send
 * lists a TransferState as pending and hands a Job to Network, whose loop drives a curl multi
 * handle and posts the collected response to the main-thread queue, where Finish stores it and
 * runs the completion. Time limits, aborts and shutdown are decided on the main thread and mark
 * the state as forced, so a response already on its way loses to them. Perform shares the setup
 * and the collecting but uses neither the pending list nor the network thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/net/Url.h"
#include "engine/net/detail/CurlGlobal.h"

namespace engine::net {

std::string_view HttpErrorName(HttpError e) {
    switch (e) {
        case HttpError::None: return "None";
        case HttpError::InvalidUrl: return "InvalidUrl";
        case HttpError::Connection: return "Connection";
        case HttpError::Tls: return "Tls";
        case HttpError::Timeout: return "Timeout";
        case HttpError::Aborted: return "Aborted";
        case HttpError::Protocol: return "Protocol";
        case HttpError::TooLarge: return "TooLarge";
        case HttpError::Shutdown: return "Shutdown";
    }
    return "?";
}

namespace {
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for negative values, which a plain
               // char above 127 can have.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// Compares names without regard to case, and the first match wins when a header is repeated.
std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (IEquals(k, name)) return v;
    return std::nullopt;
}

std::optional<HttpDate> HttpResponse::LastModified() const {
    auto v = Header("Last-Modified");
    if (!v || v->empty()) return std::nullopt;
    return ParseHttpDate(*v);
}

namespace detail {
// Held jointly by the HttpTransfer handles, the pending list and the network thread's Job, so it
// lives until the last of them lets go. The fields that are not atomic must stay on the main
// thread.
struct TransferState {
    // Written by the network thread.
    std::atomic<std::int64_t> bytes{0};
    std::atomic<std::int64_t> total{0};
    // Written by the main thread, read by the network thread.
    std::atomic<bool> abort{false};
    // Main thread only.
    bool done = false;
    bool forced = false;  // a timeout, abort or shutdown outcome is on its way and wins
    // On the clock of Time::realtimeSinceStartup; a negative value means no time limit.
    double deadline = -1.0;
    HttpResponse response;
    HttpClient::Completion onComplete;
};
}  // namespace detail

namespace {
using detail::TransferState;

// One curl easy handle and what it collects.
struct Job {
    // Curl keeps raw pointers to this object and to its error and post buffers, so a Job must not
    // move while its handle exists. The network thread therefore holds it through unique_ptr.
    std::shared_ptr<TransferState> state;  // empty for the blocking form
    const std::function<bool()>* shouldAbort = nullptr;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string post;
    std::string body;
    HttpFields headers;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Job() {
        // The handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
    bool AbortAsked() const {
        if (state) return state->abort.load(std::memory_order_relaxed);
        return shouldAbort && *shouldAbort && (*shouldAbort)();
    }
};

// Returning fewer bytes than were offered makes curl stop with CURLE_WRITE_ERROR. The tooLarge
// flag lets MapError tell the size limit from an abort. A body of exactly maxBodyBytes passes:
// with a limit of 10 and 8 bytes held, a chunk of 2 is kept and a chunk of 3 is refused whole.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    if (job->AbortAsked()) return 0;
    if (job->body.size() + n > job->request.maxBodyBytes) {
        job->tooLarge = true;
        return 0;
    }
    job->body.append(data, n);
    return n;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    ReadHeaderLine(std::string_view(data, n), job->headers);
    return n;
}

}  // namespace

void ReadHeaderLine(std::string_view line, HttpFields& fields) {
    if (line.substr(0, 5) == "HTTP/") {
        fields.clear();
        return;
    }
    line = Trim(line);
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = Trim(line.substr(0, colon));
    if (name.empty()) return;
    fields.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
}

namespace {

// A nonzero result makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK. This catches an
// abort while no body data arrives, when OnBody is not called.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* job = static_cast<Job*>(user);
    if (job->state) {
        job->state->total.store(static_cast<std::int64_t>(dltotal), std::memory_order_relaxed);
        job->state->bytes.store(static_cast<std::int64_t>(dlnow), std::memory_order_relaxed);
    }
    return job->AbortAsked() ? 1 : 0;
}

// Joins the escaped pairs, so {a, 1} and {b, x y} become a=1&b=x%20y.
std::string FormEncode(CURL* easy, const HttpFields& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        if (!out.empty()) out += '&';
        char* ek = curl_easy_escape(easy, k.data(), static_cast<int>(k.size()));
        char* ev = curl_easy_escape(easy, v.data(), static_cast<int>(v.size()));
        if (ek) out += ek;
        out += '=';
        if (ev) out += ev;
        curl_free(ek);
        curl_free(ev);
    }
    return out;
}

// Sets up the easy handle; curlLimitMs 0 means no curl time limit.
bool Setup(Job& job, long curlLimitMs) {
    job.easy = curl_easy_init();
    if (!job.easy) return false;
    CURL* e = job.easy;
    curl_easy_setopt(e, CURLOPT_URL, job.request.url.c_str());
    // Applied to redirects as well, so a server cannot lead the request from http to another
    // scheme.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // Curl reads -1 as unlimited, so negative values are raised to 0, where the first redirect
    // already fails.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, job.request.maxRedirects)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which would not work well with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Lettermaze/1 (libcurl)");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &job);
    // Curl calls the progress function only when this is switched off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    if (curlLimitMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, curlLimitMs);
    switch (job.request.method) {
        case HttpMethod::Get: break;
        case HttpMethod::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
        case HttpMethod::Post:
            // Kept in the Job because curl does not copy the data given through
            // CURLOPT_POSTFIELDS.
            job.post = FormEncode(e, job.request.form);
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.post.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.post.c_str());
            break;
    }
    for (const auto& [k, v] : job.request.headers) {
        // A line break would start another header line, and a colon in the name would move the
        // split, so such a header is left out while the request still goes ahead.
        if (k.find_first_of("\r\n:") != std::string::npos || v.find_first_of("\r\n") != std::string::npos) continue;
        job.headerList = curl_slist_append(job.headerList, (k + ": " + v).c_str());
    }
    if (job.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headerList);
    return true;
}

// Covers the transfer only: a 404 answer is CURLE_OK and gives None, with the 404 in the
// response's status.
HttpError MapError(CURLcode rc, bool tooLarge) {
    switch (rc) {
        case CURLE_OK: return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpError::InvalidUrl;
        case CURLE_ABORTED_BY_CALLBACK: return HttpError::Aborted;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::Tls;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_RANGE_ERROR: return HttpError::Protocol;
        case CURLE_WRITE_ERROR: return tooLarge ? HttpError::TooLarge : HttpError::Aborted;
        default: return HttpError::Connection;
    }
}

HttpResponse Collect(Job& job, CURLcode rc) {
    HttpResponse r;
    r.error = MapError(rc, job.tooLarge);
    if (r.error != HttpError::None) r.errorMessage = job.error[0] ? job.error : curl_easy_strerror(rc);
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    char* effective = nullptr;
    if (curl_easy_getinfo(job.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        r.effectiveUrl = effective;
    // Must come before the redirect check below, which looks up Location in r.headers.
    r.headers = std::move(job.headers);
    r.body = std::move(job.body);
    // curl names both a refused redirect and an answer in an unknown HTTP
    // version "unsupported protocol"; only the first is about the URL.
    if (rc == CURLE_UNSUPPORTED_PROTOCOL && !(status >= 300 && status < 400 && r.Header("Location")))
        r.error = HttpError::Protocol;
    return r;
}

HttpResponse Failed(HttpError e, std::string message) {
    HttpResponse r;
    r.error = e;
    r.errorMessage = std::move(message);
    return r;
}

bool SchemeAllowed(const std::string& url) {
    auto parts = ParseUrl(url);
    return parts && (parts->scheme == "http" || parts->scheme == "https");
}

// Gives curl a later limit than the main thread's own, so CheckDeadlines normally ends the request
// first. A limit of 2 seconds gives 7000 ms and one of 10 seconds gives 20000 ms; zero or less
// stays unlimited.
long BackstopMs(double limitSeconds) {
    if (limitSeconds <= 0) return 0;
    return static_cast<long>((limitSeconds + std::max(5.0, limitSeconds)) * 1000.0);
}

// What only the main thread touches: requests not yet delivered, and the
// ones with a time limit to check each frame.
struct MainSide {
    std::vector<std::shared_ptr<TransferState>> pending;
    bool hookInstalled = false;
};
MainSide& Main() {
    static MainSide m;
    return m;
}

// Delivers at most one outcome per request. If a response is queued and Abort follows before it is
// delivered, the state is forced, the response is dropped here and the forced one wins.
void Finish(const std::shared_ptr<TransferState>& s, HttpResponse response, bool forced) {
    if (s->done) return;
    if (s->forced && !forced) return;
    s->done = true;
    s->response = std::move(response);
    auto& pending = Main().pending;
    pending.erase(std::remove(pending.begin(), pending.end(), s), pending.end());
    // By now the request is done and off the pending list, so the completion can send a new one.
    // Moving the callback out also releases what it captured once it has run.
    auto cb = std::move(s->onComplete);
    s->onComplete = nullptr;
    if (cb) cb(s->response);
}

void PostFinish(std::shared_ptr<TransferState> s, HttpResponse response, bool forced) {
    MainThreadQueue::Post([s = std::move(s), r = std::move(response), forced]() mutable {
        Finish(s, std::move(r), forced);
    });
}

// The network thread and its multi handle.
class Network {
public:
    Network() {
        // The queue must outlive this object: it is built first, so it is destroyed last.
        MainThreadQueue::Empty();
        detail::CurlGlobal::Ensure();
    }
    ~Network() { Stop(); }

    void Submit(std::unique_ptr<Job> job) {
        // The lock is held through the wakeup so that Stop cannot clean up the multi handle in
        // between.
        std::lock_guard lock(_m);
        StartLocked();
        _inbox.push_back(std::move(job));
        curl_multi_wakeup(_multi);
    }
    void Wake() {
        std::lock_guard lock(_m);
        if (_multi) curl_multi_wakeup(_multi);
    }
    void Stop() {
        std::thread t;
        {
            std::lock_guard lock(_m);
            if (!_thread.joinable()) return;
            _stop = true;
            curl_multi_wakeup(_multi);
            // Moved out so that the join happens without the lock: Run takes the mutex on each
            // round and could otherwise never see the stop flag.
            t = std::move(_thread);
        }
        t.join();
        std::lock_guard lock(_m);
        // Jobs that never started vanish here without an outcome; HttpClient::Shutdown posts one
        // for them. Resetting the handle and the flag lets a later Submit start a new thread.
        _inbox.clear();
        curl_multi_cleanup(_multi);
        _multi = nullptr;
        _stop = false;
    }

private:
    void StartLocked() {
        if (_thread.joinable()) return;
        // Set before the thread starts and cleared only after it is joined, which is why Run can
        // use it without the lock.
        _multi = curl_multi_init();
        _thread = std::thread([this] { Run(); });
    }

    void Run() {
        std::vector<std::unique_ptr<Job>> active;
        for (;;) {
            std::deque<std::unique_ptr<Job>> fresh;
            {
                std::lock_guard lock(_m);
                if (_stop) break;
                fresh.swap(_inbox);
            }
            for (auto& job : fresh) {
                if (!Setup(*job, BackstopMs(job->request.timeoutSeconds))) {
                    PostFinish(job->state, Failed(HttpError::Connection, "cannot start the request"), false);
                    continue;
                }
                curl_multi_add_handle(_multi, job->easy);
                active.push_back(std::move(job));
            }
            // Requests the main thread gave up on (time limit, abort) are dropped unannounced.
            std::erase_if(active, [this](std::unique_ptr<Job>& j) {
                // Checked before curl_multi_perform, so a request aborted while still in the inbox
                // is dropped before it connects. ForceEnd has already posted its outcome.
                if (!j->state->abort.load()) return false;
                curl_multi_remove_handle(_multi, j->easy);
                return true;
            });
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Handle and result are copied out first, because the message is no longer valid
                // once the handle is removed.
                CURL* easy = msg->easy_handle;
                const CURLcode rc = msg->data.result;
                auto it = std::find_if(active.begin(), active.end(), [easy](auto& j) { return j->easy == easy; });
                if (it == active.end()) continue;
                HttpResponse r = Collect(**it, rc);
                PostFinish((*it)->state, std::move(r), false);
                // The handle has to leave the multi handle before erase destroys the Job and
                // cleans it up.
                curl_multi_remove_handle(_multi, easy);
                active.erase(it);
            }
            // Sleeps until there is network activity, a curl timer or a wakeup from Submit, Wake
            // or Stop, and for at most one second.
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& j : active) curl_multi_remove_handle(_multi, j->easy);
        active.clear();
    }

    std::mutex _m;
    std::deque<std::unique_ptr<Job>> _inbox;
    bool _stop = false;
    CURLM* _multi = nullptr;
    std::thread _thread;
};

Network& Net() {
    static Network n;
    return n;
}

// The first forced end counts; later ones return at once. Setting abort makes the network thread
// drop the transfer, and the wakeup saves it from waiting out its poll.
void ForceEnd(const std::shared_ptr<TransferState>& s, HttpError e, const char* message) {
    if (s->done || s->forced) return;
    s->forced = true;
    s->abort.store(true);
    Net().Wake();
    PostFinish(s, Failed(e, message), true);
}

// Once per frame, before the queue drains: requests past their time limit end.
void CheckDeadlines() {
    const double now = Time::realtimeSinceStartup();
    auto pending = Main().pending;  // ForceEnd does not change the list, but stay safe
    for (auto& s : pending)
        if (s->deadline >= 0 && !s->done && !s->forced && now >= s->deadline)
            ForceEnd(s, HttpError::Timeout, "time limit passed");
}

// When CheckDeadlines next has a transfer to end.
double NextDeadline() {
    double due = App::kNever;
    for (const auto& s : Main().pending)
        if (s->deadline >= 0 && !s->done && !s->forced) due = std::min(due, s->deadline);
    return due;
}
}  // namespace

bool HttpTransfer::Done() const { return _state && _state->done; }

// With 512 of 2048 bytes this gives 0.25. While the total is unknown it stays at 0.5 from the
// first byte on, and a finished request gives 1 even if it failed.
float HttpTransfer::Progress() const {
    if (!_state) return 0.0f;
    if (_state->done) return 1.0f;
    const auto total = _state->total.load(std::memory_order_relaxed);
    const auto bytes = _state->bytes.load(std::memory_order_relaxed);
    if (total > 0) return std::min(1.0f, static_cast<float>(static_cast<double>(bytes) / static_cast<double>(total)));
    return bytes > 0 ? 0.5f : 0.0f;
}

std::int64_t HttpTransfer::BytesReceived() const {
    if (!_state) return 0;
    // A forced end carries an empty body, so the count falls back to 0 then.
    if (_state->done) return static_cast<std::int64_t>(_state->response.body.size());
    return _state->bytes.load(std::memory_order_relaxed);
}

void HttpTransfer::Abort() {
    if (_state) ForceEnd(_state, HttpError::Aborted, "aborted");
}

// The reference points into the shared state, so it is good only while something still holds that
// state.
const HttpResponse& HttpTransfer::Response() const {
    static const HttpResponse empty;
    return _state && _state->done ? _state->response : empty;
}

// Main thread only, as it changes the pending list without a lock. The frame hook is installed
// once, on the first call.
HttpTransfer HttpClient::Send(HttpRequest request, Completion onComplete) {
    auto state = std::make_shared<TransferState>();
    state->onComplete = std::move(onComplete);
    auto& main = Main();
    if (!main.hookInstalled) {
        main.hookInstalled = true;
        App::AddHook(FramePhase::Input, [] { CheckDeadlines(); }, [] { return NextDeadline(); });
    }
    main.pending.push_back(state);
    if (!SchemeAllowed(request.url)) {
        // Refused URLs take the same queued route as other outcomes, and being forced makes a
        // later Abort do nothing.
        state->forced = true;
        PostFinish(state, Failed(HttpError::InvalidUrl, "only http and https URLs are allowed"), true);
        return HttpTransfer(state);
    }
    if (request.timeoutSeconds > 0) state->deadline = Time::realtimeSinceStartup() + request.timeoutSeconds;
    auto job = std::make_unique<Job>();
    job->state = state;
    job->request = std::move(request);
    Net().Submit(std::move(job));
    return HttpTransfer(state);
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::function<bool()>& shouldAbort) {
    detail::CurlGlobal::Ensure();
    if (!SchemeAllowed(request.url)) return Failed(HttpError::InvalidUrl, "only http and https URLs are allowed");
    Job job;
    job.request = request;
    // Pointing at the caller's function is fine because this call blocks until the transfer ends.
    job.shouldAbort = &shouldAbort;
    const long limit = request.timeoutSeconds > 0 ? static_cast<long>(request.timeoutSeconds * 1000.0) : 0;
    if (!Setup(job, limit)) return Failed(HttpError::Connection, "cannot start the request");
    const CURLcode rc = curl_easy_perform(job.easy);
    return Collect(job, rc);
}

std::size_t HttpClient::PendingCount() { return Main().pending.size(); }

void HttpClient::Shutdown() {
    // Stopping first means no further response can be posted. Those queued but not yet delivered
    // lose to the forced outcome below, and the completions run when the main-thread queue is next
    // drained.
    Net().Stop();
    auto pending = Main().pending;
    for (auto& s : pending) {
        if (s->done || s->forced) continue;
        s->forced = true;
        PostFinish(s, Failed(HttpError::Shutdown, "the network client was shut down"), true);
    }
}

}  // namespace engine::net
