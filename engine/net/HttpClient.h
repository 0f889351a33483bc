#pragma once
// HTTP over libcurl. One network thread drives curl's multi interface; every
// completion is posted to the main-thread queue and delivered exactly once on
// the main thread (success, error, time limit or abort alike).
//
//   auto t = engine::net::HttpClient::Send({.url = "https://host/a", .timeoutSeconds = 10});
//   ... each frame: if (t.Done()) use(t.Response());
//
// Only http and https are spoken, for requests and for redirects; certificate
// and host-name verification are always on. A request's time limit counts on
// the engine's real-time clock (engine::Time::realtimeSinceStartup) and is
// checked once per frame; curl's own time limit is set wider, as a backstop.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpDate.h"

namespace engine::net {

enum class HttpMethod { Get, Head, Post };

enum class HttpError {
    None,
    InvalidUrl,         // not a URL, or a scheme other than http/https (also on redirect)
    Connection,         // resolve, connect, send or receive failed
    Tls,                // certificate or host verification failed, or the handshake did
    Timeout,            // the time limit passed
    Aborted,            // Abort() was called
    Protocol,           // the answer was not well-formed HTTP
    TooLarge,           // the body passed maxBodyBytes
    Shutdown,           // the client was shut down before the answer came
};
std::string_view HttpErrorName(HttpError e);

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpFields form;     // POST: sent as application/x-www-form-urlencoded
    HttpFields headers;  // extra request headers
    double timeoutSeconds = 0;  // total limit on the engine's real-time clock; 0 or less: none
    int maxRedirects = 10;
    std::size_t maxBodyBytes = 64u << 20;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorMessage;
    long status = 0;       // the final answer's status code, 0 when none came
    HttpFields headers;    // the final answer's headers, in the order sent
    std::string body;
    std::string effectiveUrl;

    // The first header of that name (case-insensitive).
    std::optional<std::string> Header(std::string_view name) const;
    // "Last-Modified" read as an HTTP date.
    std::optional<HttpDate> LastModified() const;
    // Completed with a 2xx status.
    bool Ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

// One header line of an answer as it arrives: a status line ("HTTP/...")
// starts a new answer (a redirect, a 100-continue), so the fields read so
// far are dropped; "Name: value" is added with blanks and the line end
// trimmed off both; any other line, and one whose name is only blanks, is ignored.
void ReadHeaderLine(std::string_view line, HttpFields& fields);

namespace detail {
struct TransferState;
}

// A handle on one request; copies share it. Main thread only.
class HttpTransfer {
public:
    HttpTransfer() = default;
    bool Valid() const { return static_cast<bool>(_state); }
    // True once the completion has been delivered on the main thread.
    bool Done() const;
    // Download progress 0..1: bytes over the announced length; 0.5 while bytes
    // arrive without a known length; 1 when done.
    float Progress() const;
    std::int64_t BytesReceived() const;
    // Stops the request; its completion (Aborted) comes with the next drain.
    void Abort();
    // The answer; empty until Done().
    const HttpResponse& Response() const;

private:
    friend class HttpClient;
    explicit HttpTransfer(std::shared_ptr<detail::TransferState> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::TransferState> _state;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // Starts a request on the network thread (started on first use). The
    // completion, when given, runs once on the main thread.
    static HttpTransfer Send(HttpRequest request, Completion onComplete = {});

    // Blocking form on the calling thread; curl's own time limit applies.
    // shouldAbort is polled on the calling thread during the transfer.
    static HttpResponse Perform(const HttpRequest& request, const std::function<bool()>& shouldAbort = {});

    // Requests not yet delivered.
    static std::size_t PendingCount();

    // Stops the network thread; pending requests end with Shutdown. A later
    // Send starts it again. Also runs at process exit.
    static void Shutdown();
};

}  // namespace engine::net
