/*
 * Loads text and bytes over HTTP, as coroutines or in a blocking call, and keeps the host list,
 * prefix and postfix that relative paths are resolved with. A coroutine load starts in
 * SendRequest; Dispatch picks the route by UrlType, and the routes meet in SendRequestCoroutine,
 * which may first ask by HEAD whether the server's copy is newer, then polls a GET and fills the
 * shared result. Dispatch hands that result to the callback. When a run over all hosts succeeds,
 * the answering host moves to the front and serves as main host for later requests.
 */
#include "data/provider/ServerProvider.h"

#include <algorithm>
#include <exception>

#include "data/provider/HttpDateTime.h"
#include "data/provider/TextEncoding.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "runtime/CoroutineManager.h"
#include "services/startup/Performance.h"

namespace lm {
namespace net = engine::net;

namespace {
constexpr std::string_view kWho = "ServerProvider";

// One instance serves all providers. It has no lock, so reads and changes must stay on one thread.
struct Shared {
    Shared() { hosts.reserve(8); }
    std::vector<std::string> hosts;
    std::string dbPrefix;
    std::string dbPostfix;
};
Shared& S() {
    static Shared s;
    return s;
}

// A host base URL as the list keeps it, or nullopt (logged) when it is refused.
std::optional<std::string> AcceptHost(const std::string& host) {
    auto parts = net::ParseUrl(host);
    const bool ok = parts && (parts->scheme == "https" || (parts->scheme == "http" && net::IsLoopbackHost(parts->host)));
    if (!ok) {
        engine::Log::Warning("[ServerProvider] host dropped (https only, http for loopback hosts): '{}'", host);
        return std::nullopt;
    }
    std::string kept = host;
    // By the usual rules for relative URLs, a base without a closing slash loses its last path
    // segment: "api" plus "x" gives "x", while "api/" plus "x" gives "api/x". The uniform ending
    // also lets SetMainHost find a host by plain comparison.
    if (kept.back() != '/') kept += '/';
    return kept;
}

// Keeps the order of the accepted hosts, since the first one is the main host. Duplicates are not
// removed.
std::vector<std::string> AcceptHosts(const std::vector<std::string>& hosts) {
    std::vector<std::string> out;
    out.reserve(std::max<std::size_t>(8, hosts.size()));
    for (const auto& h : hosts)
        if (auto kept = AcceptHost(h)) out.push_back(std::move(*kept));
    return out;
}

// Joins two parts with a slash between them: "db" and "a.json" give "db/a.json". A second part
// that starts with '/' replaces the first one entirely.
std::string PathCombine(const std::string& a, const std::string& b) {
    if (b.empty()) return a;
    if (b.front() == '/' || a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

// Statuses 200 to 399 pass, but an empty body is a failure even then, so a successful result has
// content behind it.
bool Succeeded(const net::HttpResponse& r) {
    return r.error == net::HttpError::None && r.status >= 200 && r.status < 400 && !r.body.empty();
}

// Fills only the field of the requested kind. The text branch gives the body away, so callers must
// take its size for the metric first.
void Fill(ServerProvider::ServerRequestResult& out, net::HttpResponse& r, bool isText) {
    out.IsSuccess = true;
    if (isText) out.ResultString = detail::DecodeBodyText(std::move(r.body), r.Header("Content-Type").value_or(""));
    else out.ResultBytes = detail::ToBytes(r.body);
}

std::int32_t Code(const net::HttpResponse& r) { return static_cast<std::int32_t>(r.status); }
std::int64_t Size(const net::HttpResponse& r) { return static_cast<std::int64_t>(r.body.size()); }
}  // namespace

// ---- Host list

void ServerProvider::InitializeDatabases(const std::vector<std::string>& hosts, std::string dbPrefix,
                                         std::string dbPostfix) {
    // Replaces the whole list. If every host is refused it ends up empty, and host-relative
    // requests then send nothing.
    S().hosts = AcceptHosts(hosts);
    S().dbPrefix = std::move(dbPrefix);
    S().dbPostfix = std::move(dbPostfix);
}

void ServerProvider::SetDatabaseHosts(const std::vector<std::string>& hosts) { S().hosts = AcceptHosts(hosts); }
void ServerProvider::SetDatabasePrefix(std::string dbPrefix) { S().dbPrefix = std::move(dbPrefix); }
void ServerProvider::SetDatabasePostfix(std::string dbPostfix) { S().dbPostfix = std::move(dbPostfix); }

// Moves a known host to the front or inserts a new one there; the others keep their order. With A,
// B, C in the list, naming C gives C, A, B. An empty or refused host changes nothing.
void ServerProvider::SetMainHost(const std::string& mainHost) {
    if (mainHost.empty()) return;
    auto host = AcceptHost(mainHost);
    if (!host) return;
    auto& hosts = S().hosts;
    if (!hosts.empty() && hosts.front() == *host) return;
    auto it = std::find(hosts.begin(), hosts.end(), *host);
    if (it != hosts.end()) hosts.erase(it);
    hosts.insert(hosts.begin(), *host);
}

std::vector<std::string> ServerProvider::Hosts() { return S().hosts; }

// Prefix and postfix are joined without a separator, and the postfix applies to text only. Prefix
// "db", postfix "_v2" and path "a.json" give "db_v2/a.json" for text and "db/a.json" for bytes. A
// path that starts with '/' drops both.
std::optional<std::string> ServerProvider::HostUrl(const std::string& host, const std::string& path, bool isText) {
    std::string relative = S().dbPrefix + (isText ? S().dbPostfix : std::string());
    relative = relative.empty() ? path : PathCombine(relative, path);
    return net::ResolveUrl(host, relative);
}

// ---- Loads

void ServerProvider::LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) {
    // Clear bypasses the host list, and the null control means no header check and no way to
    // cancel.
    LoadStringAsync(ServerRequestParams(path, ServerPathType::Clear), nullptr, std::move(onLoaded));
}

void ServerProvider::LoadStringAsync(const ServerRequestParams& requestParams, Control requestControl,
                                     OnStringLoaded onLoaded) {
    SendRequest(requestParams, true, std::move(requestControl),
                [onLoaded = std::move(onLoaded)](const ServerRequestResult& r) {
                    if (onLoaded) onLoaded(r.ResultString);
                });
}

void ServerProvider::LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) {
    LoadBytesAsync(ServerRequestParams(path, ServerPathType::Clear), nullptr, std::move(onLoaded));
}

void ServerProvider::LoadBytesAsync(const ServerRequestParams& requestParams, Control requestControl,
                                    OnBytesLoaded onLoaded) {
    SendRequest(requestParams, false, std::move(requestControl),
                [onLoaded = std::move(onLoaded)](const ServerRequestResult& r) {
                    if (onLoaded) onLoaded(r.ResultBytes);
                });
}

void ServerProvider::LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) {
    LoadStringAsync(path, std::move(onText));
}

