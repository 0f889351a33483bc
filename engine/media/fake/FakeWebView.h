#pragma once
// Test stand-in for the web view, with the page's side played by the test:
// loading progress, load and HTTP errors, and messages the page posts through
// the script bridge. A page can post only after a script has been evaluated
// on it (the bridge is injected by script); a new load removes the bridge.
// Every call is recorded in order.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/media/WebView.h"

namespace engine::media {

class FakeWebView : public IWebView {
public:
    void Init(WebViewCallbacks callbacks) override {
        calls.push_back("Init");
        _callbacks = std::move(callbacks);
    }
    void LoadUrl(const std::string& url) override {
        calls.push_back("LoadUrl " + url);
        _url = url;
        _progress = 0;
        scripts.clear();
    }
    int Progress() const override { return _progress; }
    void EvaluateJs(const std::string& script) override {
        calls.push_back("EvaluateJs");
        scripts.push_back(script);
    }
    void Show() override {
        calls.push_back("Show");
        _visible = true;
    }
    void Hide() override {
        calls.push_back("Hide");
        _visible = false;
    }
    bool IsVisible() const override { return _visible; }
    void SetMargins(WebViewMargins m) override {
        calls.push_back(fmt::format("SetMargins {} {} {} {}", m.left, m.top, m.right, m.bottom));
        _margins = m;
    }
    WebViewMargins Margins() const override { return _margins; }

    // ---- the page ----
    void PageProgress(int percent) {
        _progress = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
        if (_callbacks.onLoaded) _callbacks.onLoaded(_url);
    }
    void PageFails(const std::string& error) {
        if (_callbacks.onError) _callbacks.onError(error);
    }
    void PageHttpError(int status) {
        if (_callbacks.onHttpError) _callbacks.onHttpError(status, _url);
    }
    // False (nothing delivered) while no bridge script has run on this page.
    bool PagePosts(const std::string& message) {
        if (scripts.empty()) return false;
        if (_callbacks.onMessage) _callbacks.onMessage(message);
        return true;
    }

    const std::string& CurrentUrl() const { return _url; }
    std::vector<std::string> calls;
    std::vector<std::string> scripts;  // evaluated on the current page

private:
    WebViewCallbacks _callbacks;
    std::string _url;
    int _progress = 0;
    bool _visible = false;
    WebViewMargins _margins;
};

}  // namespace engine::media
