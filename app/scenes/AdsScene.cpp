/*
 * Builds a canvas of ad buttons, an online switch and two result lines, and ties them to one
 * component that asks AdsManager for ads. Build sets up the services and the connectivity object
 * first, then the widgets, then the component, whose Awake finds the widgets by name, connects
 * them and starts the consent step. Answers come back through callbacks made by Report, which turn
 * a value into text and hand it to Show. The connectivity object is shared between the engine and
 * the component, so the switch changes what the engine is told about the network.
 */
#include "app/scenes/AdsScene.h"

#include "app/scenes/SwitchableConnectivity.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/native/Connectivity.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/backend/FirebaseRemoteConfigService.h"
#include "services/remoteconfig/backend/RemoteConfigServices.h"

namespace app {
namespace {
using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using lm::AdsManager;
using lm::RewardResult;

constexpr Color kInk{0.23f, 0.18f, 0.30f, 1.0f};

RectTransform* Box(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size) {
    RectTransform* rt = engine::UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

// Raycasts are off so that a label lying over a button or a switch leaves the tap to the image
// below it. Text is centred by default; callers change font or alignment through the returned
// pointer.
engine::Text* AddText(const std::string& name, RectTransform* parent, Vec2 position, Vec2 size,
                      const std::string& text, float fontSize, Color color) {
    auto* t = Box(name, parent, position, size)->GetObject().AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFont("Medium SDF");
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

// The caption is a child named "Label", a name SwitchBanner relies on when it looks up
// "Banner/Label".
engine::Button* AddButton(const std::string& name, RectTransform* parent, float y, const std::string& label) {
    RectTransform* rt = Box(name, parent, {0, y}, {760, 140});
    rt->GetObject().AddComponent<engine::Image>()->SetSprite("Buttons/Blue");
    auto* button = rt->GetObject().AddComponent<engine::Button>();
    AddText("Label", rt, {0, 4}, {720, 130}, label, 56, Color::White());
    return button;
}

// A switch: a box with a check mark and a label beside it.
engine::Toggle* AddSwitch(const std::string& name, RectTransform* parent, float y, const std::string& label) {
    RectTransform* rt = Box(name, parent, {0, y}, {760, 110});
    rt->GetObject().AddComponent<engine::Image>()->SetColor(Color::Clear());  // the whole row takes the tap
    auto* box = Box("Box", rt, {-320, 0}, {100, 100})->GetObject().AddComponent<engine::Image>();
    box->SetSprite("Panels/Card");
    auto* check = Box("Check", box->rectTransform(), {0, 0}, {80, 80})->GetObject().AddComponent<engine::Image>();
    check->SetSprite("Icons/Check");
    check->SetColor(kInk);
    check->SetRaycastTarget(false);
    auto* toggle = rt->GetObject().AddComponent<engine::Toggle>();
    // The row's own image is clear, so the visible box is named as the target graphic in its
    // place, and the check mark is the part that follows the on state.
    toggle->SetTargetGraphic(box);
    toggle->SetGraphic(check);
    // With centred pivots the box covers x from -370 to -270 and the label from -240 to 360, which
    // leaves a gap of 30; left alignment keeps the words next to the box.
    AddText("Label", rt, {60, 0}, {600, 100}, label, 52, kInk)->SetAlignment(engine::TextAnchor::MiddleLeft);
    return toggle;
}

// Asks for ads and shows what came back.
class AdsSceneState : public engine::Component {
public:
    // The same object that Build hands to engine::native. Build assigns it after adding the
    // component, which works because the switch's handler reads the member only when the value
    // changes.
    std::shared_ptr<SwitchableConnectivity> connectivity;

    // Widgets are looked up by name, so they have to exist before this runs. Ads start last, once
    // the handlers are connected.
    void Awake() override {
        Connect("Interstitial", [this] { AskInterstitial(); });
        Connect("Rewarded", [this] { AskRewarded(); });
        Connect("RewardedOrInter", [this] { AskRewardedOrInter(); });
        Connect("Banner", [this] { SwitchBanner(); });
        if (auto* online = Find<engine::Toggle>("Online"))
            _connections += online->onValueChanged().Connect([this](bool on) { connectivity->online = on; });
        StartAds();
    }

private:
    // The consent step starts ads (at once outside the consent region) and
    // is the gate of every show.
    void StartAds() {
        AdsManager::SetController();
        // Both ad types are reported as true on each call, so this condition never rules either of
        // them out for a rewarded-or-interstitial request.
        AdsManager::SetCustomRewardOrInterCondition([] {
            return std::map<lm::AdType, bool>{{lm::AdType::Rewarded, true}, {lm::AdType::Interstitial, true}};
        });
        // Comes last because it may start ads straight away: the controller and the condition
        // above have to be in place by then.
        lm::KolbrinLegal::Initialize(AdsScene::kGdprKey, nullptr, nullptr);
    }

    // Gives null both when the path has no object and when the object lacks the component, so
    // callers test one pointer. Paths are relative to the canvas, with a slash between levels.
    template <typename T>
    T* Find(const char* path) const {
        engine::Object* o = GetObject().Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A missing button is skipped without a word, so renaming one in Build without changing its
    // path here leaves it dead.
    void Connect(const char* path, std::function<void()> handler) {
        if (auto* b = Find<engine::Button>(path)) _connections += b->onClick().Connect(std::move(handler));
    }

    // The callbacks may come after the scene is gone (the ads outlive it).
    template <typename A>
    std::function<void(A)> Report(std::string kind, std::string (*format)(A)) {
        // The weak handle is resolved when the answer arrives, not when the request is made; if
        // the component is gone by then, the answer is dropped. A Finished reward for the kind
        // "Rewarded or interstitial" becomes "Rewarded or interstitial: Finished".
        engine::Weak<AdsSceneState> self(this);
        return [self, kind = std::move(kind), format](A value) {
            if (auto* s = self.Get()) s->Show(kind + ": " + format(value));
        };
    }
    static std::string FormatBool(bool shown) { return shown ? "true" : "false"; }
    static std::string FormatReward(RewardResult r) { return engine::EnumNameString(r); }

    void AskInterstitial() {
        AdsManager::ShowInterstitial(AdsScene::kPlacement, Report<bool>("Interstitial", FormatBool));
    }
    void AskRewarded() { AdsManager::ShowRewarded(AdsScene::kPlacement, Report<RewardResult>("Rewarded", FormatReward)); }
    // Whichever type is shown, the answer is a RewardResult, hence the same formatter as for
    // AskRewarded.
    void AskRewardedOrInter() {
        AdsManager::ShowRewardedOrInter(AdsScene::kPlacement,
                                        Report<RewardResult>("Rewarded or interstitial", FormatReward));
    }
    // The flag records what was last asked for, not what the platform shows. The first tap turns
    // false into true, asks for the banner and sets the label to "Banner: on".
    void SwitchBanner() {
        _bannerActive = !_bannerActive;
        AdsManager::SetBannerActive(_bannerActive);
        if (auto* label = Find<engine::Text>("Banner/Label"))
            label->SetText(_bannerActive ? "Banner: on" : "Banner: off");
    }

    // The count goes up even when the text stays the same, so two equal answers in a row can still
    // be told apart.
    void Show(const std::string& result) {
        ++_callbacks;
        if (auto* t = Find<engine::Text>("Result")) t->SetText(result);
        if (auto* t = Find<engine::Text>("Callbacks")) t->SetText("Callbacks: " + std::to_string(_callbacks));
    }

    engine::ConnectionSet _connections;
    // Has to agree with the "Banner: off" label that Build writes, or the first tap would seem to
    // do nothing.
    bool _bannerActive = false;
    int _callbacks = 0;
};

void Build(engine::Scene&) {
    // The desktop's outside services, when nothing has set them up.
    if (!lm::RemoteConfigServices::Service())
        lm::RemoteConfigServices::Register(std::make_shared<lm::FirebaseRemoteConfigService>(), nullptr);
    // Analytics is shared by the whole process, so it is started only if nobody has done it yet;
    // building the scene again skips this.
    if (!lm::AnalyticsManager::IsInited()) {
        lm::AnalyticsManager::PreInitialize(lm::AnalyticPlatforms::Engine, lm::AnalyticPlatforms::Engine);
        lm::AnalyticsManager::Initialize();
    }
    auto connectivity = std::make_shared<SwitchableConnectivity>();
    engine::native::SetConnectivity(connectivity);

    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas");
    RectTransform* root = canvas->rectTransform();
    engine::UIFactory::CreateStretched("Background", root)
        ->GetObject()
        .AddComponent<engine::Image>()
        ->SetColor({0.96f, 0.94f, 0.89f, 1.0f});
    AddText("Title", root, {0, 780}, {1000, 160}, "Ads", 110, kInk)->SetFont("Heavy SDF");
    AddButton("Interstitial", root, 560, "Interstitial");
    AddButton("Rewarded", root, 390, "Rewarded");
    AddButton("RewardedOrInter", root, 220, "Rewarded or interstitial");
    AddButton("Banner", root, 50, "Banner: off");
    AddSwitch("Online", root, -120, "Online");
    // Show finds this line and the next by these names.
    AddText("Result", root, {0, -390}, {1000, 90}, "Result: none", 52, kInk);
    AddText("Callbacks", root, {0, -480}, {1000, 80}, "Callbacks: 0", 44, kInk);

    auto* state = canvas->GetObject().AddComponent<AdsSceneState>();
    state->connectivity = std::move(connectivity);
}

}  // namespace

// The templates are registered here, outside Build, so that building the scene again does not
// register them again.
void AdsScene::Register() {
    lm::MockupAdsPlatform::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