void ServerProvider::SendRequest(const ServerRequestParams& requestParams, bool isTextResponse, Control requestControl,
                                 EndCallback endCallback) {
    CoroutineManager::StartCoroutineStatic(
        Dispatch(requestParams, isTextResponse, std::move(requestControl), std::move(endCallback)));
}

// ---- Routines

engine::Routine ServerProvider::Dispatch(ServerRequestParams params, bool isText, Control control, EndCallback end) {
    // Shared with the awaited routine, which writes into it while this one is suspended.
    auto out = std::make_shared<ServerRequestResult>();
    try {
        if (params.UrlType() == ServerPathType::Clear) {
            engine::Routine request = SendRequestCoroutine(params.Url(), params.Timeout, params.HeadTimeout,
                                                           params.WaitStartDownload, isText, control, out);
            co_await request;
        } else if (params.UrlType() == ServerPathType::MainHost) {
            engine::Routine request = SendRequestForMainHostCoroutine(params, isText, control, out);
            co_await request;
        } else {
            engine::Routine request = SendRequestForAllHostsCoroutine(params, isText, control, out);
            co_await request;
        }
    } catch (const std::exception& e) {
        // Whatever was filled in before the throw is wiped, so the callback sees a default result
        // and not half an answer.
        engine::Log::Error("[ServerProvider] request for '{}' failed: {}", params.Url(), e.what());
        *out = ServerRequestResult{};
    }
    // Reached after failed and cancelled requests too, so the callback has to look at the result
    // to tell them from a success.
    detail::InvokeCallback(kWho, end, *out);
}

