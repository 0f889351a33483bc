#pragma once
// Drives the web view of the more-games page (the remote string
// "more_game_android_url"). The page is shown 0.3 s after it reported full
// progress; then the bridge script puts a control object named
// kBridgeObjectName on the page's window, whose postMessage(message) hands
// the message to the app. A message "action = <value>;" (the value may be in
// double quotes) or {"action":"<value>"} names the action: "close" closes
// the page at any time; an https link opens in the system's handler once
// the bridge is in place, and the page stays. Anything else does nothing.
//
// The bridge goes only into a page from the configured address's https
// origin. A load or HTTP error closes the page. The close action runs once.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/media/WebView.h"
#include "engine/tween/Sequence.h"

namespace lm {

class LoaderAnimation;

class MoreGamesWebView : public engine::Component {
public:
    // The name of the page's control object (window.<name>.postMessage).
    static constexpr const char* kBridgeObjectName = "LettermazeBridge";
    // The page's own native call the bridge hands messages to.
    static constexpr const char* kNativeCallName = "lettermazeNative";
    static constexpr float kShowDelay = 0.3f;
    // Longer messages are not read.
    static constexpr std::size_t kMaxMessageBytes = 4096;

    // Makes the platform's web view (tests put a fake here); none: the desktop's.
    using WebViewFactory = std::function<std::unique_ptr<engine::media::IWebView>()>;
    static void SetWebViewFactory(WebViewFactory factory);

    // The action a page's message names, or nothing for a message of
    // neither form, too long, or bad JSON.
    static std::optional<std::string> ReadAction(std::string_view data);
    // The script that puts the control object on the page.
    static std::string BridgeScript();
    // "https://host[:port]" of an https address, lower-case; empty otherwise.
    static std::string HttpsOrigin(std::string_view url);

    void Awake() override;
    void OnDestroy() override;

    void Init(std::function<void()> closeCallback);
    void CloseWebView();

    void JSHandler(const std::string& data);
    void WebViewErrorHandler(const std::string& error);
    void LoadedHandler(const std::string& url);
    void CloseButtonClick();

    engine::media::IWebView* View() const { return _view.get(); }
    bool IsLoaded() const { return _loaded; }
    bool IsBridgeReady() const { return _bridgeReady; }

    LoaderAnimation* _loaderAnimation = nullptr;

private:
    void RunCloseCallback();

    std::unique_ptr<engine::media::IWebView> _view;
    std::function<void()> _closeCallback;
    std::string _pageUrl;
    bool _loaded = false;
    bool _isBusy = false;
    bool _bridgeReady = false;
    engine::Sequence _showDelay;
};

}  // namespace lm
