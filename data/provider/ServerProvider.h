#pragma once
// Text, bytes and JSON over HTTP GET. A request names a full URL, or a path
// relative to the level hosts: then it goes to the main host, or to each host
// of the list in turn until one answers, and the host that answers becomes
// the main host. A request with a control can first ask HEAD whether the
// resource changed since the control's LastModifiedSaved, reports progress
// into the control, and stops when the control asks. Every GET and HEAD is
// measured as a network metric of Performance.
//
// Requests run as routines on the shared routine host and are polled every
// 0.1 s of real time, so a time scale of 0 never holds one up. Every load
// reports exactly once on the main thread; a callback that throws is logged.
//
// The host list accepts https base URLs, and http only for loopback hosts
// (127.0.0.0/8, localhost, ::1); others are dropped with a log line. A base
// URL is kept with a trailing "/". The list and the path texts are shared by
// every instance and live in memory for the process.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/provider/ILoadBytesSerializeProvider.h"
#include "data/provider/ILoadJsonSerializeProvider.h"
#include "data/provider/ILoadStringSerializeProvider.h"
#include "data/provider/ServerRequestControl.h"
#include "data/provider/ServerRequestParams.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace lm {

class ServerProvider : public ILoadBytesSerializeProvider,
                       public ILoadJsonSerializeProvider,
                       public ILoadStringSerializeProvider {
public:
    // What one request yields; on success the text (text request) or the bytes.
    class ServerRequestResult {
    public:
        bool IsSuccess = false;
        std::string ResultString;
        std::optional<Bytes> ResultBytes;
    };
    using EndCallback = std::function<void(const ServerRequestResult&)>;
    using Control = std::shared_ptr<ServerRequestControl>;

    static constexpr float kPollSeconds = 0.1f;
    static constexpr std::int32_t kHeadTimeoutFallback = 3;

    // Raised with the host that answered an all-hosts request.
    static inline engine::Event<std::string> OnSuccessHost;

    // ---- Host list
    static void InitializeDatabases(const std::vector<std::string>& hosts, std::string dbPrefix,
                                    std::string dbPostfix);
    static void SetDatabaseHosts(const std::vector<std::string>& hosts);
    static void SetDatabasePrefix(std::string dbPrefix);
    static void SetDatabasePostfix(std::string dbPostfix);
    // Moves (or adds) the host to the front; empty text or the first host changes nothing.
    static void SetMainHost(const std::string& mainHost);
    static std::vector<std::string> Hosts();
    // The URL of a host-relative path on one host: prefix (and, for text, the
    // postfix) joined to the path, resolved against the host.
    static std::optional<std::string> HostUrl(const std::string& host, const std::string& path, bool isText);

    // ---- Loads; the path-only forms GET the full URL with default parameters.
    // Text: the body, or the empty text on any failure.
    void LoadStringAsync(const std::string& path, OnStringLoaded onLoaded) override;
    void LoadStringAsync(const ServerRequestParams& requestParams, Control requestControl, OnStringLoaded onLoaded);
    // Bytes: the body, or none on any failure.
    void LoadBytesAsync(const std::string& path, OnBytesLoaded onLoaded) override;
    void LoadBytesAsync(const ServerRequestParams& requestParams, Control requestControl, OnBytesLoaded onLoaded);
    // JSON: the text load parsed into a T; T's default on failure.
    using ILoadJsonSerializeProvider::LoadJsonAsync;
    template <typename T>
    void LoadJsonAsync(const ServerRequestParams& requestParams, Control requestControl,
                       std::function<void(T)> onLoaded) {
        LoadStringAsync(requestParams, std::move(requestControl),
                        [onLoaded = std::move(onLoaded)](std::optional<std::string> text) {
                            if (onLoaded) onLoaded(detail::ParseJsonOrDefault<T>(text));
                        });
    }

    // Starts the request that the records describe; endCallback gets its result.
    static void SendRequest(const ServerRequestParams& requestParams, bool isTextResponse, Control requestControl,
                            EndCallback endCallback);
    // The single request, blocking the calling thread until it ends.
    static ServerRequestResult SendRequestWithoutCoroutine(const std::string& url, std::int32_t timeout,
                                                           bool isTextResponse, Control requestControl,
                                                           const EndCallback& endCallback);

protected:
    void LoadJsonTextAsync(const std::string& path, OnStringLoaded onText) override;

private:
    using Result = std::shared_ptr<ServerRequestResult>;
    static engine::Routine Dispatch(ServerRequestParams params, bool isText, Control control, EndCallback end);
    static engine::Routine SendRequestForAllHostsCoroutine(ServerRequestParams params, bool isText, Control control,
                                                           Result out);
    static engine::Routine SendRequestForMainHostCoroutine(ServerRequestParams params, bool isText, Control control,
                                                           Result out);
    static engine::Routine SendRequestCoroutine(std::string url, std::int32_t timeout, std::int32_t headTimeout,
                                                float waitStartDownload, bool isText, Control control, Result out);
    static engine::Routine SendHeadRequestCoroutine(std::string url, std::int32_t timeout, Control control,
                                                    std::shared_ptr<DateTime> out);
};

}  // namespace lm
