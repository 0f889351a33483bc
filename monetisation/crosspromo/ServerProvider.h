#pragma once
// The cross-promotion HTTP requests: one GET, or one POST of a URL-encoded
// form, per call. A request runs as a routine on the shared routine host and
// is looked at once a second of real time until it has ended, so its end is
// noticed up to a second late. The callback receives exactly one result, on
// the main thread and never inside the call.
//
// A request succeeds when it ended with neither a network error nor an error
// status (400 and up) and brought at least one byte. A body longer than the
// request's cap fails it. With a request control, each look stores the
// download progress in the control, and a set ShouldCancel aborts the request
// as a failure; after a successful answer whose "Last-Modified" date reads,
// a LastModifiedSaved later than that date makes it a failure (nothing newer
// there), and otherwise LastModifiedSaved takes the answer's date.
//
// No state. A URL may carry a secret in its query: nothing here logs one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/provider/ServerRequestControl.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "monetisation/crosspromo/ServerRequestResult.h"

namespace lm::CrossPromo {

class ServerProvider {
public:
    using EndCallback = std::function<void(const ServerRequestResult&)>;
    using Control = std::shared_ptr<ServerRequestControl>;
    // Form fields, sent in this order.
    using Form = engine::net::HttpFields;

    static constexpr float kPollSeconds = 1.0f;
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{32} << 20;

    // timeout: whole seconds, 0 or less for none. requestControl may be null.
    void SendGetRequest(const std::string& url, std::int32_t timeout, bool isTextResponse, Control requestControl,
                        EndCallback endCallback, std::size_t maxBodyBytes = kDefaultMaxBodyBytes) const;
    void SendPostRequest(const std::string& url, Form form, std::int32_t timeout, bool isTextResponse,
                         Control requestControl, EndCallback endCallback,
                         std::size_t maxBodyBytes = kDefaultMaxBodyBytes) const;
    // The same as SendGetRequest.
    void SendRequest(const std::string& url, std::int32_t timeout, bool isTextResponse, Control requestControl,
                     EndCallback endCallback, std::size_t maxBodyBytes = kDefaultMaxBodyBytes) const;

private:
    static void Start(engine::net::HttpRequest request, std::int32_t timeout, bool isTextResponse, Control control,
                      EndCallback endCallback, std::size_t maxBodyBytes);
    static engine::Routine Run(engine::net::HttpRequest request, bool isTextResponse, Control control,
                               EndCallback endCallback);
};

}  // namespace lm::CrossPromo