// Asks the hosts in list order and stops at the first success; otherwise the result of the last
// attempt stands. With A, B, C, where A fails and B answers, C is not asked and the list becomes
// B, A, C.
engine::Routine ServerProvider::SendRequestForAllHostsCoroutine(ServerRequestParams params, bool isText,
                                                                Control control, Result out) {
    // The list is read afresh at each step: it may be replaced meanwhile.
    for (std::size_t i = 0; i < S().hosts.size(); ++i) {
        // Copied, because the list can change during the await and a reference into it would then
        // dangle.
        const std::string host = S().hosts[i];
        auto one = std::make_shared<ServerRequestResult>();
        if (auto url = HostUrl(host, params.Url(), isText)) {
            engine::Routine request = SendRequestCoroutine(*url, params.Timeout, params.HeadTimeout,
                                                           params.WaitStartDownload, isText, control, one);
            co_await request;
        }
        *out = *one;
        if (one->IsSuccess) {
            // Done before the event, so that its handlers already find this host at the front. The
            // reordering cannot upset the loop index, as the routine ends right after.
            SetMainHost(host);
            // A throwing handler is only logged: the result is already stored and the load still
            // counts as a success.
            try {
                OnSuccessHost.Invoke(host);
            } catch (const std::exception& e) {
                engine::Log::Error("[ServerProvider] OnSuccessHost handler failed: {}", e.what());
            }
            co_return;
        }
    }
}

engine::Routine ServerProvider::SendRequestForMainHostCoroutine(ServerRequestParams params, bool isText,
                                                                Control control, Result out) {
    // With no host, or no URL that resolves, the result stays at the default Dispatch created.
    if (S().hosts.empty()) co_return;
    auto url = HostUrl(S().hosts.front(), params.Url(), isText);
    if (!url) co_return;
    engine::Routine request = SendRequestCoroutine(*url, params.Timeout, params.HeadTimeout, params.WaitStartDownload,
                                                   isText, control, out);
    co_await request;
}

// One load from one URL. Each early co_return leaves the result at its default, so "not newer on
// the server", a cancel and a failed request look the same to the caller. The parameters are taken
// by value so that the coroutine frame owns them across suspensions.
engine::Routine ServerProvider::SendRequestCoroutine(std::string url, std::int32_t timeout, std::int32_t headTimeout,
                                                     float waitStartDownload, bool isText, Control control,
                                                     Result out) {
    *out = ServerRequestResult{};
    auto serverTime = std::make_shared<DateTime>(DateTime::MinValue());
    // Asked once, so that the check before the GET and the date stored after it follow the same
    // answer even if the control changes meanwhile.
    const bool checkHeaders = control && control->IsNeedCheckHeaders();
    if (checkHeaders) {
        engine::Routine head = SendHeadRequestCoroutine(url, headTimeout, control, serverTime);
        // Equal dates end the load as well: saved 10:00 against server 10:00 sends no GET, while
        // server 10:05 goes on.
        co_await head;
        // A failed check reports the minimum date, so it always ends here.
        if (control->LastModifiedSaved() >= *serverTime) co_return;
    }

    net::HttpRequest get;
    get.method = net::HttpMethod::Get;
    get.url = url;
    get.timeoutSeconds = timeout > 0 ? timeout : 0;
    Performance::StartNetworkMetric(url, "GET");
    net::HttpTransfer transfer = net::HttpClient::Send(std::move(get));

    float lastProgress = 0.0f;
    bool started = false;
    const bool hasDeadline = waitStartDownload > 0.0f;
    // Limits only the wait for the first progress, counted from the start of the GET and not of
    // the HEAD. With a wait of 5 seconds, a transfer that first moves at 4 may run on past 5; one
    // still at zero at the first poll after 5 is aborted.
    const double deadline = engine::Time::realtimeSinceStartup() + waitStartDownload;
    while (!transfer.Done()) {
        engine::WaitForSecondsRealtime poll{kPollSeconds};
        co_await poll;
        // A cancel seen at this poll wins even over an answer that came during the wait.
        const float progress = transfer.Progress();
        // Set before the deadline test, so that a transfer whose first progress shows at this very
        // poll is not dropped as stalled.
        if (progress > lastProgress) started = true;
        const bool cancel = control && control->ShouldCancel;
        if (cancel || (!started && hasDeadline && engine::Time::realtimeSinceStartup() > deadline)) {
            transfer.Abort();
            // An aborted request still closes the metric it started, with zero for code and size.
            Performance::StopNetworkMetric(url, 0, 0);
            co_return;
        }
        lastProgress = progress;
        if (control) control->Progress = progress;
    }

    // An object of its own, because the transfer it comes from is reset next.
    net::HttpResponse response = transfer.Response();
    transfer = net::HttpTransfer{};  // released here, whatever comes next
    Performance::StopNetworkMetric(url, Code(response), Size(response));
    if (!Succeeded(response)) co_return;
    // Stored only after the GET succeeded. Saved any earlier, a failed download would pass for up
    // to date at the next check and be skipped.
    if (checkHeaders) control->SetLastModifiedSaved(*serverTime);
    Fill(*out, response, isText);
}

