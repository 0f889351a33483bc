/*
 * Hands https addresses to the system browser and reports the outcome through the callbacks.
 * Reports are posted to the main thread queue, so no callback runs inside LoadUrl.
 */
#include "engine/media/WebView.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/native/Application.h"

namespace engine::media {
namespace {
bool IsHttps(const std::string& url) {
    if (!native::IsAllowedUrl(url)) return false;
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https://";
}
}  // namespace

DesktopWebView::DesktopWebView() : _alive(std::make_shared<const bool>(true)) {}
// Reports still queued find the token expired and do nothing.
DesktopWebView::~DesktopWebView() { _alive.reset(); }

void DesktopWebView::LoadUrl(const std::string& url) {
    std::weak_ptr<const bool> alive = _alive;
    // The token is tested when the report runs, before fn uses this. The callbacks are also looked
    // up then, so the latest Init counts.
    auto report = [alive](std::function<void()> fn) {
        MainThreadQueue::Post([alive, fn = std::move(fn)] {
            if (!alive.expired()) fn();
        });
    };
    if (!IsHttps(url)) {
        report([this] {
            if (_callbacks.onError) _callbacks.onError("unsupported address");
        });
        return;
    }
    if (!native::Application().OpenUrl(url)) {
        report([this] {
            if (_callbacks.onError) _callbacks.onError("the system browser could not be started");
        });
        return;
    }
    report([this] {
        if (_callbacks.onMessage) _callbacks.onMessage(R"({"action":"close"})");
    });
}

void DesktopWebView::EvaluateJs(const std::string& script) {
    Log::Debug("[WebView] no page to run a script of {} characters on the desktop", script.size());
}

}  // namespace engine::media
