#pragma once
// The no-connection window, shown when a step needs the network or an ad and
// cannot go on. Try again closes it and, once it has closed, runs the
// caller's retry (kept until the next Initialize); the close button closes it
// and, once closed, runs the caller's close action and forgets both.
//
//   OopsWindow/Panel/Title, OopsWindow/Panel/Description,
//   OopsWindow/Panel/TryAgain, OopsWindow/Panel/Close

#include <functional>

#include "engine/core/Event.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace lm {

class OopsWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "OopsWindow";
    static void BuildTemplate(engine::Object& root);

    // Either may be empty; both replace the earlier ones.
    void Initialize(std::function<void()> onContinue, std::function<void()> onClose);
    // The retry and close actions, to add to or remove from.
    engine::Event<>& OnContinue() { return _onContinue; }
    engine::Event<>& OnClose() { return _onClose; }

    void OnClickContinue();
    using BaseWindowAnimatedPosAlpha::Close;
    engine::Sequence Close() override;
    void Dispose();

    void Start() override;

private:
    engine::Button* _tryAgainButton = nullptr;
    engine::Event<> _onContinue;
    engine::Event<> _onClose;
};

}  // namespace lm
