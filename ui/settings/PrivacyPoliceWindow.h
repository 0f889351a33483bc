#pragma once
// Asked before the first support mail: the policy text, whose "privacy" link
// opens the privacy-policy page, and an accept button, which stores the
// acceptance ("ppa"), closes the window and then runs the caller's action.
// The close button only closes it.
//
//   PrivacyPoliceWindow/Panel/Title, .../Panel/Rules, .../Panel/Accept,
//   .../Panel/Close

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "ui/windows/BaseWindowAnimatedPosAlpha.h"

namespace lm {

class RichTextLinker;

class PrivacyPoliceWindow : public BaseWindowAnimatedPosAlpha {
public:
    static constexpr std::string_view kTypeName = "PrivacyPoliceWindow";
    static void BuildTemplate(engine::Object& root);

    void Initialize(std::function<void()> successAction);
    void Awake() override;
    void OnDestroy() override;

    void OnAcceptClick();
    void OnLink(const std::string& id);

private:
    RichTextLinker* _rules = nullptr;
    engine::Button* _accept = nullptr;
    std::function<void()> _successAction;
    engine::Connection _linkConnection;
};

}  // namespace lm
