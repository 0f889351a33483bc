/*
 * Builds a test page for purchases, restore and interstitials, and keeps its texts in step with
 * the store, the wallet and the ads. Build installs the network switch, creates the widgets and
 * adds StoreSceneState, whose Awake connects buttons and store signals by path and whose Start
 * runs the game's start-up. Update then reads the current state and rewrites the texts. Answers to
 * requests are stored in _result first and reach the screen with the next Update.
 */
#include "app/scenes/StoreScene.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/GameStartup.h"
#include "app/scenes/SwitchableConnectivity.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/NamedEnum.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/di/Scope.h"
#include "game/GameConstants.h"
#include "game/economy/ShopContainer.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "monetisation/consent/GDPRWindow.h"
#include "monetisation/store/StoreManager.h"
#include "ui/templates/UiTemplate.h"

namespace app {
namespace {
using lm::AdsManager;
using lm::StoreManager;
using Products = Client::GameConstants::Products;

// The products the scene sells, in catalogue order, with their button labels.
struct Offer {
    const char* id;
    const char* title;
};
// One table drives the creation of the buttons, their click handlers and their labels, so the
// three stay in step.
constexpr Offer kOffers[] = {{Products::RemoveAdsKey, "No ads"},
                             {Products::CoinsSmallPackKey, "100 coins"},
                             {Products::CoinsMediumPackKey, "350 coins"},
                             {Products::CoinsBigPackKey, "600 coins"}};

// Build, Awake and Update all take the name from here, for example "Buy_remove_ads"; a name
// spelled differently in one place would not be found by path.
std::string ButtonName(const Offer& offer) { return std::string("Buy_") + offer.id; }

// What the selling windows record for a purchase.
lm::BuyProductSink SinkOf(const std::string& id) {
    // Any id other than the remove-ads product counts as coins, here and in SourceOf. An offer of
    // another kind needs its own case in both.
    return id == Products::RemoveAdsKey ? lm::BuyProductSink("no_ads", id) : lm::BuyProductSink("coins", id);
}
lm::BuyProductSource SourceOf(const std::string& id) {
    // Removing the ads is recorded as an amount of 1, a coin pack with the count the game
    // constants give for its id.
    if (id == Products::RemoveAdsKey) return lm::BuyProductSource("no_ads", id, "unit", 1);
    return lm::BuyProductSource("coins", id, "unit", Client::GameConstants::Products::GetCount(id));
}

class StoreSceneState : public engine::Component {
public:
    // The same object that Build hands to the engine, so flipping its flag changes what the engine
    // is told. Build assigns it after adding the component; Awake only reads it inside a click
    // handler, never directly.
    std::shared_ptr<SwitchableConnectivity> connectivity;

    void Awake() override {
        for (const Offer& offer : kOffers) {
            const std::string id = offer.id;
            OnClick(ButtonName(offer), [this, id] { Buy(id); });
        }
        OnClick("Restore", [] { StoreManager::RestorePurchases(); });
        OnClick("Interstitial", [this] {
            AdsManager::ShowInterstitial(StoreScene::kPlacement, Report<bool>([](bool shown) {
                                             return std::string("Interstitial: ") + (shown ? "true" : "false");
                                         }));
        });
        OnClick("Online", [this] { connectivity->online = !connectivity->online; });
        _connections += StoreManager::OnInitializeSuccess.Connect([this] { _store = "Store: ready"; });
        _connections += StoreManager::OnInitializationFailed.Connect([this](lm::KolbrinInitializationFailureReason r) {
            // A failure reported while the store is already initialised must not overwrite the
            // ready text.
            if (!StoreManager::IsInitialized()) _store = "Store: failed " + engine::EnumNameString(r);
        });
        _connections += StoreManager::OnRestoreEnded.Connect(
            [this](bool ok) { Show(std::string("Restore: ") + (ok ? "true" : "false")); });
    }

    // The scope is built only when the start-up calls back and the component still exists. Until a
    // wallet instance exists, Update shows "Coins: -".
    void Start() override { GameStartup::Run(WhileAlive([this] { _scope = GameStartup::BuildGameScope(); })); }

    // Polls the values instead of tracking each change, so a purchase, a restore or a network
    // switch needs no refresh call of its own.
    void Update() override {
        SetText("Store", _store);
        // The price texts once the store has its controller.
        const bool store = StoreManager::GetController<lm::ABaseIapController>() != nullptr;
        for (const Offer& offer : kOffers)
            SetText(ButtonName(offer) + "/Label",
                    store ? fmt::format("{}: {}", offer.title, StoreManager::GetPriceString(offer.id)) : offer.title);
        const Client::ShopContainer* wallet = Client::ShopContainer::Instance();
        SetText("Coins", wallet ? fmt::format("Coins: {}", wallet->GetCurrencyCount(Client::CurrencyType::Coin, true))
                                : std::string("Coins: -"));
        SetText("NoAds", StoreManager::IsNoAds() ? "No ads: on" : "No ads: off");
        // The test for "not started" comes first, so "Ads: off" means that ads were requested but
        // interstitials are disabled.
        SetText("Ads", !AdsManager::IsAdsRequested()             ? "Ads: not started"
                       : AdsManager::IsInterEnabled()            ? "Ads: on"
                                                                 : "Ads: off");
        SetText("Online/Label", connectivity->online ? "Online: on" : "Online: off");
        SetText("Result", _result);
    }

