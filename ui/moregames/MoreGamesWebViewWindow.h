#pragma once
// The window over the more-games page: it opens the page and closes when
// the page asks to close or fails to load. When it starts to hide the page
// goes at once; once it has hidden (or is destroyed before that) the
// opener's action runs, once.
//
//   MoreGamesWebViewWindow/WebView (with WebView/Spinner)

#include <functional>
#include <string_view>

#include "ui/windows/BaseWindow.h"

namespace lm {

class MoreGamesWebView;

class MoreGamesWebViewWindow : public BaseWindow {
public:
    static constexpr std::string_view kTypeName = "MoreGamesWebViewWindow";
    static void BuildTemplate(engine::Object& root);

    void Initialize(std::function<void()> closeCallback);
    MoreGamesWebView* WebView() const { return _moreGameWebView; }

    void OnStartHide() override;
    void OnHided() override;
    void OnDestroy() override;

private:
    void RunCloseCallback();

    MoreGamesWebView* _moreGameWebView = nullptr;
    std::function<void()> _closeCallback;
};

}  // namespace lm
