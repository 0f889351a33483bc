#pragma once
// An embedded web page above the game: init with its callbacks, load an
// address, loading progress, evaluate script, show and hide, margins.
//
// The desktop has no embedded browser: DesktopWebView hands https addresses
// to the system browser (native::Application().OpenUrl) and then reports the
// page as closed at once, with the message {"action":"close"}; any other
// address, or a browser that cannot be started, is reported as a load error.
// Both reports arrive on the next frame. Scripts do nothing there: the page's
// script bridge exists only on FakeWebView (engine/media/fake).

#include <functional>
#include <memory>
#include <string>

namespace engine::media {

struct WebViewCallbacks {
    std::function<void(const std::string& message)> onMessage;        // a message posted by the page
    std::function<void(const std::string& error)> onError;            // the page could not be loaded
    std::function<void(int status, const std::string& url)> onHttpError;
    std::function<void(const std::string& url)> onLoaded;             // progress changed; see Progress()
};

struct WebViewMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WebViewMargins&) const = default;
};

class IWebView {
public:
    virtual ~IWebView() = default;
    virtual void Init(WebViewCallbacks callbacks) = 0;
    virtual void LoadUrl(const std::string& url) = 0;
    virtual int Progress() const = 0;  // 0..100
    virtual void EvaluateJs(const std::string& script) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetMargins(WebViewMargins margins) = 0;
    virtual WebViewMargins Margins() const = 0;
};

class DesktopWebView : public IWebView {
public:
    DesktopWebView();
    ~DesktopWebView() override;
    DesktopWebView(const DesktopWebView&) = delete;
    DesktopWebView& operator=(const DesktopWebView&) = delete;

    void Init(WebViewCallbacks callbacks) override { _callbacks = std::move(callbacks); }
    void LoadUrl(const std::string& url) override;
    int Progress() const override { return 0; }
    void EvaluateJs(const std::string& script) override;
    void Show() override { _visible = true; }
    void Hide() override { _visible = false; }
    bool IsVisible() const override { return _visible; }
    void SetMargins(WebViewMargins margins) override { _margins = margins; }
    WebViewMargins Margins() const override { return _margins; }

private:
    WebViewCallbacks _callbacks;
    bool _visible = false;
    WebViewMargins _margins;
    std::shared_ptr<const bool> _alive;
};

}  // namespace engine::media
