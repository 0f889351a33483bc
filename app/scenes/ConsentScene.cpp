/*
 * Runs the consent step inside a small scene and shows on screen what the consent and ads code
 * reports. Build starts the services and the controller, fills the canvas from a template, hands
 * the text widgets to ConsentSceneState and begins the step last, when there is something to
 * receive its end. From then on two paths write to the screen: Update reads the consent and ads
 * state and rewrites the state lines, while button presses send requests whose answers go to the
 * result line through Report.
 */
#include "app/scenes/ConsentScene.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "app/scenes/GameStartup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIFactory.h"
#include "engine/canvas/graphics/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/io/Resources.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/mockup/MockupAdsPlatform.h"
#include "monetisation/consent/DefaultGdprPlatform.h"
#include "monetisation/consent/GoogleConsentPlatform.h"
#include "monetisation/consent/KolbrinLegal.h"
#include "ui/templates/UiTemplate.h"

namespace app {
namespace {

using lm::AdsManager;
using lm::GoogleConsentPlatform;
using lm::KolbrinLegal;

// Shows the consent state and reports the answers.
class ConsentSceneState : public engine::Component {
public:
    // These six pointers are borrowed from the canvas and filled in by Build right after the
    // component is added. Update uses the first five and Report's callback the sixth without a
    // null check, so the template has to provide all of them.
    engine::Text* gdpr = nullptr;
    engine::Text* region = nullptr;
    engine::Text* need = nullptr;
    engine::Text* ads = nullptr;
    engine::Text* saved = nullptr;
    engine::Text* result = nullptr;
    // A count and not a flag, so that a step ending twice would show as "ended 2". Zero also means
    // that the consent platform must not be asked yet.
    int gdprEnds = 0;
    // The answer from the latest end of the step; it has no meaning while gdprEnds is 0.
    bool accepted = false;

    void Update() override {
        gdpr->SetText(gdprEnds == 0 ? "GDPR: waiting"
                                    : fmt::format("GDPR: ended {}, accepted {}", gdprEnds, accepted));
        // The consent platform is asked only once the step has made it.
        if (gdprEnds == 0) {
            region->SetText("Region: -");
            need->SetText("Need: -");
        } else {
            region->SetText(KolbrinLegal::IsConsentRegion() ? "Region: consent" : "Region: outside");
            need->SetText(KolbrinLegal::IsConsentNeed() ? "Need: yes" : "Need: no");
        }
        ads->SetText(AdsManager::IsAdsRequested() ? "Ads: started" : "Ads: not started");
        // The counts are read only when saved consent exists; otherwise the line says so instead
        // of showing zeros.
        saved->SetText(GoogleConsentPlatform::IsExistCmp()
                           ? fmt::format("Saved: ads {}, all {}, every ad purpose {}",
                                         GoogleConsentPlatform::ConsentAdsPermissionCount(),
                                         GoogleConsentPlatform::ConsentPermissionCount(),
                                         GoogleConsentPlatform::AllAdsPermissionAccepted() ? "yes" : "no")
                           : std::string("Saved: nothing"));
    }

    // A callback that may come after the scene is gone.
    std::function<void(bool)> Report(std::string kind) {
        // Holds the component weakly and looks it up when the answer comes; an answer that arrives
        // after the scene has gone is dropped.
        engine::Weak<ConsentSceneState> self(this);
        return [self, kind = std::move(kind)](bool value) {
            if (auto* s = self.Get()) s->result->SetText(kind + ": " + (value ? "true" : "false"));
        };
    }
};

engine::Text* TextAt(engine::Object& root, const char* name) {
    engine::Object* o = root.Find(name);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

// A missing object or button is passed over silently, so a wrong name shows only as a button that
// does nothing.
void OnClick(engine::Object& root, const char* name, std::function<void()> action) {
    if (engine::Object* o = root.Find(name))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick().Add(std::move(action));
}

void Build(engine::Scene&) {
    GameStartup::StartServices();
    AdsManager::SetController();

    engine::Canvas* canvas = engine::UIFactory::CreateRootCanvas("Canvas", 0);
    engine::Object& root = canvas->GetObject();
    lm::UiTemplate t(root, "Scenes/ConsentScene");
    // The scene writes these texts itself.
    t.Image("Background", "Backdrop")
        .Label("Title", "Title", "")
        .Button("Interstitial", "BlueButton", "")
        .Button("ShowConsent", "BlueButton", "")
        .Button("PrivacyOptions", "BlueButton", "")
        .Label("Gdpr", "Caption", "")
        .Label("Region", "Caption", "")
        .Label("Need", "Caption", "")
        .Label("Ads", "Caption", "")
        .Label("Saved", "Caption", "")
        .Label("Result", "Caption", "");
    TextAt(root, "Title")->SetText("Consent");
    // The paths reach into the label child that each button template brings, and a template
    // without one is tolerated.
    for (auto [name, label] : {std::pair{"Interstitial/Label", "Interstitial"},
                               std::pair{"ShowConsent/Label", "Consent form"},
                               std::pair{"PrivacyOptions/Label", "Privacy options"}}) {
        if (engine::Text* text = TextAt(root, name)) text->SetText(label);
    }
    auto* state = root.AddComponent<ConsentSceneState>();
    state->gdpr = TextAt(root, "Gdpr");
    state->region = TextAt(root, "Region");
    state->need = TextAt(root, "Need");
    state->ads = TextAt(root, "Ads");
    state->saved = TextAt(root, "Saved");
    state->result = TextAt(root, "Result");
    state->result->SetText("Result: none");
    // The handlers keep a raw pointer because the button and the state belong to the same canvas.
    // Only the report, which may outlive both, goes through a weak handle.
    OnClick(root, "Interstitial", [state] {
        auto report = state->Report("Interstitial");
        AdsManager::ShowInterstitial(ConsentScene::kPlacement, report);
    });
    OnClick(root, "ShowConsent", [state] { KolbrinLegal::ShowConsent(state->Report("Consent")); });
    OnClick(root, "PrivacyOptions", [state] { KolbrinLegal::ShowConsentFromSettings(state->Report("Privacy options")); });

    // As the boot does: the start-up window, the remote day count, the key.
    const auto settings = engine::Resources::LoadJson("Scenes/ConsentScene");
    // "Default" is also the fallback for an asset that fails to load or lacks the key, so the
    // window platform is used unless the setting names something else. It has to be set before the
    // step below begins.
    if (engine::JsonGet<std::string>(settings.value_or(engine::Json::object()), "gdprPlatform", "Default") == "Default")
        KolbrinLegal::SetGdprPlatform(std::make_shared<lm::DefaultGdprPlatform>(ConsentScene::kGdprKey));
    engine::Weak<ConsentSceneState> self(state);
    // Comes last, so that even an answer given during the call finds the state and its texts
    // ready.
    GameStartup::StartConsentStep([self](bool accepted) {
        if (auto* s = self.Get()) {
            ++s->gdprEnds;
            s->accepted = accepted;
        }
    });
}

}  // namespace

void ConsentScene::Register() {
    lm::MockupAdsPlatform::RegisterTemplates();
    engine::SceneManager::Register(kName, Build);
}

}  // namespace app
