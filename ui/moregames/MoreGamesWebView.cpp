/*
 * Loads a remotely configured page in a web view and acts on the messages it posts. Awake creates
 * the view and wires its callbacks, so it has to run before Init, which resets the state and
 * starts loading with the view hidden. A finished load from the configured origin starts a short
 * delay, after which the view appears and the bridge goes in. Messages then pass through
 * JSHandler, which closes the page or opens a link. The close callback is moved out as it runs, so
 * the close and error paths cannot both fire it.
 */
#include "ui/moregames/MoreGamesWebView.h"

#include <cctype>
#include <regex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/media/WebView.h"
#include "engine/native/Application.h"
#include "engine/tween/Tweens.h"
#include "game/RemoteKey.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "ui/popups/LoaderAnimation.h"

namespace lm {
namespace {

// The static is built on first use, so a factory can be set at any point of startup.
MoreGamesWebView::WebViewFactory& FactorySlot() {
    static MoreGamesWebView::WebViewFactory factory;
    return factory;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void MoreGamesWebView::SetWebViewFactory(WebViewFactory factory) { FactorySlot() = std::move(factory); }

std::optional<std::string> MoreGamesWebView::ReadAction(std::string_view data) {
    if (data.empty() || data.size() > kMaxMessageBytes) return std::nullopt;
    // For example, action = "close"; and action = close; both give close; the spaces around the
    // equals sign and the final semicolon are required.
    static const std::regex kAction(R"re(action = "*([^"]+)"*;)re");
    std::match_results<std::string_view::const_iterator> match;
    if (std::regex_search(data.begin(), data.end(), match, kAction)) return match[1].str();
    // The last argument turns exceptions off, so bad JSON ends at the is_object check instead of
    // throwing.
    const engine::Json json = engine::Json::parse(data.begin(), data.end(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    // An object of text values, as the page sends it.
    for (const auto& [key, value] : json.items())
        if (!value.is_string()) return std::nullopt;
    auto action = json.find("action");
    if (action == json.end()) return std::nullopt;
    // The loop above has already rejected values that are not text, so this conversion cannot fail
    // on the type.
    return action->get<std::string>();
}

std::string MoreGamesWebView::BridgeScript() {
    return std::string("window.") + kBridgeObjectName + " = { postMessage: function (message) { window." +
           kNativeCallName + ".postMessage(String(message)); } };";
}

std::string MoreGamesWebView::HttpsOrigin(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || Lower(url.substr(0, kScheme.size())) != kScheme) return {};
    std::string_view rest = url.substr(kScheme.size());
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // A user part could make "https://good.example@other.example" look like the good host.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
    return std::string(kScheme) + Lower(authority);
}

void MoreGamesWebView::Awake() {
    _view = FactorySlot() ? FactorySlot()() : nullptr;
    if (!_view) _view = std::make_unique<engine::media::DesktopWebView>();
    // The callbacks hold a weak handle, so one that arrives after this component is gone does
    // nothing.
    engine::Weak<MoreGamesWebView> self(this);
    engine::media::WebViewCallbacks callbacks;
    callbacks.onMessage = [self](const std::string& message) {
        if (auto* v = self.Get()) v->JSHandler(message);
    };
    callbacks.onError = [self](const std::string& error) {
        if (auto* v = self.Get()) v->WebViewErrorHandler(error);
    };
    callbacks.onHttpError = [self](int status, const std::string&) {
        if (auto* v = self.Get()) v->WebViewErrorHandler("HTTP " + std::to_string(status));
    };
    callbacks.onLoaded = [self](const std::string& url) {
        if (auto* v = self.Get()) v->LoadedHandler(url);
    };
    _view->Init(std::move(callbacks));
}

void MoreGamesWebView::OnDestroy() {
    // The delayed callback uses this and _view without a check, so it has to end before the view
    // is released.
    _showDelay.Kill(false);
    _view.reset();
}

void MoreGamesWebView::Init(std::function<void()> closeCallback) {
    if (_loaderAnimation) _loaderAnimation->Play();
    _closeCallback = std::move(closeCallback);
    _loaded = false;
    _bridgeReady = false;
    // A delay left from an earlier load would otherwise show the view and mark the bridge ready
    // for the new page too early.
    _showDelay.Kill(false);
    _view->SetMargins({0, 0, 0, 0});
    _view->Hide();
    GetObject().SetActive(true);
    _pageUrl = RemoteConfigManager<RemoteKey>::GetString(RemoteKey::more_game_android_url);
    _view->LoadUrl(_pageUrl);
    // CloseButtonClick leaves this set, so clearing it here lets a reused view be closed again.
    _isBusy = false;
}

void MoreGamesWebView::LoadedHandler(const std::string& url) {
    if (!_view || _view->Progress() < 100) return;
    const std::string origin = HttpsOrigin(url);
    // The empty check matters when the configured address is not https: both origins would then be
    // empty and compare equal.
    if (origin.empty() || origin != HttpsOrigin(_pageUrl)) {
        engine::Log::Warning("[MoreGamesWebView] a page from {} gets no bridge", engine::native::DescribeUrl(url));
        return;
    }
    _loaded = true;
    // A repeated load report restarts the wait, so at most one show is pending.
    _showDelay.Kill(false);
    _showDelay = engine::Tweens::NewSequence();
    _showDelay.SetTarget(this);
    _showDelay.AppendInterval(kShowDelay);
    _showDelay.AppendCallback([this] {
        _view->Show();
        _view->EvaluateJs(BridgeScript());
        // Set after the script is handed over, because JSHandler refuses links until this flag is
        // true.
        _bridgeReady = true;
        if (_loaderAnimation) _loaderAnimation->Stop();
    });
}

void MoreGamesWebView::JSHandler(const std::string& data) {
    if (data.size() > kMaxMessageBytes)
        engine::Log::Info("[{0}] JSHandler data: ({1} bytes, not read)", "MoreGamesWebView", data.size());
    else
        engine::Log::Info("[{0}] JSHandler data: {1}", "MoreGamesWebView", data);
    const std::optional<std::string> action = ReadAction(data);
    if (!action) return;
    // Tested before the bridge flag, so a close works even while links are still refused.
    if (*action == "close") {
        engine::Log::Info("[{0}] Click - close", "MoreGamesWebView");
        CloseButtonClick();
        return;
    }
    engine::Log::Info("[{0}] Click - {1}", "MoreGamesWebView", engine::native::DescribeUrl(*action));
    // HttpsOrigin doubles as the link filter: an http address or one with a user part gives an
    // empty origin and is not opened.
    if (!_bridgeReady || HttpsOrigin(*action).empty()) {
        engine::Log::Warning("[MoreGamesWebView] the link is not opened");
        return;
    }
    engine::native::Application().OpenUrl(*action);
}

void MoreGamesWebView::CloseButtonClick() {
    // Further close messages are ignored until Init clears the flag.
    if (_isBusy) return;
    _isBusy = true;
    if (_view) _view->Hide();
    GetObject().SetActive(false);
    RunCloseCallback();
}

void MoreGamesWebView::WebViewErrorHandler(const std::string& error) {
    engine::Log::Warning("[MoreGamesWebView] the page failed: {}", error);
    if (_view) _view->Hide();
    GetObject().SetActive(false);
    RunCloseCallback();
}

void MoreGamesWebView::RunCloseCallback() {
    // The member is emptied before the call, so a nested close finds nothing to run and a callback
    // stored meanwhile is not overwritten.
    if (auto callback = std::exchange(_closeCallback, {})) callback();
}

// Leaves the close callback alone, as the owner calls this when it is already closing; killing the
// delay keeps the view from reappearing.
void MoreGamesWebView::CloseWebView() {
    if (_view) _view->Hide();
    GetObject().SetActive(false);
    _showDelay.Kill(false);
    _bridgeReady = false;
    if (_loaderAnimation) _loaderAnimation->Stop();
}

}  // namespace lm
