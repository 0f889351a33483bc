/*
 * Simulates an ad network with panels built in code, so that the ads flow can run without a real
 * SDK. RegisterTemplates has to run before the first show, because every panel is instantiated by
 * template name under one canvas that is created on demand. A show passes its callbacks to the
 * panel and raises its events at once; the closed event follows when the panel reports the close.
 * Readiness and banner permission come from the controller, so without one nothing is ready and no
 * banner appears.
 */
#include "monetisation/ads/mockup/MockupAdsPlatform.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Log.h"
#include "engine/templates/TemplateRegistry.h"
#include "monetisation/ads/IAdsController.h"
#include "monetisation/ads/mockup/MockupAdsBanner.h"
#include "monetisation/ads/mockup/MockupAdsInterstitial.h"
#include "monetisation/ads/mockup/MockupAdsReward.h"

namespace lm {
namespace {
using engine::Color;
using engine::RectTransform;
using engine::UIFactory;
using engine::Vec2;
using engine::templates::TemplateRegistry;

constexpr Color kPanelColor{0.12f, 0.10f, 0.17f, 0.96f};
constexpr Color kBannerColor{0.18f, 0.49f, 0.20f, 1.0f};

RectTransform* Box(const char* name, RectTransform* parent, Vec2 position, Vec2 size) {
    RectTransform* rt = UIFactory::CreateObject(name, parent);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Text* Label(const char* name, RectTransform* parent, Vec2 position, Vec2 size, const std::string& text,
                    const char* font, float fontSize) {
    auto* t = Box(name, parent, position, size)->GetObject().AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFont(font);
    t->SetFontSize(fontSize);
    t->SetColor(Color::White());
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetWrapping(true);
    // Keeps the text from taking pointer events, so a click on a button's label reaches the
    // button.
    t->SetRaycastTarget(false);
    return t;
}

void ButtonWith(const char* name, const char* label, const char* sprite, RectTransform* parent, Vec2 position) {
    RectTransform* rt = Box(name, parent, position, {520, 160});
    rt->GetObject().AddComponent<engine::Image>()->SetSprite(sprite);
    rt->GetObject().AddComponent<engine::Button>();
    Label("Label", rt, {0, 4}, {500, 150}, label, "Heavy SDF", 64);
}

// A full-screen panel that takes every pointer event under it.
RectTransform* Panel(engine::Object& root, const char* title) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetStretch();
    auto* background = root.AddComponent<engine::Image>();
    background->SetColor(kPanelColor);
    Label("Title", rt, {0, 520}, {1000, 160}, title, "Heavy SDF", 96);
    // Starts empty; the interstitial component finds this child by name and writes the placement
    // into it.
    Label("Placement", rt, {0, 360}, {1000, 100}, "", "Medium SDF", 52);
    return rt;
}

void BuildInterstitial(engine::Object& root) {
    RectTransform* rt = Panel(root, "Interstitial ad");
    ButtonWith("Close", "Close", "Buttons/Orange", rt, {0, -420});
    // Added after the children, so that "Close" already exists when the component's Awake looks
    // for it.
    root.AddComponent<MockupAdsInterstitial>();
}

void BuildReward(engine::Object& root) {
    RectTransform* rt = Panel(root, "Rewarded ad");
    Label("Status", rt, {0, 120}, {1000, 120}, MockupAdsReward::kWaitingText, "Regular SDF", 48);
    ButtonWith("Reward", "Reward", "Buttons/Green", rt, {0, -160});
    ButtonWith("Close", "Close", "Buttons/Orange", rt, {0, -420});
    root.AddComponent<MockupAdsReward>();
}

// A bar along the bottom edge; its height is set when it is shown.
void BuildBanner(engine::Object& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // Anchored to both bottom corners, the bar follows its parent's width, and a size delta of 0
    // in x adds nothing to it. The pivot at the bottom makes any height set later grow upwards
    // from the edge.
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
    root.AddComponent<engine::Image>()->SetColor(kBannerColor);
    RectTransform* label = UIFactory::CreateStretched("Label", rt);
    auto* text = label->GetObject().AddComponent<engine::Text>();
    text->SetText("Mock-up banner");
    text->SetFont("Medium SDF");
    text->SetFontSize(48);
    text->SetColor(Color::White());
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The label covers the whole bar, but pointer events pass through it to what lies behind.
    text->SetRaycastTarget(false);
    root.AddComponent<MockupAdsBanner>();
}

}  // namespace

void MockupAdsPlatform::RegisterTemplates() {
    TemplateRegistry::Register(kBannerTemplate, BuildBanner);
    TemplateRegistry::Register(kInterstitialTemplate, BuildInterstitial);
    TemplateRegistry::Register(kRewardedTemplate, BuildReward);
}

// Makes a fresh record on each call, so a handler that changes one does not affect the record of
// the next event. Revenue is 0, so mock-up impressions add nothing to revenue sums.
std::shared_ptr<AdInfo> MockupAdsPlatform::TestRecord(const std::string& placement) {
    auto record = std::make_shared<AdInfo>();
    record->SetADUnitIdentifier("test");
    record->SetCreativeIdentifier("test");
    record->SetNetworkName("test");
    record->SetNetworkPlacement("test");
    record->SetPlacement(placement);
    record->SetRevenue(0.0);
    return record;
}

void MockupAdsPlatform::Initialize() {
    // A missing template is only logged: initialization still completes, and the failure shows up
    // later, when that kind of ad is asked for. The list holds pointers to avoid copying the
    // names.
    for (const std::string* name : {&kBannerTemplate, &kInterstitialTemplate, &kRewardedTemplate})
        if (!TemplateRegistry::IsRegistered(*name))
            engine::Log::Error("[MockupAdsPlatform] template {} is not registered", *name);
    // Set before the event, so handlers that look at the platform's state already find it
    // initialized.
    _inited = true;
    _onInited();
}

// Depends on the controller's answer alone; no ad has to be loaded first, and a null controller
// gives false.
bool MockupAdsPlatform::IsRewardedReady() { return _adsController && _adsController->IsRewardEnabled(); }

bool MockupAdsPlatform::IsInterstitialReady() { return _adsController && _adsController->IsInited(); }

// Wraps a callback that captures this. The panel sits on a canvas that outlasts scene changes and
// could outlive the platform; once the platform's token is gone, the lock fails and the whole call
// is dropped, including the caller's close callback inside it.
std::function<void()> MockupAdsPlatform::WhileAlive(std::function<void()> call) const {
    std::weak_ptr<int> alive = _alive;
    return [alive, call = std::move(call)] {
        if (alive.lock()) call();
    };
}

engine::Canvas* MockupAdsPlatform::Canvas() {
    // The weak reference can still yield a canvas already marked as destroyed, so both are checked
    // before it is reused; otherwise a new one is made.
    if (auto* canvas = _canvas.Get(); canvas && !canvas->IsDestroyed()) return canvas;
    engine::Canvas* canvas = UIFactory::CreateRootCanvas(kCanvasName, kCanvasSortingOrder);
    // Keeps the canvas, and any ad open on it, through a scene change; without this a load during
    // a show would remove the panel before its close callback ran.
    canvas->GetObject().DontDestroyOnLoad();
    _canvas = canvas;
    return canvas;
}

engine::Object* MockupAdsPlatform::Instantiate(const std::string& templateName) {
    return TemplateRegistry::Instantiate(templateName, &Canvas()->GetObject());
}

// Instantiates a template and returns its component of type Panel, or null when there is no copy
// or the copy lacks that component. On failure it destroys a useless copy and runs closeCallback
// before returning, so a caller waiting for the close is released even though the show reports
// false.
template <typename Panel>
Panel* MockupAdsPlatform::MakePanel(const std::string& templateName, const std::function<void()>& closeCallback) {
    engine::Object* copy = Instantiate(templateName);
    auto* panel = copy ? copy->GetComponent<Panel>() : nullptr;
    if (panel) return panel;
    if (copy) engine::Object::Destroy(copy);
    if (closeCallback) closeCallback();
    return nullptr;
}

bool MockupAdsPlatform::ShowInterstitial(const std::string& placement, std::function<void()> closeCallback) {
    // closeCallback is passed by reference here and moved only after this succeeds, so the failure
    // path still has it to call.
    auto* panel = MakePanel<MockupAdsInterstitial>(kInterstitialTemplate, closeCallback);
    if (!panel) return false;
    _interstitial = panel;
    // The lambda keeps its own copy of placement because it runs long after this call returns. On
    // close, event subscribers are told first and the caller's callback runs second.
    panel->Initialize(placement, WhileAlive([this, placement, closeCallback = std::move(closeCallback)] {
                          _onInterstitialClosed(TestRecord(placement));
                          if (closeCallback) closeCallback();
                      }));
    // Raised only once the panel has its callbacks, and all before the show returns, so handlers
    // run while the caller is still waiting for the result.
    _onInterstitialShown(TestRecord(placement));
    _onInterstitialImpressionTracked(TestRecord(placement));
    _onInterstitialLoaded(TestRecord(placement));
    return true;
}

bool MockupAdsPlatform::ShowRewardedVideo(const std::string& placement, std::function<void()> closeCallback,
                                          std::function<void()> rewardCallback) {
    auto* panel = MakePanel<MockupAdsReward>(kRewardedTemplate, closeCallback);
    if (!panel) return false;
    _rewarded = panel;
    panel->Initialize(placement,
                      WhileAlive([this, placement, closeCallback = std::move(closeCallback)] {
                          _onRewardedClosed(TestRecord(placement));
                          if (closeCallback) closeCallback();
                      }),
                      std::move(rewardCallback));
    _onRewardedShown(TestRecord(placement));
    _onRewardedImpressionTracked(TestRecord(placement));
    _onRewardedLoaded(TestRecord(placement));
    return true;
}

void MockupAdsPlatform::ShowBanner() {
    // Removing the old bar first keeps repeated calls from stacking bars, and also takes the
    // banner down when the check below finds it disabled.
    HideBanner();
    if (!_adsController || !_adsController->IsBannerEnabled()) return;
    // There is no close callback for a banner, so a failed build just ends the call without
    // events.
    auto* banner = MakePanel<MockupAdsBanner>(kBannerTemplate, nullptr);
    if (!banner) return;
    if (auto* rt = banner->GetComponent<RectTransform>()) {
        engine::Canvas* canvas = Canvas();
        const float scale = canvas->scaleFactor();
        // Size deltas are in canvas units, so the pixel height is divided by the canvas scale: 150
        // pixels at scale 1.5 would be 100 units. A scale of 0 or less would make the division
        // meaningless, so the pixel count is then used as it is. The width delta stays 0 to keep
        // the bar stretched.
        rt->SetSizeDelta({0, scale > 0 ? kBannerHeightPixels / scale : kBannerHeightPixels});
    }
    _banner = banner;
    // Banners have no placement, hence the empty text. The order differs from full-screen shows:
    // here shown comes last.
    _onBannerImpressionTracked(TestRecord(""));
    _onBannerLoaded(TestRecord(""));
    _onBannerShown(TestRecord(""));
}

void MockupAdsPlatform::HideBanner() {
    // The reference is weak, so a bar already gone gives null and is skipped. Resetting it
    // afterwards makes a repeated hide do nothing.
    if (auto* banner = _banner.Get()) engine::Object::Destroy(&banner->GetObject());
    _banner.Reset();
}

}  // namespace lm
