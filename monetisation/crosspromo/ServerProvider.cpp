/*
 * Runs a cross-promotion HTTP request from start to callback. The public methods only build a GET
 * or POST request; Start adds the limits and hands Run to the shared routine host. Run polls the
 * transfer, trades progress and cancellation with the caller through the shared control, then
 * judges the answer and fills one result. Failures of every kind handled here reach the callback
 * as the same default result, with the reason left out.
 */
#include "monetisation/crosspromo/ServerProvider.h"

#include <exception>
#include <utility>

#include "data/provider/HttpDateTime.h"
#include "data/provider/TextEncoding.h"
#include "engine/core/Log.h"
#include "runtime/CoroutineManager.h"

namespace lm::CrossPromo {
namespace net = engine::net;

namespace {
constexpr std::string_view kWho = "CrossPromo.ServerProvider";

// An empty body counts as a failure even with status 200, while a 3xx status with a body passes.
bool Succeeded(const net::HttpResponse& r) {
    return r.error == net::HttpError::None && r.status < 400 && !r.body.empty();
}

// The "Last-Modified" check: false when the control holds a later date than
// the answer's; the control then keeps its date.
bool NewEnough(const net::HttpResponse& r, ServerRequestControl* control) {
    // Without a control, or without a readable date, there is nothing to compare and the answer is
    // accepted.
    if (!control) return true;
    auto date = r.LastModified();
    if (!date) return true;
    const DateTime modified = lm::detail::ToUtcDateTime(*date);
    // Equal dates pass: with 10:00 saved, an answer dated 10:00 is accepted and one dated 09:59 is
    // refused.
    if (control->LastModifiedSaved() > modified) return false;
    control->SetLastModifiedSaved(modified);
    return true;
}
}  // namespace

void ServerProvider::SendGetRequest(const std::string& url, std::int32_t timeout, bool isTextResponse,
                                    Control requestControl, EndCallback endCallback, std::size_t maxBodyBytes) const {
    net::HttpRequest request;
    request.method = net::HttpMethod::Get;
    request.url = url;
    Start(std::move(request), timeout, isTextResponse, std::move(requestControl), std::move(endCallback),
          maxBodyBytes);
}

void ServerProvider::SendPostRequest(const std::string& url, Form form, std::int32_t timeout, bool isTextResponse,
                                     Control requestControl, EndCallback endCallback,
                                     std::size_t maxBodyBytes) const {
    net::HttpRequest request;
    request.method = net::HttpMethod::Post;
    request.url = url;
    request.form = std::move(form);
    Start(std::move(request), timeout, isTextResponse, std::move(requestControl), std::move(endCallback),
          maxBodyBytes);
}

void ServerProvider::SendRequest(const std::string& url, std::int32_t timeout, bool isTextResponse,
                                 Control requestControl, EndCallback endCallback, std::size_t maxBodyBytes) const {
    SendGetRequest(url, timeout, isTextResponse, std::move(requestControl), std::move(endCallback), maxBodyBytes);
}

void ServerProvider::Start(net::HttpRequest request, std::int32_t timeout, bool isTextResponse, Control control,
                           EndCallback endCallback, std::size_t maxBodyBytes) {
    // Negative timeouts become 0, so -5 means no limit just as 0 does.
    request.timeoutSeconds = timeout > 0 ? timeout : 0;
    request.maxBodyBytes = maxBodyBytes;
    CoroutineManager::StartCoroutineStatic(
        Run(std::move(request), isTextResponse, std::move(control), std::move(endCallback)));
}

// The parameters are taken by value because a coroutine keeps them in its frame: Start has
// returned long before the later polls, and references to its locals would dangle by then.
engine::Routine ServerProvider::Run(net::HttpRequest request, bool isTextResponse, Control control,
                                    EndCallback endCallback) {
    ServerRequestResult result;
    try {
        net::HttpTransfer transfer = net::HttpClient::Send(std::move(request));
        bool cancelled = false;
        while (!transfer.Done()) {
            engine::WaitForSecondsRealtime poll{kPollSeconds};
            co_await poll;
            // With no control there is no one to report to or be cancelled by, so the loop goes
            // straight back to the Done test.
            if (!control) continue;
            // A cancel seen at this look wins over an answer that came meanwhile.
            if (control->ShouldCancel) {
                transfer.Abort();
                cancelled = true;
                break;
            }
            control->Progress = transfer.Progress();
        }
        if (!cancelled) {
            net::HttpResponse response = transfer.Response();
            // Lets go of the finished transfer before the body is decoded and the callback runs;
            // the response is already held separately.
            transfer = net::HttpTransfer{};
            // The order matters: NewEnough stores the answer's date in the control, so it must run
            // only for an answer that has succeeded. Otherwise an error page could move the saved
            // date forward.
            if (Succeeded(response) && NewEnough(response, control.get())) {
                result.IsSuccess = true;
                if (isTextResponse)
                    result.ResultString =
                        lm::detail::DecodeBodyText(std::move(response.body), response.Header("Content-Type").value_or(""));
                else
                    result.ResultBytes = lm::detail::ToBytes(response.body);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error("[{}] a request failed: {}", kWho, e.what());
        // The exception may have come after IsSuccess was set, for instance while decoding the
        // body, so the half-filled result is replaced by a plain failure.
        result = ServerRequestResult{};
    }
    // Success, refusal, cancellation and exception all meet here, which gives one callback per
    // request.
    lm::detail::InvokeCallback(kWho, endCallback, result);
}

}  // namespace lm::CrossPromo