// Writes the server's modification date in UTC to *out. A cancel, an error or a missing date
// leaves the minimum there, and since the caller goes on only for a newer date, a cancel during
// the HEAD also prevents the GET.
engine::Routine ServerProvider::SendHeadRequestCoroutine(std::string url, std::int32_t timeout, Control control,
                                                         std::shared_ptr<DateTime> out) {
    *out = DateTime::MinValue();
    // A HEAD gets a positive limit in every case, whereas the GET passes 0 on for a timeout of
    // zero or less.
    if (timeout < 1) timeout = kHeadTimeoutFallback;
    net::HttpRequest head;
    head.method = net::HttpMethod::Head;
    head.url = url;
    head.timeoutSeconds = timeout;
    Performance::StartNetworkMetric(url, "HEAD");
    net::HttpTransfer transfer = net::HttpClient::Send(std::move(head));
    while (!transfer.Done()) {
        engine::WaitForSecondsRealtime poll{kPollSeconds};
        co_await poll;
        if (control && control->ShouldCancel) {
            transfer.Abort();
            Performance::StopNetworkMetric(url, 0, 0);
            co_return;
        }
    }
    // A reference is enough here, as the transfer lives until the routine ends.
    const net::HttpResponse& response = transfer.Response();
    Performance::StopNetworkMetric(url, Code(response), Size(response));
    // Succeeded does not fit here: it demands a body, and an answer to HEAD carries none.
    if (response.error != net::HttpError::None || response.status < 200 || response.status >= 400) co_return;
    if (auto date = response.LastModified()) *out = detail::ToUtcDateTime(*date);
}

// ---- Blocking form

ServerProvider::ServerRequestResult ServerProvider::SendRequestWithoutCoroutine(const std::string& url,
                                                                                std::int32_t timeout,
                                                                                bool isTextResponse,
                                                                                Control requestControl,
                                                                                const EndCallback& endCallback) {
    // Goes through the same steps as the coroutines, but holds the calling thread until the answer
    // is in. There is no limit on the wait for the first progress, and the outcome goes both to
    // endCallback and to the return value.
    ServerRequestResult result;
    // Captures the control by reference, which is fine because both Perform calls finish before
    // this method returns.
    auto cancelled = [&requestControl] { return requestControl && requestControl->ShouldCancel; };
    DateTime serverTime = DateTime::MinValue();
    const bool checkHeaders = requestControl && requestControl->IsNeedCheckHeaders();
    if (checkHeaders) {
        net::HttpRequest head;
        head.method = net::HttpMethod::Head;
        head.url = url;
        // This form takes no HEAD timeout, so a throwaway params object supplies the value a
        // request has when nobody sets one.
        head.timeoutSeconds = ServerRequestParams(url, ServerPathType::Clear).HeadTimeout;
        Performance::StartNetworkMetric(url, "HEAD");
        auto r = net::HttpClient::Perform(head, cancelled);
        const bool aborted = r.error == net::HttpError::Aborted;
        // Zeros for an aborted request match what the coroutines report on a cancel.
        Performance::StopNetworkMetric(url, aborted ? 0 : Code(r), aborted ? 0 : Size(r));
        if (r.error == net::HttpError::None && r.status >= 200 && r.status < 400)
            if (auto date = r.LastModified()) serverTime = detail::ToUtcDateTime(*date);
        // A failed or cancelled HEAD leaves serverTime at the minimum, so this holds and no GET is
        // sent; the callback still gets its answer, an empty result.
        if (requestControl->LastModifiedSaved() >= serverTime) {
            detail::InvokeCallback(kWho, endCallback, result);
            return result;
        }
    }
    net::HttpRequest get;
    get.url = url;
    get.timeoutSeconds = timeout > 0 ? timeout : 0;
    Performance::StartNetworkMetric(url, "GET");
    auto r = net::HttpClient::Perform(get, cancelled);
    const bool aborted = r.error == net::HttpError::Aborted;
    Performance::StopNetworkMetric(url, aborted ? 0 : Code(r), aborted ? 0 : Size(r));
    if (Succeeded(r)) {
        if (checkHeaders) requestControl->SetLastModifiedSaved(serverTime);
        // Set once at the end, as this form reports no progress in between; after a failure the
        // old value stays.
        if (requestControl) requestControl->Progress = 1.0f;
        Fill(result, r, isTextResponse);
    }
    // Not moved, because the same result is returned next.
    detail::InvokeCallback(kWho, endCallback, result);
    return result;
}

}  // namespace lm