    // Gives up this component's share of the game scope at destruction time, without waiting for
    // the member itself to go.
    void OnDestroy() override { _scope.reset(); }

private:
    // The answer can come after Buy has returned, so the callback keeps its own copy of the id. A
    // successful purchase reads "Bought coins_medium_pack: true".
    void Buy(const std::string& id) {
        StoreManager::BuyProduct(id, Client::GameConstants::PurchasePlacement::Shop, SinkOf(id), {SourceOf(id)},
                                 Report<bool>([id](bool ok) { return "Bought " + id + ": " + (ok ? "true" : "false"); }));
    }

    // A callback that may come after the scene is gone.
    std::function<void()> WhileAlive(std::function<void()> action) {
        // The handle is tested when the callback runs, not when it is made. The wrapped action may
        // therefore capture this, as Start does.
        engine::Weak<StoreSceneState> self(this);
        return [self, action = std::move(action)] {
            if (self.Get()) action();
        };
    }
    template <typename A>
    std::function<void(A)> Report(std::function<std::string(A)> format) {
        // Does the same for callbacks with one argument of type A: the value is formatted and
        // shown only while the component lives. For the interstitial, false becomes "Interstitial:
        // false".
        engine::Weak<StoreSceneState> self(this);
        return [self, format = std::move(format)](A value) {
            if (auto* s = self.Get()) s->Show(format(value));
        };
    }
    // Keeps only the latest answer; a second one arriving before the next Update replaces the
    // first unseen.
    void Show(std::string result) { _result = std::move(result); }

    void SetText(const std::string& path, const std::string& text) {
        // A missing object or text is skipped. The comparison avoids setting an unchanged text
        // again, which matters because Update comes through here for every line each time.
        if (engine::Object* o = GetObject().Find(path))
            if (auto* t = o->GetComponent<engine::Text>(); t && t->text() != text) t->SetText(text);
    }
    void OnClick(const std::string& path, std::function<void()> action) {
        // A path without a button is ignored silently, so a misspelled name shows up only as a
        // button that does nothing.
        if (engine::Object* o = GetObject().Find(path))
            if (auto* b = o->GetComponent<engine::Button>()) _connections += b->onClick().Connect(std::move(action));
    }

    std::string _store = "Store: starting";
    std::string _result = "Result: none";
    std::shared_ptr<engine::di::Scope> _scope;
    engine::ConnectionSet _connections;
};

// The label the code writes, over a button's face.
void AddLabel(engine::Object& root, const std::string& button, const std::string& text) {
    engine::Object* o = root.Find(button);
    if (!o) return;
    // The child's name is part of the contract with Update, which writes to "<button>/Label".
    auto* label = engine::UIFactory::CreateStretched("Label", o->GetComponent<engine::RectTransform>())
                      ->GetObject()
                      .AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFont("Medium SDF");
    label->SetFontSize(48);
    label->SetColor(engine::Color::White());
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The label covers the whole button, so it stays out of raycasts and leaves the pointer to the
    // button's own face.
    label->SetRaycastTarget(false);
}

void Build(engine::Scene&) {
    auto connectivity = std::make_shared<SwitchableConnectivity>();
    // Installed while the scene is built, before Start runs the game's start-up, so the start-up
    // already sees the switch.
    engine::native::SetConnectivity(connectivity);

    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", 0);
    engine::Object& root = canvas->GetObject();
    lm::UiTemplate t(root, "Scenes/StoreScene");
    // The scene writes the texts itself.
    t.Image("Background", "Backdrop").Label("Title", "Title", "");
    for (const Offer& offer : kOffers) t.Button(ButtonName(offer), "BlueButton");
    t.Button("Restore", "GreenButton")
        .Button("Interstitial", "OrangeButton")
        .Button("Online", "SmallButton")
        .Label("Store", "Caption", "")
        .Label("Coins", "Caption", "")
        .Label("NoAds", "Caption", "")
        .Label("Ads", "Caption", "")
        .Label("Result", "Caption", "");
    if (auto* title = root.Find("Title")->GetComponent<engine::Text>()) title->SetText("Store");
    // Needs the buttons created above, since AddLabel returns without a label when the name is not
    // found.
    for (const Offer& offer : kOffers) AddLabel(root, ButtonName(offer), offer.title);
    AddLabel(root, "Restore", "Restore");
    AddLabel(root, "Interstitial", "Interstitial");
    AddLabel(root, "Online", "Online: on");

    // Added after the widgets because Awake looks the buttons up by path; any created later would
    // stay unconnected.
    auto* state = root.AddComponent<StoreSceneState>();
    state->connectivity = std::move(connectivity);
}

}  // namespace

void StoreScene::Register() {
    lm::MockupAdsPlatform::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
